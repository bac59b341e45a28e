#pragma once
// How often the hazards of a scene acted on a car (a throw, a launch, a knock, a crush, a
// break), for the bot's result line and the tests. Kept per engine and per scene.
namespace cc {
class SceneObject;
}

namespace cc::game {

namespace HazardHits {
// One hazard acted on the car: counted in the hazard's scene.
void record(const SceneObject& hazard);
// Hits counted in the scene with this handle.
int inScene(int sceneHandle);
}  // namespace HazardHits

}  // namespace cc::game
