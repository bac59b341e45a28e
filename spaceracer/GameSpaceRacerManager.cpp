/*
 * Carries the player from the menus into a run, through the crash and back. Start, continue and
 * restart meet in startAfterMenus, which closes the screen cover and then calls enterGameState;
 * the text in DoAfterAD tells that method whether to carry on the crashed run or set up a fresh
 * one. A crash leads to gameOver or continueOffer, and both bring up the restart screen after a
 * delay. Static methods reach the manager through a per-engine slot, which onStart has to fill
 * first. The record and the credit total live in Prefs, so they outlast the manager.
 */
#include "spaceracer/GameSpaceRacerManager.h"

// Inner design: the manager keeps the run's state in `state` and a few private flags (the ad
// answer awaited, the continue on offer, the run's credits banked). Every change of state goes
// through enterMenusState, enterGameState, continueOffer or gameOver, which also set what the
// screen shows. Cover fades and menu motion run on real time, so a fade started from the pause
// screen (time scale 0) still ends.
#include <cmath>
#include <set>

#include "framework/core/VelmoraController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Slots.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/Tween.h"
#include "platform/kits/UpdateManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "spaceracer/HUD.h"
#include "spaceracer/InfoPopup.h"
#include "spaceracer/LevelXManager.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/MenuSystem.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/RunKeys.h"
#include "spaceracer/RunPlayer.h"
#include "spaceracer/ShopItem.h"
#include "spaceracer/SoundManager.h"

