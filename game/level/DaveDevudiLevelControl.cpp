#include "game/level/DaveDevudiLevelControl.h"

// Inner design. The race is in one phase at a time (`phase_`): Opening (the mode window, for
// `waitmodetime` seconds or until a mode is chosen), Countdown (five seconds with a voice per
// second), Racing (the clock counting down), Paused (time scale 0, the menu up), Over (the end
// screen and its action timer) or ContinueOffer (the end screen offering a continue).
// enterPhase() is the one place the phase changes: it shows and hides the phase's panels, sets
// the time scale and the car's control where the phase decides them, and keeps the public
// flags (`GameStartet`, `GameIsOver`, `GamePaused`, `CountdownActive`, `ContinueActive`,
// `modewindow`) in step. The mode window is the one panel that can outlive its phase: a resume
// before its wait ran out reopens it over the countdown, and closeModeWindow() shuts it when a
// mode is chosen or the wait runs out. onUpdate() works in a fixed order: mode window, back key,
// clock text (rebuilt only when the shown second changes), countdown, then, unless paused, the
// race clock, and the end screen's timer from the frame the race ended in. The other parts of
// the component have files of their own: judging the race, the stored progress and leaving
// through the video-ad service in LevelEnd.cpp, the respawn in LevelRespawn.cpp, texts, voices
// and sounds in LevelFeedback.cpp, and the theme, the controls and the stabilisation modes in
// LevelDressing.cpp.

#include <cmath>
#include <cstdio>

#include "framework/core/VelmoraLevelLogs.h"
#include "game/level/BeepSound.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelSlider.h"
#include "game/level/LevelText.h"
#include "game/level/RaceCar.h"
#include "game/level/RaceProgress.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

namespace {
const Logger kLog("LevelControl: ");
}  // namespace

DaveDevudiLevelControl::DaveDevudiLevelControl() {
    on("VelmoraVideoAdFinished", &DaveDevudiLevelControl::VelmoraVideoAdFinished);
}

void DaveDevudiLevelControl::show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

void DaveDevudiLevelControl::setTextColor(LevelText* t, const Color& c) {
    if (t) t->color = c;
}

namespace {
// The clock reads red in its last ten seconds, white otherwise.
constexpr float kClockRedBelow = 10.0f;
Color clockColor(float seconds) { return seconds < kClockRedBelow ? Color(1, 0, 0, 1) : Color(1, 1, 1, 1); }
}  // namespace

