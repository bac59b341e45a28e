#pragma once
// Runs one race level: theme dressing, control modes, the stabilisation choice, countdown,
// race clock, coins and points, time-out / continue / completion with stars, the stored
// progress, pause and resume, respawn, and leaving through the video-ad service.
#include <memory>
#include <string>
#include <vector>

#include "game/level/LevelAudio.h"
#include "game/level/RaziVoduColorPal.h"
#include "game/level/VoiceShuffle.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/ui/ChoiceTint.h"

namespace cc {
class VelmoraLevelLogs;
class Material;
class MeshRenderer;
}  // namespace cc

namespace cc::game {

class BeepSound;
class CatScoreCounter;
class LevelImage;
class LevelSlider;
class LevelText;
class RaceCar;

class DaveDevudiLevelControl : public Component {
public:
    DaveDevudiLevelControl();

    // Level numbering.
    int LevelID = 0;
    int maximallevls = 20;
    int LevelToLoad = 2;
    int NextLevelToLoad = 3;
    int MainScene = 1;
    int SceneToLoad = 0;
    std::string LevelIDStars;
    std::string LevelIDToUnlock;

    // Level state. The first five mirror the race phase (the private `phase_` below) for the
    // parts that read them, and the mode window's flag mirrors that window; only the level
    // control writes them.
    bool GameStartet = false;      // racing: car controllable, clock counting
    bool GameIsOver = false;       // the level-end screen is up (with or without the continue offer)
    bool GamePaused = false;       // the pause menu is up
    bool CountdownActive = false;  // the countdown runs, or waits behind the pause to run again
    bool ContinueActive = false;   // the continue offer is showing
    bool modewindow = false;       // the mode window is showing
    bool stabilizerset = false;
    bool escapepressed = false;
    bool LoadScene = false;
    bool LoadMainScene = false;
    bool Snow = false;
    bool SnowMode = false;

    // Counters.
    int CoinAmount = 0;
    int CoinsToComplete = 1;
    int Points = 0;
    int ContinueAmount = 1;
    int LevelCoinAmount = 0;
    int currentsteer = 0;
    int islandid = 0;
    int maxNumbers = 5;
    VoiceShuffle voiceShuffle;  // LastRandomVoice, uniqueNumbers, finishedList
    float airtime = 0.0f;
    // A respawn is under way (the car parked in the air or dropping back): air time and tricks
    // of that fall are no stunt. `respawns` counts the respawns begun.
    bool respawning = false;
    int respawns = 0;

    // Timers.
    float GameTime = 30.0f;
    float GameStartTimeSeconds = 60.0f;
    float CountDownTime = 5.0f;
    float CurrentCountDown = 0.0f;
    float BeepInterVal = 1.0f;
    float actionwaittime = 5.0f;
    float currentactiontime = 0.0f;
    std::string todoaction;
    float resetwaitstart = 5.0f;
    float resetwaited = 0.0f;
    float waitmodetime = 5.0f;
    float currentwaitmodetime = 0.0f;

    // The player car (vehicle controller) twice, as the scene sets it.
    Ref<RaceCar> CarControl;
    Ref<RaceCar> currentCar;

    // UI groups and single objects.
    Ref<SceneObject> GameUI, MenuUI, LevelCompletetUI, CarUI, CountDownHolder, ContinueMenu, StabilizerWindow,
        HintWindow, ResetButton, NextButton, RecordFeedBack, MenuButton, ControlMenu;
    Ref<LevelText> PointText, EndPointText, CoinText, TimeText, MessageText, CountDown, CoinAmoutFeedBack,
        EndCoinText;
    std::vector<Ref<SceneObject>> Stars;
    std::vector<Ref<LevelImage>> TiltImage, WheelImage, MobileControlStart, MobileControlMenu, timercircle;
    Color SelectetColor = ui::choiceTint(true);
    Color UnselectetColor = ui::choiceTint(false);
    Ref<LevelImage> gas, brake, LevelCompleteImage;
    Ref<LevelSlider> TiltSensivity;

    // Sound.
    Ref<LevelAudio> SpeakerVoice, AmbientAudio, HornAudio;
    std::vector<LevelClip> HornSound, LooseClip, SucessClip, SpeakerVoices, Counting;
    LevelClip coinpickupclip;
    Ref<BeepSound> BeepControl;

    // Templates and anchors.
    Ref<SceneObject> RespawnEffect, PointFeedBack, canvas;
    Ref<SceneObject> SpecialTarget, CoinTarget, PointsTarget, TimeTarget;
    std::vector<Ref<SceneObject>> hideobjects;