namespace cc::spaceracer {

namespace {
// Held per engine and not in the manager, so the two Prefs keys can be read even with no manager
// in the scene.
struct ManagerSlot {
    Ref<GameSpaceRacerManager> instance;
    std::string distanceKey = runKey(kRecordDistanceName);
    std::string creditsKey = runKey(kTotalCreditsName);
};
ManagerSlot& slot() { return Slots::current().get<ManagerSlot>(); }

constexpr float kMenuFade = 0.5f;
// Longer than kMenuFade, which starts at the same moment, so the menus are given time to leave
// before the cover is shut and the state changes behind it.
constexpr float kCoverIn = 0.8f;
constexpr float kRestartScreenDelay = 1.0f;
// Values of DoAfterAD. enterGameState tests only for kContinue, so an empty text starts a fresh
// run just as kGameOver does.
constexpr const char* kContinue = "continue";
constexpr const char* kGameOver = "gameover";

std::vector<ShopItem*> storeItems() { return SceneObject::findObjectsOfType<ShopItem>(true); }
}  // namespace

GameSpaceRacerManager::GameSpaceRacerManager() {
    on("VelmoraVideoAdFinished", &GameSpaceRacerManager::VelmoraVideoAdFinished);
}

GameSpaceRacerManager* GameSpaceRacerManager::instance() { return slot().instance.get(); }
RunPlayer* GameSpaceRacerManager::Player() {
    auto* m = instance();
    return m ? m->player.get() : nullptr;
}
LevelXManager* GameSpaceRacerManager::LevelX() {
    auto* m = instance();
    return m ? m->levelXManager.get() : nullptr;
}
MenuSystem* GameSpaceRacerManager::Menus() {
    auto* m = instance();
    return m ? m->menuSystem.get() : nullptr;
}
GameState GameSpaceRacerManager::CurrentState() {
    auto* m = instance();
    return m ? m->state : GameState::InMenus;
}
const std::string& GameSpaceRacerManager::distanceKey() { return slot().distanceKey; }
const std::string& GameSpaceRacerManager::creditsKey() { return slot().creditsKey; }
float GameSpaceRacerManager::RecordDistance() { return Prefs::getFloat(distanceKey()); }
void GameSpaceRacerManager::setRecordDistance(float d) { Prefs::setFloat(distanceKey(), d); }
int GameSpaceRacerManager::TotalCredits() { return Prefs::getInt(creditsKey()); }
void GameSpaceRacerManager::setTotalCredits(int c) { Prefs::setInt(creditsKey(), c); }
int GameSpaceRacerManager::CreditsThisRace() {
    auto* m = instance();
    return m ? m->creditsThisRace : 0;
}
int GameSpaceRacerManager::amountContinue() {
    auto* m = instance();
    return m ? m->continueamount : 0;
}

// Each award is rounded on its own with the multiplier of that moment: two awards of 0.5 at
// multiplier 1 add 2 credits, not 1. The second argument is ignored.
void GameSpaceRacerManager::AwardCredits(float credit, int) {
    auto* m = instance();
    if (!m) return;
    // Rounded up; the small allowance keeps 333 x 1.5 at 500, not 501.
    m->creditsThisRace += static_cast<int>(std::ceil(credit * m->creditMultiplier - 1e-4f));
}

// Lives are counted both here and in the player; a change has to reach both, as in enterGameState,
// or the two counts drift apart.
void GameSpaceRacerManager::ApplyLife(int amount) {
    auto* m = instance();
    if (!m) return;
    m->continueamount += amount;
    if (m->player) m->player->continueamount += amount;
}

void GameSpaceRacerManager::SetCreditMultiplier(float multiplier) {
    if (auto* m = instance()) m->creditMultiplier = multiplier;
}

void GameSpaceRacerManager::ShowInfo(const std::string& msg, int id) {
    auto* m = instance();
    if (m && m->infoPopup) m->infoPopup->ShowMessage(msg, 2.0f, 0.3f, id);
}

void GameSpaceRacerManager::ShowCountdown(const std::string& msg, float duration, float fadeTime, int id) {
    auto* m = instance();
    if (m && m->infoPopup) m->infoPopup->ShowCountdown(msg, duration, fadeTime, id);
}

void GameSpaceRacerManager::OnGameOver() {
    if (auto* m = instance()) m->gameOver();
}
void GameSpaceRacerManager::OnContinue() {
    if (auto* m = instance()) m->continueOffer();
}

void GameSpaceRacerManager::onStart() {
    ManagerSlot& s = slot();
    s.instance = this;
    // The keys are settled before the menus open, as every read or write of the record and the
    // total goes to Prefs under them.
    if (!distanceKeyName.empty()) s.distanceKey = distanceKeyName;
    if (!creditsKeyName.empty()) s.creditsKey = creditsKeyName;
    if (!player) player = SceneObject::findObjectOfType<RunPlayer>(true);
    if (!levelXManager) levelXManager = SceneObject::findObjectOfType<LevelXManager>(true);
    if (!menuSystem) menuSystem = SceneObject::findObjectOfType<MenuSystem>(true);
    if (MenuSystem* menus = menuSystem.get()) {
        mainMenu = menus->GetScreen("MainMenu");
        pauseMenu = menus->GetScreen("PauseMenu");
        restartMenu = menus->GetScreen("RestartMenu");
        storeMenu = menus->GetScreen("StoreMenu");
    }
    if (SceneObject* cover = SceneObject::findIncludingInactive("ScreenFade")) screenFade = cover->getComponent<ui::CanvasGroup>();
    if (!infoPopup) infoPopup = SceneObject::findObjectOfType<InfoPopup>(true);
    if (!vmcontroller) vmcontroller = SceneObject::findObjectOfType<VelmoraController>(true);
    // Starts fully covered; enterMenusState at the end of this method fades the cover away over
    // one second.
    if (screenFade) screenFade->alpha = 1.0f;
    creditMultiplier = 1.0f;
    std::set<std::string> ids;
    // A repeated ID is only logged, and the start goes on with both items.
    for (ShopItem* item : storeItems())
        if (!ids.insert(item->itemID).second)
            Log::error("Two Shop Items Have the ID " + item->itemID + ". Please make sure all items have a unique ID string");
    enterMenusState();
}

void GameSpaceRacerManager::onEnable() { UpdateManager::add(*this, [this] { UpdateMe(); }); }
void GameSpaceRacerManager::onDisable() { UpdateManager::remove(*this); }
void GameSpaceRacerManager::onDestroy() {
    UpdateManager::remove(*this);
    // Clears the slot only if it still points here, so a manager that has already taken over is
    // not wiped.
    if (slot().instance.get() == this) slot().instance = nullptr;
}

float GameSpaceRacerManager::distance() const { return levelXManager ? levelXManager->TotalDistance() : 0.0f; }

// With 500 stored and 620 run, this gives 620 before anything is written. The max is needed
// because brokenRecord is true from the first metre when the stored record is 0. In the menus
// brokenRecord may still be set from the last run, hence the state test.
float GameSpaceRacerManager::shownRecord() const {
    const float stored = RecordDistance();
    return brokenRecord && state != GameState::InMenus ? std::max(stored, distance()) : stored;
}

// Has to be called while the state still belongs to the run, because in the menus it does nothing.
// An equal distance is not written again.
void GameSpaceRacerManager::storeRecord() {
    if (state == GameState::InMenus) return;
    if (distance() > RecordDistance()) setRecordDistance(distance());
}

// The flag makes repeated calls harmless: only a fresh run in enterGameState clears it. A continue
// leaves it alone, so 120 credits before the crash and 80 after it are added once, as 200.
// creditsThisRace keeps its value, and callers that want it at zero clear it afterwards.
void GameSpaceRacerManager::bankCredits() {
    if (creditsBanked_) return;
    creditsBanked_ = true;
    setTotalCredits(TotalCredits() + creditsThisRace);
}

// A cover on its way out lets taps through to the screen it uncovers, so a child's tap on a
// button already showing through is never lost; a cover coming in holds them, as the screen
// behind it is leaving.
void GameSpaceRacerManager::fadeOut(float time) {
    if (!screenFade || !screenFade->sceneObject().activeSelf()) return;
    Ref<ui::CanvasGroup> cover = screenFade;
    cover->blocksRaycasts = false;
    Tween::to([cover] { return cover ? cover->alpha : 0.0f; },
              [cover](float a) {
                  if (cover) cover->alpha = a;
              },
              0.0f, time)
        .realtime()
        .owner(*screenFade)
        .onComplete([cover] {
            // An inactive cover is also what makes the next fadeOut return early; fadeIn switches
            // it on again.
            if (cover) cover->sceneObject().setActive(false);
        });
}

void GameSpaceRacerManager::fadeIn(float time, std::function<void()> then) {
    // Without a cover the next step runs at once, so the change of state it carries is not lost.
    if (!screenFade) {
        if (then) then();
        return;
    }
    Ref<ui::CanvasGroup> cover = screenFade;
    cover->sceneObject().setActive(true);
    cover->alpha = 0.0f;
    cover->blocksRaycasts = true;
    Tween::fromTo(0.0f, 1.0f, time, [cover](float a) {
        if (cover) cover->alpha = a;
    }).realtime().owner(*this).onComplete(std::move(then));
}

void GameSpaceRacerManager::enterMenusState() {
    Time::setTimeScale(1.0f);  // also when the way here led from the pause screen
    if (menuSystem && mainMenu) menuSystem->ShowScreen(mainMenu.get(), kMenuFade);
    if (player) player->sceneObject().setActive(false);
    if (levelXManager) levelXManager->Reset();
    state = GameState::InMenus;
    creditMultiplier = 1.0f;
    // Drops an offer left open by the last run; a restart screen still waiting in
    // showRestartScreenLater then stays away.
    continueOffered_ = false;
    SoundManager::PlayMusic("IntroLoop");
    fadeOut(1.0f);
}

// The state stays as it was until the cover is shut; enterGameState changes it only then, about
// 0.8 seconds after the press.
void GameSpaceRacerManager::startAfterMenus() {
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem) menuSystem->ExitAll(kMenuFade);
    Ref<GameSpaceRacerManager> self(this);
    fadeIn(kCoverIn, [self] {
        if (self) self->enterGameState();
    });
}

