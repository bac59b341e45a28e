// The level control's end of a race and its ways out: judging the race when the clock has run
// out (stars, the stored progress, the continue offer) and leaving the level through the
// video-ad service (continue, next level, retry, main menu, and the service's reply).
#include <cstdlib>

#include "game/level/CatScoreCounter.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/level/RaceProgress.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

namespace cc::game {

namespace {
const Logger kLog("LevelControl: ");
constexpr const char* kAdObject = "VelmoraVideoAds";
}  // namespace

// Early levels step by single coins, later ones by pairs. Level 2 with target 1: 1 coin gives 1
// star, 2 give 2, 3 or more give 3. Level 7 with target 5: 5 or 6 give 1, 7 or 8 give 2, from 9 on
// 3. Zero means the target was missed.
int DaveDevudiLevelControl::starsFor(int level, int coins, int target) {
    if (coins < target) return 0;
    if (level <= 2) {
        if (coins == target) return 1;
        if (coins == target + 1) return 2;
        return 3;
    }
    if (coins <= target + 1) return 1;
    if (coins <= target + 3) return 2;
    return 3;
}

// The car stops, the coins go to the bank, and the end screen shows the outcome: a completion
// with its stars and stored progress, the continue offer, or the retry.
void DaveDevudiLevelControl::GameOver(const std::string& Type) {
    if (currentCar) {
        currentCar->canControl = false;
        currentCar->speed = 0.0f;
    }

    const int banked = Prefs::getInt(prefkey::kTotalCoins) + CoinAmount;
    Prefs::setInt(prefkey::kTotalCoins, banked);
    Prefs::save();

    if (currentCar) {
        currentCar->velocity = Vector3(0.0f);
        currentCar->angularVelocity = Vector3(0.0f);
    }
    if (TimeText) TimeText->text.clear();

    auto clearEndTexts = [&] {
        if (EndCoinText) EndCoinText->text.clear();
        if (EndPointText) EndPointText->text.clear();
    };
    auto showStars = [&](int n) {
        for (size_t i = 0; i < Stars.size(); ++i) show(Stars[i], static_cast<int>(i) < n);
    };

    // A water dive while the continue is on offer leaves the offer up.
    bool offerContinue = phase_ == RacePhase::ContinueOffer;
    if (Type == "waterdive") {
        if (!offerContinue) {
            showStars(0);
            if (MessageText) MessageText->text = "Game Over";
            show(NextButton, false);
            clearEndTexts();
            playRandom(LooseClip);
            makeLog("w");
        }
    } else if (Type == "timeup" && CoinAmount < CoinsToComplete) {
        playRandom(LooseClip);
        if (MessageText) MessageText->text = "Time is Up";
        // With no continue left the race can just be retried; otherwise the offer goes up, and
        // ContinueAmount drops only when the ad reply arrives.
        if (ContinueAmount <= 0) {
            showStars(0);
            show(NextButton, false);
            clearEndTexts();
            todoaction = "retry";
        } else {
            if (CoinAmoutFeedBack) CoinAmoutFeedBack->text = "Continue ?";
            clearEndTexts();
            showStars(0);
            show(NextButton, false);
            offerContinue = true;
            todoaction = "continue";
        }
        makeLog("t");
    } else if (Type == "timeup") {
        showStars(0);
        // The branch above took every count below the target, so s is 1..3 here and s - 1 is a
        // valid index into the messages.
        const int s = starsFor(LevelID, CoinAmount, CoinsToComplete);
        showStars(s);
        static const char* const kMessages[] = {"Level Complete!", "Well Done!", "Perfect!"};
        if (MessageText) MessageText->text = kMessages[s - 1];
        const std::string starsKey = prefkey::stars(LevelIDStars);
        const std::string stored = Prefs::getString(starsKey);
        int storedStars = 0;
        if (!stored.empty()) storedStars = std::atoi(stored.c_str());
        // Just a better result replaces the stored one: a stored "2" survives a 1 and gives way to
        // a 3.
        if (stored.empty() || storedStars < s) Prefs::setString(starsKey, std::to_string(s));
        if (static_cast<int>(SucessClip.size()) >= s) {
            if (SpeakerVoice) {
                // playVoice() refuses a clip while the speaker is busy, so it is stopped first.
                SpeakerVoice->stop();
                playVoice(SucessClip[s - 1]);
            }
        }
        // The last level has nothing to open, so it gets neither the button nor the unlock.
        show(NextButton, LevelID < maximallevls);
        if (LevelID < maximallevls) Prefs::setInt(LevelIDToUnlock, 1);
        CheckRecord(Points, LevelID);
        if (SpeakerVoice) {
            // The coin counter sits on the speaker's object and the point counter on this one, so
            // the two are separate components that each count their own text; one already there is
            // reused.
            auto* coins = SpeakerVoice->getComponent<CatScoreCounter>();
            if (!coins) coins = SpeakerVoice->sceneObject().addComponent<CatScoreCounter>();
            coins->CountToScore(CoinAmount, "", EndCoinText.get(), "");
        }
        auto* points = getComponent<CatScoreCounter>();
        if (!points) points = sceneObject().addComponent<CatScoreCounter>();
        points->CountToScore(Points, " Pts", EndPointText.get(), "sound");
        todoaction = "next";
        makeLog("w");
    } else {
        kLog.warning("unknown end of race \"" + Type + "\"");
    }

    // The phase changes last because the water dive test above needs the old one.
    enterPhase(offerContinue ? RacePhase::ContinueOffer : RacePhase::Over);
}

void DaveDevudiLevelControl::CheckRecord(int score, int level) {
    const std::string key = prefkey::levelRecord(level);
    // A first result is stored whatever its score; later ones must beat it.
    if (!Prefs::hasKey(key) || Prefs::getInt(key) < score) Prefs::setInt(key, score);
    show(RecordFeedBack, true);
}

// ---------------------------------------------------------------------------------------------
// Continue and leaving

void DaveDevudiLevelControl::sendVideoAd() {
    // The service is found by object name at each call. Without it no message goes out, and a
    // pending LoadScene stays pending.
    SceneObject* ads = SceneObject::find(kAdObject);
    if (!ads) {
        kLog.info("no \"VelmoraVideoAds\": the level waits on its end screen");
        return;
    }
    ads->sendMessage("VelmoraShowVideoAd", Value(sceneObject()));
}

void DaveDevudiLevelControl::Continue() {
    currentactiontime = actionwaittime;
    todoaction.clear();
    makeLog("c");
    // Clearing LoadScene is what routes the reply into the continue branch instead of a scene
    // load.
    LoadScene = false;
    if (developmentRun) {
        // The reply is faked first, as it sets GameTime to 60 and would undo the 30 set after it.
        VelmoraVideoAdFinished(true);
        GameTime = 30.0f;
        return;
    }
    sendVideoAd();
}

void DaveDevudiLevelControl::LoadNextLevel() {
    currentactiontime = actionwaittime;
    todoaction.clear();
    // Read before the key is overwritten below. With 4 stored, the scene is indexOfLevel(5) = 7.
    const int a = Prefs::getInt(prefkey::kLoadedLevel);
    if (LevelID < maximallevls) {
        Prefs::setInt(prefkey::kLoadedLevel, LevelID + 1);
        NextLevelToLoad = racescene::indexOfLevel(a + 1);
    } else {
        NextLevelToLoad = racescene::kMainMenu;
    }
    LoadScene = true;
    SceneToLoad = NextLevelToLoad;
    if (LevelID == 1 || developmentRun) loadPending();
    else sendVideoAd();
}

void DaveDevudiLevelControl::RestartLevel() {
    resetwaited = resetwaitstart;
    show(RecordFeedBack, false);
    currentactiontime = actionwaittime;
    todoaction.clear();
    LevelToLoad = racescene::indexOfLevel(LevelID);
    Time::setTimeScale(1.0f);
    LoadScene = true;
    SceneToLoad = LevelToLoad;
    if (developmentRun) loadPending();
    else sendVideoAd();
}

void DaveDevudiLevelControl::GoToMainScene() {
    MainScene = racescene::kMainMenu;
    // LoadMainScene makes loadPending() go to the menu whatever SceneToLoad holds, so a reply that
    // arrives before SceneToLoad is set below still lands there.
    LoadScene = LoadMainScene = true;
    if (developmentRun) {
        SceneToLoad = racescene::kMainMenu;
        loadPending();
        return;
    }
    sendVideoAd();
    SceneToLoad = racescene::kMainMenu;
}

void DaveDevudiLevelControl::loadPending() {
    if (LoadMainScene) {
        LoadMainScene = false;
        Scenes::loadAsync(racescene::kMainMenu);
    } else {
        Scenes::loadAsync(SceneToLoad);
    }
}

// Handles the reply for each way out: a pending scene wins, otherwise it starts the continue. The
// status is ignored, so either value has the same effect.
void DaveDevudiLevelControl::VelmoraVideoAdFinished(bool /*videoPlayStatus*/) {
    if (LoadScene) {
        loadPending();
        return;
    }
    // Without this guard a stray reply would use up a continue and restart the countdown in mid
    // race.
    if (!over()) {
        kLog.debug("video-ad reply with nothing pending");
        return;
    }
    // The continue: the race goes on through the countdown with coins and points kept.
    restoreControlsAfterContinue();
    startAmbient(3);
    ContinueAmount -= 1;
    GameTime = 60.0f;
    if (CoinAmoutFeedBack) CoinAmoutFeedBack->text.clear();
    enterPhase(RacePhase::Countdown);
}

}  // namespace cc::game