std::string DaveDevudiLevelControl::clockText(float seconds) {
    // A clock that just crossed zero shows 00:00 for its last frame, not a negative time.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int secs = static_cast<int>(std::floor(seconds - 60.0f * static_cast<float>(minutes)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

void DaveDevudiLevelControl::makeLog(const char* what) {
    if (!LevelLogger) return;
    levelLogs.emplace_back(what);
    LevelLogger->makeLog(LevelID, 1, what);
}

// ---------------------------------------------------------------------------------------------
// Level start

void DaveDevudiLevelControl::onEnable() {
    BackKey::claim(this, [this]() -> std::optional<int> { return phase_ == RacePhase::Paused ? backkey::kSceneMenu : backkey::kScene; });
}

void DaveDevudiLevelControl::onDisable() { BackKey::release(this); }

void DaveDevudiLevelControl::onStart() {
    developmentRun = developmentRun || App::isEditor();
    applyControlFamily();

    stabilizerset = false;
    resetwaited = resetwaitstart;
    if (CountDown) CountDown->text.clear();
    Points = 0;
    UpDateCoinFeedBack();
    UpdatePointsFeedBack();
    show(RecordFeedBack, false);
    currentactiontime = actionwaittime;
    todoaction.clear();
    Palms.clear();
    for (SceneObject* p : SceneObject::findObjectsWithTag("palm")) Palms.emplace_back(p);
    if (SceneObject* spawn = SceneObject::find("SpawnPosition")) {
        RespawnPosition = spawn->transform().position();
        RespawnRotation = spawn->transform().rotation();
    } else {
        kLog.warning("no \"SpawnPosition\" in the level; respawning at the origin");
    }
    if (SceneObject* island = SceneObject::find("island_empty")) {
        Island = island->getComponent<MeshRenderer>();
        IslandCollider = island;
    } else {
        kLog.warning("no \"island_empty\" in the level; the island keeps its look");
    }
    show(ResetButton, false);

    applyControlHighlights();

    LoadMainScene = false;
    LevelID = Prefs::getInt(prefkey::kLoadedLevel);
    LevelToLoad = racescene::indexOfLevel(LevelID);
    if (LevelID < maximallevls) {
        NextLevelToLoad = racescene::indexOfLevel(LevelID + 1);
        LevelIDToUnlock = prefkey::unlocked(LevelID + 1);
    } else {
        NextLevelToLoad = racescene::kMainMenu;
        LevelIDToUnlock.clear();
    }
    MainScene = racescene::kMainMenu;
    LevelIDStars = std::to_string(LevelID);

    if (currentCar) currentCar->skidMarkWidth = 0.9f;

    ContinueAmount = 1;
    if (SceneObject* logs = SceneObject::find("VelmoraLevelLogs")) LevelLogger = logs->getComponent<VelmoraLevelLogs>();
    makeLog("s");

    dressLevel();
    UpDateCoinFeedBack();  // the theme has set the coin target

    Time::setTimeScale(1.0f);
    startAmbient(4);

    if (CoinAmoutFeedBack) CoinAmoutFeedBack->text.clear();
    LoadScene = false;
    currentwaitmodetime = waitmodetime;

    restoreControls();

    LevelCoinAmount = static_cast<int>(SceneObject::findObjectsWithTag("Coin").size());
    CurrentCountDown = CountDownTime;
    voiceShuffle.build(maxNumbers, Random::global());
    GameTime = LevelID < 4 ? 30.0f : GameStartTimeSeconds;

    SwitchViewNormal();
    stabilizerset = false;
    enterPhase(RacePhase::Opening);
}

// ---------------------------------------------------------------------------------------------
// The race phase

void DaveDevudiLevelControl::enterPhase(RacePhase next) {
    const RacePhase from = phase_;
    phase_ = next;
    GameStartet = next == RacePhase::Racing;
    GamePaused = next == RacePhase::Paused;
    GameIsOver = over();
    ContinueActive = next == RacePhase::ContinueOffer;
    // A countdown the pause interrupted still waits to run again, and the flag keeps saying so.
    if (next != RacePhase::Paused) CountdownActive = next == RacePhase::Countdown;

    auto panels = [this, next](bool game, bool countdown, bool car, bool menu, bool end) {
        show(GameUI, game);
        show(CountDownHolder, countdown);
        show(CarUI, car);
        show(MenuUI, menu);
        show(LevelCompletetUI, end);
        show(ContinueMenu, next == RacePhase::ContinueOffer);
    };
    // `hideobjects`, the scene's objects shown only while racing: up from the level start, gone
    // with the end screen, back with the race.
    auto showHideObjects = [this](bool on) {
        for (auto& o : hideobjects) show(o, on);
    };
    switch (next) {
        case RacePhase::Opening:
            panels(true, false, false, false, false);
            showHideObjects(true);
            show(StabilizerWindow, true);
            modewindow = true;
            show(HintWindow, LevelID < 4);
            break;
        case RacePhase::Countdown:
            // `hideobjects` stay as they were: after a continue they wait for the race.
            panels(true, true, false, false, false);
            if (from == RacePhase::Paused && currentwaitmodetime > 0.0f) {
                // A resume before the mode wait ran out asks again, over the countdown.
                show(StabilizerWindow, true);
                modewindow = true;
                if (LevelID >= 1 && LevelID <= 3) show(HintWindow, true);
            }
            CurrentCountDown = CountDownTime;
            Time::setTimeScale(1.0f);
            break;
        case RacePhase::Racing:
            // The mode window, when a resume reopened it, may stay until its wait runs out.
            panels(true, false, true, false, false);
            showHideObjects(true);
            if (gas) gas->setEnabled(true);
            if (brake) brake->setEnabled(true);
            if (currentCar) currentCar->canControl = true;
            break;
        case RacePhase::Paused:
            panels(false, false, false, true, false);
            show(HintWindow, false);
            closeModeWindow();
            if (AmbientAudio) AmbientAudio->stop();
            Time::setTimeScale(0.0f);
            if (currentCar) currentCar->canControl = false;
            break;
        case RacePhase::Over:
        case RacePhase::ContinueOffer:
            panels(false, false, false, false, true);
            showHideObjects(false);
            if (gas) gas->setEnabled(false);
            if (brake) brake->setEnabled(false);
            if (currentCar) currentCar->canControl = false;
            break;
    }
}

void DaveDevudiLevelControl::closeModeWindow() {
    show(StabilizerWindow, false);
    modewindow = false;
}

void DaveDevudiLevelControl::modeChosen() {
    closeModeWindow();
    stabilizerset = true;
    Points = 0;
    // Before the race a choice starts the countdown, or starts it again from the top.
    if (phase_ == RacePhase::Opening || phase_ == RacePhase::Countdown) enterPhase(RacePhase::Countdown);
    UpdatePointsFeedBack();
}

// ---------------------------------------------------------------------------------------------
// Every frame

void DaveDevudiLevelControl::onUpdate() {
    const float dt = Time::deltaTime();

    // 1. Mode window.
    if (modewindow) {
        currentwaitmodetime -= dt;
        if (!(currentwaitmodetime > 0.0f)) {
            closeModeWindow();
            // After a resume the window is open over a countdown or a race that goes on.
            if (phase_ == RacePhase::Opening) enterPhase(RacePhase::Countdown);
        }
    }

    // 2. Back key.
    if (BackKey::upFor(this) && !escapepressed) {
        escapepressed = true;
        if (phase_ == RacePhase::Paused) UnpauseGame();
        else PauseGame();
    }

    // 3. Clock text.
    if (!over() && TimeText) {
        // Rebuilt only when the shown second changes (or something emptied it).
        const int second = GameTime > 0.0f ? static_cast<int>(std::floor(GameTime)) : 0;
        if (second != shownClockSecond_ || TimeText->text.empty()) {
            TimeText->text = clockText(GameTime);
            // Also outside the race: a continue puts a minute back on a clock that ran out red.
            setTextColor(TimeText.get(), clockColor(GameTime));
            shownClockSecond_ = second;
        }
    }

    // 4. Countdown.
    if (phase_ == RacePhase::Countdown) runCountdown(dt);
    if (phase_ == RacePhase::Paused) return;

    // 5. The race (from the countdown's last frame on).
    if (phase_ == RacePhase::Racing) {
        if (currentCar) {
            if (currentCar->speed <= 5.0f) {
                if (resetwaited > 0.0f) resetwaited -= dt;
                if (!(resetwaited > 0.0f)) show(ResetButton, true);
            } else {
                show(ResetButton, false);
            }
        }
        setTextColor(TimeText.get(), clockColor(GameTime));
        if (GameTime < kClockRedBelow) {
            if (GameTime > 0.0f) {
                if (BeepInterVal > 0.0f) {
                    BeepInterVal -= dt;
                } else {
                    if (BeepControl) BeepControl->PlayTimeOverBeep();
                    BeepInterVal = 1.0f;
                }
            }
        }
        if (GameTime > 0.0f) GameTime -= dt;
        else GameOver("timeup");
        Time::setTimeScale(1.0f);
        if (AmbientAudio && !AmbientAudio->isPlaying()) AmbientAudio->play();
        // The keyboard mode hides the on-screen controls; a phone brings them back while the race
        // is on, but not over the end screen the clock has just brought up.
        if (phase_ == RacePhase::Racing && App::isMobilePlatform()) show(CarUI, true);
    }

    // 6. Level-end action timer (from the frame the race ended in).
    if (over()) runActionTimer(dt);
}

void DaveDevudiLevelControl::runCountdown(float dt) {
    if (BeepInterVal > 0.0f) {
        BeepInterVal -= dt;
    } else {
        if (BeepControl) BeepControl->PlayCountDownBeep();
        BeepInterVal = 1.0f;
    }
    Time::setTimeScale(1.0f);
    CurrentCountDown -= dt;
    const int k = static_cast<int>(CurrentCountDown);
    auto cue = [&](const char* text, int clip) {
        if (CountDown) CountDown->text = text;
        if (clip < static_cast<int>(Counting.size())) playVoice(Counting[clip]);
    };
    if (k == 4) cue("4", 4);
    else if (k == 3) cue("3", 0);
    else if (k == 2) cue("2", 1);
    else if (k == 1) {
        cue("1", 2);
        show(HintWindow, false);  // the hint is read by now; the mode window may stay
    }
    if (CurrentCountDown <= 0.0f) StartGame();
}

void DaveDevudiLevelControl::runActionTimer(float dt) {
    if (currentactiontime > 0.0f) {
        currentactiontime -= dt;
        for (auto& ring : timercircle)
            if (ring) ring->fillAmount = actionwaittime > 0.0f ? currentactiontime / actionwaittime : 0.0f;
        if (currentactiontime > 0.0f) return;
    }
    // Run out: perform the pending action once.
    std::string action = todoaction;
    if (action == "continue") Continue();
    else if (action == "next") LoadNextLevel();
    else if (action == "retry") RestartLevel();
}

void DaveDevudiLevelControl::StartGame() {
    if (!stabilizerset) applyDefaultStabilisation();
    if (Counting.size() > 3) playVoice(Counting[3]);
    if (CountDown) CountDown->text.clear();
    enterPhase(RacePhase::Racing);
    // The car's coin manager takes its four anchors from here when it exists.
    if (currentCar) {
        currentCar->sceneObject().sendMessage("SetTargets", Value(sceneObject()));
    }
    UpDateCoinFeedBack();
    UpdatePointsFeedBack();
}

// ---------------------------------------------------------------------------------------------
// Pause and resume

void DaveDevudiLevelControl::PauseGame() {
    // The end screen is not a race: it keeps its own timer and buttons.
    escapepressed = false;
    if (!over()) enterPhase(RacePhase::Paused);
}

void DaveDevudiLevelControl::UnpauseGame() {
    escapepressed = false;
    // Only the pause menu's buttons and keys resume; elsewhere there is nothing to resume.
    if (phase_ != RacePhase::Paused) return;
    if (TiltSensivity) {
        Prefs::setFloat("slidersens", TiltSensivity->value);
        if (currentCar) currentCar->gyroSensitivity = 2.0f * TiltSensivity->value;
    }
    enterPhase(RacePhase::Countdown);
}

void DaveDevudiLevelControl::MenuButtonPressed() {
    if (phase_ == RacePhase::Paused) UnpauseGame();
    else PauseGame();
}

}  // namespace cc::game
