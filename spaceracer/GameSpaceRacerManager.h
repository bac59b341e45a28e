#pragma once
// The run manager of the space-racer scenes: the states of a run (menus, playing, paused,
// dead), distance and record, the run's credits and their total, lives and the continue offer
// behind a video ad, and the way back to the menus or out of the mode.
//
// The record is stored when the player crashes, pauses or leaves, never frame by frame. The
// run's credits are added to the total exactly once, whichever way the run ends (game over,
// declined continue, the store, the main menu or leaving from the pause screen). Video ads are
// asked of "VelmoraVideoAds"; without it the answer is taken as given at once.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {
class VelmoraController;
}
namespace cc::ui {
class CanvasGroup;
class Text;
}  // namespace cc::ui

namespace cc::spaceracer {

class RunPlayer;
class LevelXManager;
class MenuSystem;
class MenuScreen;
class InfoPopup;

enum class GameState { InMenus = 0, Playing = 1, Paused = 2, Dead = 3 };

class GameSpaceRacerManager : public Component {
public:
    Ref<VelmoraController> vmcontroller;  // the framework's way out of the mode
    std::string distanceKeyName;  // empty: the mode's default keys
    std::string creditsKeyName;
    int continueamount = 1;
    Ref<ui::Text> continueButtonText;
    GameState state = GameState::InMenus;
    std::string DoAfterAD;
    Ref<RunPlayer> player;
    Ref<LevelXManager> levelXManager;
    Ref<MenuSystem> menuSystem;
    Ref<MenuScreen> mainMenu, pauseMenu, restartMenu, storeMenu;
    Ref<InfoPopup> infoPopup;
    Ref<ui::CanvasGroup> screenFade;
    float creditMultiplier = 1.0f;
    int creditsThisRace = 0;
    float targetDistance = 0.0f;
    bool brokenRecord = false;
    std::vector<std::string> gameclips;
    bool disableMenuBlurOnMobile = false;
    bool disableMotionBlurOnMobile = true;

    GameSpaceRacerManager();

    // Class-level access (null / neutral without a manager in the scene).
    static GameSpaceRacerManager* instance();
    static RunPlayer* Player();
    static LevelXManager* LevelX();
    static MenuSystem* Menus();
    static GameState CurrentState();
    static float RecordDistance();
    static void setRecordDistance(float d);
    static int TotalCredits();
    static void setTotalCredits(int c);
    static int CreditsThisRace();
    static int amountContinue();
    static const std::string& distanceKey();
    static const std::string& creditsKey();
    static void AwardCredits(float credit, int ID);
    static void ApplyLife(int amount);
    static void SetCreditMultiplier(float multiplier);
    static void ShowInfo(const std::string& msg, int id);
    static void ShowCountdown(const std::string& msg, float duration, float fadeTime, int id);
    static void OnGameOver();
    static void OnContinue();

    // Buttons.
    void OnStartGamePressed();
    void OnContinuePressed();
    void OnReStartGamePressed();
    void OnShowStorePressed();
    void OnShowMainMenu();
    void PauseGame();
    void ResumeGame();
    void ClearInventory();
    // Leaves the mode (the back key outside a run does this too).
    void ExitMode();

    void VelmoraVideoAdFinished(bool result);

    // The distance of the run, and the record as the player should see it now (the run's
    // distance once it has beaten the stored one).
    float distance() const;
    float shownRecord() const;
    // Runs started in this scene (a continue is not a new run).
    int runNumber() const { return runs_; }
    // The continue is on offer (crashed with a life left, restart screen up or coming).
    bool continueOffered() const { return continueOffered_; }

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onAppPause(bool paused) override;
    void onAppQuit() override;

private:
    void UpdateMe();
    void enterMenusState();
    void enterGameState();
    void continueOffer();
    void gameOver();
    void storeRecord();
    void bankCredits();
    void requestAd(const char* message, const std::string& after);
    void startAfterMenus();
    void fadeOut(float time);
    void fadeIn(float time, std::function<void()> then);
    void showRestartScreenLater();

    bool creditsBanked_ = true;  // no run yet
    bool awaitingAd_ = false;
    bool continueOffered_ = false;
    int runs_ = 0;
};

}  // namespace cc::spaceracer
