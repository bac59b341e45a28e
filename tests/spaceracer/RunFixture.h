#pragma once
// A small space-racer scene built in code: a craft, a track generator whose sections the test
// chooses, the four screens, HUD, pop-up, cover, sound manager (with silent clips that still
// play their length) and the run manager. Blocks are road tiles; a "Wall" block carries a
// collider across its whole width, so a craft cannot miss it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/LevelSection.h"
#include "spaceracer/LevelXManager.h"
#include "spaceracer/PlayerControl.h"

namespace cc::test {

struct RunScene {
    spaceracer::GameSpaceRacerManager* manager = nullptr;
    spaceracer::RunPlayer* craft = nullptr;
    spaceracer::LevelXManager* level = nullptr;
    SceneObject* open = nullptr;  // block templates
    SceneObject* wall = nullptr;
    SceneObject* ring = nullptr;  // a bonus-credits ring template
};

// Sections: 0 an endless open road (menus), 1 three open rows, then what `sections` adds
// (each gets a child object of the generator). Defaults: walls for ever.
using SectionMaker = std::function<void(SceneObject& generator, const RunScene& scene)>;

// The player: a space-racer craft unless `makePlayer` puts another RunPlayer on the object.
using PlayerMaker = std::function<spaceracer::RunPlayer*(SceneObject& object)>;
RunScene buildRunScene(const SectionMaker& sections = {}, const PlayerMaker& makePlayer = {});

// Presses start (or continue) and steps until the run is under way.
void startRun(Harness& h, const RunScene& s);
// Steps until the restart screen is up (the continue offer or the game over).
bool stepToRestartScreen(Harness& h, const RunScene& s, int maxFrames = 3000);
// A ring template of power-up kind T (a child "Powerup" carries it).
template <class T>
SceneObject* ringTemplateOf(const std::string& name);
SceneObject* makeRingTemplate(const std::string& name, std::function<void(SceneObject&)> addKind);

template <class T>
SceneObject* ringTemplateOf(const std::string& name) {
    return makeRingTemplate(name, [](SceneObject& o) { o.addComponent<T>(); });
}

}  // namespace cc::test