void GameSpaceRacerManager::OnStartGamePressed() {
    // Refuses only while a run is live. During a continue offer the state still reads Playing,
    // hence the second test.
    if (state == GameState::Playing && !continueOffered_) return;
    startAfterMenus();
}

void GameSpaceRacerManager::enterGameState() {
    Time::setTimeScale(1.0f);
    if (menuSystem && menuSystem->hud()) menuSystem->hud()->Show();
    if (player) {
        player->sceneObject().setActive(true);
        player->Reset();
    }
    // A fresh run resets credits, record target and lives. The multiplier goes back to 1 before
    // the shop items are told, so a value set by an item at that point stays.
    if (DoAfterAD != kContinue) {
        creditMultiplier = 1.0f;
        creditsThisRace = 0;
        creditsBanked_ = false;
        ++runs_;
        for (ShopItem* item : storeItems()) item->OnGameStarted();
        // The target is frozen at the start, so storing the record during a pause does not move
        // it. With a stored record of 0 the run counts as record-breaking from the outset, which
        // keeps "NEW RECORD!" off the screen.
        targetDistance = RecordDistance();
        brokenRecord = targetDistance == 0.0f;
        if (levelXManager) levelXManager->StartGame();
        continueamount = 1;
        if (player) player->continueamount = 1;
    } else {
        // Pays for the continue with one life. Credits, multiplier and record target are left as
        // they were at the crash.
        continueamount -= 1;
        if (player) player->continueamount -= 1;
    }
    // Cleared once used; a "continue" left here would make the next start from the menus skip the
    // fresh setup.
    DoAfterAD.clear();
    continueOffered_ = false;
    state = GameState::Playing;
    if (!gameclips.empty()) SoundManager::PlayMusic(gameclips[static_cast<size_t>(Random::Range(0, static_cast<int>(gameclips.size())))]);
    fadeOut(0.4f);
}