    // Theme data.
    std::vector<RaziVoduColorPal> ColorPal;
    Color TrackColor[3] = {Color(1, 1, 1), Color(1, 1, 1), Color(1, 1, 1)};
    Color PillarCollor{1, 1, 1, 1};
    Color CrateColor{1, 1, 1, 1};
    std::shared_ptr<Material> TrackMaterial, SpinMaterial, CatapultMaterial, PillarMaterial, CrateMaterial, Islandmat,
        SkyCubeTop, water;
    std::vector<std::string> Spalt_RNames, Spalt_GNames, Spalt_BNames, watertexture;

    // Found at start.
    Vector3 RespawnPosition{0.0f};
    Quaternion RespawnRotation{1, 0, 0, 0};
    Ref<MeshRenderer> Island;
    Ref<SceneObject> IslandCollider;
    std::vector<Ref<SceneObject>> Palms;
    Ref<VelmoraLevelLogs> LevelLogger;
    // Friction material the island collider gets from the theme ("sand", "asphalt", ...).
    std::string groundMaterial;
    // Level logs made ("s", "c", "t", "w"), in order.
    std::vector<std::string> levelLogs;
    // Video-ad steps are skipped (development run).
    bool developmentRun = false;

    // Lifecycle.
    // The race owns the back key of its scene (pause, and back out of the pause menu), behind
    // any dialog in front of it.
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

    // Buttons and operations.
    void PauseGame();
    void UnpauseGame();
    void MenuButtonPressed();  // the pause button's pointer-down handler
    void StartGame();
    void GameOver(const std::string& Type);
    void Continue();
    void LoadNextLevel();
    void RestartLevel();
    void GoToMainScene();
    void VelmoraVideoAdFinished(bool videoPlayStatus);
    void ResetCar();
    void RespawnAtPosition(Transform& car, int type);
    void PointCollect(int amount);
    void SpawnPoints(const std::string& type, int points, int multiplier);
    void UpDateCoinFeedBack();
    void UpdatePointsFeedBack();
    void CheckRecord(int score, int level);
    void Horn();
    void DoSpeakerVoice();
    void SwitchViewNormal();
    void SwitchViewFps();

    // Control modes and stabilisation.
    void SetTiltControl();
    void SetSteeringWheelControl();
    void SetEditorControl();
    void SwitchSteering();
    void SetNoStabilisation();
    void SetMediumStabilisation();
    void SetHardStabilisation();

    // The clock text for a time in seconds ("01:15" for 75.5).
    static std::string clockText(float seconds);
    // Stars for c coins against the target n on a level (0 below the target).
    static int starsFor(int level, int coins, int target);

private:
    // Where the race is. Exactly one phase at a time; enterPhase() is the only place that changes
    // it, and it shows and hides the panels of the phase and sets the mirrored flags above.
    //   Opening        the mode window before the first countdown; nothing counts yet
    //   Countdown      4-3-2-1, then Racing (after a resume the mode window may stay open over it)
    //   Racing         the clock counts down; at zero Over or ContinueOffer
    //   Paused         the pause menu, time stopped; a resume goes back through the countdown
    //   Over           the level-end screen: completed, water dive, or out of time and continues
    //   ContinueOffer  the level-end screen offering a continue; taken, it leads to the countdown
    enum class RacePhase { Opening, Countdown, Racing, Paused, Over, ContinueOffer };
    void enterPhase(RacePhase next);
    bool over() const { return phase_ == RacePhase::Over || phase_ == RacePhase::ContinueOffer; }
    void closeModeWindow();
    void modeChosen();  // a stabilisation button's common part, after its mode is applied
    RacePhase phase_ = RacePhase::Opening;

    Routine Respawn(Transform& car, Vector3 position, int type);
    void applyControlFamily();
    void applyControlHighlights();
    void dressLevel();
    void restoreControls();
    void restoreControlsAfterContinue();
    void applyDefaultStabilisation();
    void chooseStabilisation(float antiRoll, bool stabiliserOn, float stabSpeed, float stabStability, float drag,
                             float angularDrag, bool setBody);
    void runCountdown(float dt);
    void runActionTimer(float dt);
    void highlight(bool tilt);
    void restoreSlider();
    void makeLog(const char* what);
    void playVoice(const LevelClip& clip);
    void playRandom(const std::vector<LevelClip>& clips);
    void startAmbient(int choices);
    void sendVideoAd();
    void loadPending();
    void setTextColor(LevelText* t, const Color& c);
    static void show(const Ref<SceneObject>& o, bool on);
    int shownClockSecond_ = -1;  // the whole second the clock text shows, to skip rebuilding it
};

}  // namespace cc::game
