#include "content/RaceLevelBuilder.h"

#include <stdexcept>
#include <string>

#include "content/DeviceClassLooks.h"
#include "content/RaceHazards.h"
#include "content/RaceLevelCar.h"
#include "content/RaceLevelScreen.h"
#include "content/RaceLevelSound.h"
#include "content/RaceLevelWiring.h"
#include "content/RaceLevelWorld.h"
#include "framework/ads/VelmoraBannerController.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceProgress.h"
#include "platform/core/Slots.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace cc::content {

namespace {

struct RaceRunSettings {
    bool developmentRun = false;
};

}  // namespace

void setRaceDevelopmentRun(bool on) { Slots::current().get<RaceRunSettings>().developmentRun = on; }

void buildRaceLevel(int level) {
    LevelLayout layout = loadLevelLayout(levelLayoutPath(level));
    if (layout.level != level)
        throw std::runtime_error(layout.file + ": 'level " + std::to_string(layout.level) + "' where level " +
                                 std::to_string(level) + " is expected");
    buildRaceLevel(layout);
}

// The parts are built in this order because start callbacks run in creation order: the world,
// the car and its camera, the controller on "Manager" with its screen, the sound, then the
// wiring (controller settings, coins and pickups).
void buildRaceLevel(const LevelLayout& layout) {
    const RaceLevelWorld world = buildRaceLevelWorld(layout);
    const RaceLevelCar car = buildRaceLevelCar(layout, *world.spawn);
    // View distance, fog and the sun's shadows by the device's class.
    if (SceneObject* sun = SceneObject::find("Directional Light"))
        addDeviceClassLooks(car.camera ? car.camera->getComponent<Camera>() : nullptr, sun->getComponent<Light>());
    auto* level = SceneObject::create("Manager")->addComponent<game::DaveDevudiLevelControl>();
    level->developmentRun = Slots::current().get<RaceRunSettings>().developmentRun;
    SceneObject* canvas = buildRaceLevelScreen(*level, car.car);
    // A race's banner goes along the top, where the top bar makes room for it: the pedals and
    // the wheel sit under the thumbs at the bottom, and a banner there would take taps meant
    // for them and hide the road in front of the car.
    SceneObject::create("VelmoraBannerController")->addComponent<VelmoraBannerController>()->adPlacement =
        VelmoraBannerController::myPlacement::Top;
    buildRaceLevelSound(*level);
    wireRaceLevel(layout, *level, world, car, *canvas);
    placeHazards(layout, world, *car.root);
}

std::vector<SceneEntry> raceLevelScenes() {
    std::vector<SceneEntry> out;
    for (int level = 1; level <= game::racescene::kLevelCount; ++level)
        out.push_back({game::racescene::indexOfLevel(level), game::racescene::sceneName(level), [level] { buildRaceLevel(level); }});
    return out;
}

}  // namespace cc::content