void GameSpaceRacerManager::UpdateMe() {
    if (continueButtonText) continueButtonText->text = std::to_string(continueamount) + "x Continue";
    if (state == GameState::Playing && !continueOffered_) {
        // Setting brokenRecord first makes the message appear once a run, at the first distance
        // strictly above the target.
        if (!brokenRecord && distance() > targetDistance) {
            brokenRecord = true;
            ShowInfo("NEW RECORD!", 0);
            if (menuSystem && menuSystem->hud()) menuSystem->hud()->OnNewRecord();
        }
    }
    if (Input::backKeyDown()) PauseGame();
}

void GameSpaceRacerManager::PauseGame() {
    // Only a live run can be paused. While the continue is on offer the state is still Playing, so
    // the back key falls through to ExitMode.
    if (state == GameState::Playing && !continueOffered_) {
        storeRecord();
        Time::setTimeScale(0.0f);
        state = GameState::Paused;
        SoundManager::PlaySfx("Pause");
        SoundManager::PauseMusic(0.5f);
        if (menuSystem && pauseMenu) menuSystem->ShowScreen(pauseMenu.get(), 0.3f);
        return;
    }
    ExitMode();  // the back key in the menus, on the pause or restart screen
}

void GameSpaceRacerManager::ResumeGame() {
    if (state != GameState::Paused) return;
    Time::setTimeScale(1.0f);
    state = GameState::Playing;
    SoundManager::PlaySfx("Pause");
    SoundManager::UnpauseMusic();
    if (menuSystem) menuSystem->GoBack(0.3f);
}

// Works from every state: storeRecord skips the menus and bankCredits skips credits already added.
// Both come before exit, which hands control to the framework.
void GameSpaceRacerManager::ExitMode() {
    storeRecord();
    bankCredits();
    if (vmcontroller) vmcontroller->exit();
}

void GameSpaceRacerManager::showRestartScreenLater() {
    Ref<GameSpaceRacerManager> self(this);
    Tween::wait(kRestartScreenDelay).realtime().owner(*this).onComplete([self] {
        // Checked again after the one-second wait, as the player may have gone back to the menus
        // meanwhile, where neither condition holds.
        if (self && self->menuSystem && self->restartMenu && (self->continueOffered_ || self->state == GameState::Dead))
            self->menuSystem->ShowScreen(self->restartMenu.get(), kMenuFade);
    });
}

// Leaves the state at Playing, the power-ups running and the credits unbanked, because the run may
// yet go on. Whoever ends it from here must do the banking, as restart, store, main menu, exit and
// quit do.
void GameSpaceRacerManager::continueOffer() {
    if (state != GameState::Playing || continueOffered_) return;  // one crash, one offer
    continueOffered_ = true;
    storeRecord();
    if (menuSystem && menuSystem->hud()) menuSystem->hud()->Hide();
    if (menuSystem) menuSystem->ShowContinueButton(true);
    SoundManager::PauseMusic(0.2f);
    showRestartScreenLater();
}

