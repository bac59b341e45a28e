#pragma once
// A race level loaded the way the game loads it, on a headless engine with a chosen device
// preset: the race-level scenes are the build settings, the level is stored as the one being
// played (as the level selection and `--scene` store it; the level control reads its number
// from there, not from its scene) and its scene, build index level + 2, is loaded. The steps
// after that run to the mode window, the countdown or the race. Each step runs exactly the
// frames it says and no more, so a test costs what its own lines did.
#include <string>

#include "platform/engine/Harness.h"

namespace cc {
class SceneObject;
namespace game {
class DaveDevudiLevelControl;
}
}  // namespace cc

namespace cc::test {

struct RaceLevelRun {
    // How the mode window is answered before the race: one of its three buttons, or not at all
    // (its timer runs out and the race starts with the default).
    enum class Mode { Medium, None, Hard, WaitedOut };

    // A fresh engine on the device preset ("desktop", "phone", "tablet", "phone-low", ...).
    explicit RaceLevelRun(const std::string& devicePreset = "desktop");

    // Stores level n as the one being played and loads its scene. Runs no frame: what has to
    // happen before the first one (a scripted input, say) can still be set up.
    bool load(int n);
    // As `--autopilot` starts level n: the bot is installed (it stores the level itself) and the
    // scene loads. Runs no frame. False when the bot or the scene is missing.
    bool loadWithBot(int n);
    // load(n), then the two frames in which the level is built and its objects start; `level`
    // (the control on "Manager") and `car` are found then, nullptr when the level did not build.
    game::DaveDevudiLevelControl* open(int n);

    // The mode window answered: the countdown starts (none chosen: the window waits).
    void chooseMode(Mode mode);
    // The mode window answered, the countdown run until the race is on (at most `mostFrames`),
    // then `settleFrames` more. False when the race did not start.
    bool runToRace(int settleFrames, Mode mode = Mode::Medium, int mostFrames = 60 * 20);
    // The mode window answered and the race started at once, without the countdown, then
    // `settleFrames` more.
    void startRace(int settleFrames, Mode mode = Mode::Medium);

    Harness h;
    game::DaveDevudiLevelControl* level = nullptr;
    SceneObject* car = nullptr;
};

}  // namespace cc::test
