/*
 * Takes a race level from loading to a running race for the tests. `open` loads the level and
 * caches `level` and `car`; the mode and start steps act on that cached level, so they do nothing
 * until `open` has found one. `runToRace` waits for the level to start itself, while `startRace`
 * calls `StartGame` directly.
 */
#include "tests/content/levels/RaceLevelRun.h"

#include "content/Autopilot.h"
#include "content/RaceLevelBuilder.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceProgress.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"

namespace cc::test {

RaceLevelRun::RaceLevelRun(const std::string& devicePreset) : h(EngineConfig{.devicePreset = devicePreset}) {
    Scenes::setBuildSettings(content::raceLevelScenes());
}

bool RaceLevelRun::load(int n) {
    Prefs::setInt(game::prefkey::kLoadedLevel, n);
    return Scenes::load(game::racescene::indexOfLevel(n));
}

bool RaceLevelRun::loadWithBot(int n) {
    const int scene = game::racescene::indexOfLevel(n);
    // The bot goes in first; if that fails, the scene is not loaded at all.
    return content::installAutopilot(true, false, scene) && Scenes::load(scene);
}

game::DaveDevudiLevelControl* RaceLevelRun::open(int n) {
    // The load result is dropped: a failed load shows up as a null `level`.
    load(n);
    h.step(2);
    SceneObject* manager = SceneObject::find("Manager");
    level = manager ? manager->getComponent<game::DaveDevudiLevelControl>() : nullptr;
    car = SceneObject::find("PlayerCar");
    return level;
}

void RaceLevelRun::chooseMode(Mode mode) {
    if (!level) return;
    switch (mode) {
        case Mode::Medium: level->SetMediumStabilisation(); break;
        case Mode::None: level->SetNoStabilisation(); break;
        case Mode::Hard: level->SetHardStabilisation(); break;
        case Mode::WaitedOut: break;
    }
}

bool RaceLevelRun::runToRace(int settleFrames, Mode mode, int mostFrames) {
    if (!level) return false;
    chooseMode(mode);
    const bool started = h.stepUntil([this] { return level->GameStartet; }, mostFrames);
    // These frames run even when the race did not start, so `runToRace(2, mode, 600)` may take
    // 602.
    h.step(settleFrames);
    return started;
}

void RaceLevelRun::startRace(int settleFrames, Mode mode) {
    if (!level) return;
    chooseMode(mode);
    level->StartGame();
    h.step(settleFrames);
}

}  // namespace cc::test
