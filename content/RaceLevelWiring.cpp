/*
 * Copies layout settings and already built scene parts into the level controller, then adds the
 * coins and pickups. wireRaceLevel is the entry point: it sets the numbers and the car, lets
 * setThemes pass on palettes, materials and texture names, and places objects last. The world and
 * the car must therefore be built before it runs. Whether the pickup package is compiled in
 * decides how coins are made and whether placeLevelPickups does anything.
 */
#include "content/RaceLevelWiring.h"

#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
#include "content/PickupPrefabs.h"  // optional
#endif

#include <initializer_list>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "content/RaceLevelCar.h"
#include "content/RaceLevelParts.h"
#include "content/RaceLevelWorld.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

using namespace cc::game;

namespace {

// Colours are told apart only by their position in the list, so their order must stay the same in
// every palette.
RaziVoduColorPal palette(std::initializer_list<Color> colors) { return RaziVoduColorPal{std::vector<Color>(colors)}; }

void setThemes(DaveDevudiLevelControl& level, const RaceLevelWorld& world) {
    // Per theme: the road, the two kerb stripes (each road stands out on its ground), ambient
    // light and fog.
    level.ColorPal = {
        palette({rgb(88, 86, 104), rgb(225, 55, 45), rgb(250, 250, 250), rgb(150, 140, 120), rgb(200, 225, 240)}),
        palette({rgb(210, 200, 176), rgb(245, 200, 40), rgb(45, 45, 55), rgb(90, 80, 110), rgb(110, 100, 140)}),
        palette({rgb(86, 84, 96), rgb(245, 125, 30), rgb(250, 250, 250), rgb(110, 150, 100), rgb(170, 210, 170)}),
        palette({rgb(58, 72, 112), rgb(225, 50, 60), rgb(250, 250, 250), rgb(150, 170, 200), rgb(220, 235, 245)}),
    };
    // These two repeat the colours buildRaceLevelWorld gives the pillar and crate materials;
    // change them in both places.
    level.PillarCollor = rgb(230, 90, 60);
    level.CrateColor = rgb(170, 120, 70);
    // The material objects the scene's meshes were built with are handed over, not new ones.
    level.TrackMaterial = world.track;
    level.SpinMaterial = world.spin;
    level.CatapultMaterial = world.catapult;
    level.PillarMaterial = world.pillar;
    level.CrateMaterial = world.crate;
    level.Islandmat = world.island;
    level.SkyCubeTop = world.sky;
    level.water = world.water;
    // The three splat lists are parallel to the palettes: index 1, for example, combines rock,
    // dirt and pebbles. A further theme needs an entry in each list.
    level.Spalt_RNames = {"island/splat_sand", "island/splat_rock", "island/splat_grass", "island/splat_snow"};
    level.Spalt_GNames = {"island/splat_grass", "island/splat_dirt", "island/splat_jungle", "island/splat_rock"};
    level.Spalt_BNames = {"island/splat_pebbles", "island/splat_pebbles", "island/splat_dirt", "island/splat_pebbles"};
    level.watertexture = {"water/water_0", "water/water_1", "water/water_2", "water/water_3"};
}

// A coin: a trigger volume the car's coin manager counts (without the pickup package only
// scenery).
void makeLevelCoin(const std::string& name, const LayoutPlace& place) {
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
    makeCoin(name, at(place, 0.0f));
#else
    SceneObject* coin = meshObject(name, MeshShapes::cylinder(0.7f, 0.15f, 16), material("Diffuse", rgb(255, 210, 40)));
    // The cylinder's axis is upright, so a quarter turn about x stands the coin on its edge. With
    // radius 0.7 and a lift of 1.2, its rim ends 0.5 above the place.
    coin->transform().setPositionAndRotation(at(place, 1.2f), glm::angleAxis(glm::radians(90.0f), Vector3(1, 0, 0)));
    coin->setTag("Coin");
#endif
}

// The car's pickup and stunt parts and the level's pickups, with the pickup package.
void placeLevelPickups([[maybe_unused]] int levelNumber, [[maybe_unused]] SceneObject& car,
                       [[maybe_unused]] SceneObject& manager, [[maybe_unused]] SceneObject& canvas) {
#if defined(CC_HAS_CONTENT_PICKUPPREFABS)
    placePickups(levelNumber, car, manager, canvas);
#endif
}

}  // namespace

// The car's root is dereferenced at the end, so it must not be null, even when no pickups are
// compiled in.
void wireRaceLevel(const LevelLayout& layout, DaveDevudiLevelControl& level, const RaceLevelWorld& world,
                   const RaceLevelCar& car, SceneObject& canvas) {
    level.maximallevls = layout.levels;
    level.GameStartTimeSeconds = layout.clock;
    level.CountDownTime = layout.countdown;
    level.waitmodetime = layout.modewait;
    // One layout flag drives both fields, so they start out equal.
    level.Snow = level.SnowMode = layout.snow;
    level.CarControl = car.car;
    level.currentCar = car.car;
    setThemes(level, world);
    // The index keeps names distinct: three coins become "Coin0" to "Coin2", and an empty list
    // makes none.
    for (size_t i = 0; i < layout.coins.size(); ++i) makeLevelCoin("Coin" + std::to_string(i), layout.coins[i]);
    // The object that carries the level controller serves as the pickups' manager.
    placeLevelPickups(layout.level, *car.root, level.sceneObject(), canvas);
}

}  // namespace cc::content