// The final end of a run, and it passes once, since the state is Dead afterwards. With an offer
// open it refuses; a declined offer is closed by OnReStartGamePressed instead.
void GameSpaceRacerManager::gameOver() {
    if (state != GameState::Playing || continueOffered_) return;
    storeRecord();
    bankCredits();
    PowerupManager::CancelAllPowerups();
    state = GameState::Dead;
    if (menuSystem) menuSystem->ShowContinueButton(false);
    if (menuSystem && menuSystem->hud()) menuSystem->hud()->Hide();
    SoundManager::PauseMusic(0.2f);
    showRestartScreenLater();
}

void GameSpaceRacerManager::requestAd(const char* message, const std::string& after) {
    // Both fields are set before the send, as an immediate answer reads them in
    // VelmoraVideoAdFinished.
    DoAfterAD = after;
    awaitingAd_ = true;
    if (SceneObject* ads = SceneObject::find("VelmoraVideoAds")) {
        ads->sendMessage(message, Value(&sceneObject()));  // the answer may come inside the send
        return;
    }
    VelmoraVideoAdFinished(false);
}

void GameSpaceRacerManager::OnContinuePressed() {
    // Needs an open offer, no ad already asked for and a life to spend; enterGameState takes that
    // life only after the ad is answered.
    if (!continueOffered_ || awaitingAd_ || continueamount <= 0) return;
    requestAd("VelmoraShowVideoAdInstant", kContinue);
}

void GameSpaceRacerManager::OnReStartGamePressed() {
    if (awaitingAd_) return;
    // Banking must come before the ad request, whose answer sets creditsThisRace to zero. After a
    // plain game over the credits are already in the total.
    if (continueOffered_) {  // the continue declined: this run ends here
        PowerupManager::CancelAllPowerups();
        bankCredits();
    }
    requestAd("VelmoraShowVideoAd", kGameOver);
}

// The result is not looked at: a refused or missing ad leads on just like a watched one. An answer
// nobody waits for, such as a second one, is dropped.
void GameSpaceRacerManager::VelmoraVideoAdFinished(bool) {
    if (!awaitingAd_) return;
    awaitingAd_ = false;
    if (DoAfterAD == kGameOver) creditsThisRace = 0;
    startAfterMenus();
}

void GameSpaceRacerManager::OnShowStorePressed() {
    // Bank first, then clear; the other way round the run's credits would be lost.
    bankCredits();
    creditsThisRace = 0;
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem && storeMenu) menuSystem->ShowScreen(storeMenu.get(), kMenuFade);
}

void GameSpaceRacerManager::OnShowMainMenu() {
    // Saved now, because storeRecord does nothing once enterMenusState has set InMenus at the end
    // of the fade. A dead run had its power-ups cancelled in gameOver.
    if (state != GameState::InMenus) {
        storeRecord();
        if (state != GameState::Dead) PowerupManager::CancelAllPowerups();
        bankCredits();  // a run left at the continue offer or from the pause screen keeps its credits
    }
    creditsThisRace = 0;
    // Leaves no continue pending, so the next start sets up a fresh run.
    DoAfterAD = kGameOver;
    SoundManager::PlaySfx("ButtonPress");
    if (menuSystem) menuSystem->ExitAll(kMenuFade);
    Ref<GameSpaceRacerManager> self(this);
    fadeIn(kCoverIn, [self] {
        if (self) self->enterMenusState();
    });
}

void GameSpaceRacerManager::ClearInventory() {
    for (ShopItem* item : storeItems()) item->RemoveFromInventory();
}

void GameSpaceRacerManager::onAppPause(bool paused) {
    // Stores the record only. Banking here would use up the run's single banking, and credits
    // earned after coming back would never reach the total.
    if (paused) storeRecord();
}

void GameSpaceRacerManager::onAppQuit() {
    storeRecord();
    bankCredits();
}

}  // namespace cc::spaceracer
