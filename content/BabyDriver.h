#pragma once
// The generated baby (rig and skinned meshes from the asset tree) as a car's driver: the figure
// on the car's driver seat with its IK points (hands on the shown model's steering wheel, feet
// forward, gaze ahead), stunt poses, blinking, head turning, the crash ejection, and the suit
// and helmet chosen from the stored outfit. The garage car carries the same figure.
#include <string>

namespace cc {
class Animator;
class SceneObject;
}  // namespace cc

namespace cc::game {
class DriverAnimation;
class Eye_Twinker;
class RaceCar;
class RaziVoduIK;
}  // namespace cc::game

namespace cc::content {

struct BabyDriver {
    SceneObject* holder = nullptr;  // "Driver", on the seat
    SceneObject* figure = nullptr;  // "Baby": bones, renderers, animator
    Animator* animator = nullptr;
    game::DriverAnimation* driver = nullptr;
    game::RaziVoduIK* poses = nullptr;
    game::Eye_Twinker* eyes = nullptr;
};

// The figure alone under `parent`: nullptr (logged once) when the rig or a mesh is missing.
// `closeUp` takes the garage's finer meshes; otherwise the race's.
SceneObject* buildBabyFigure(const std::string& name, SceneObject* parent, bool closeUp = false);

// Seats the baby on `seat` of `car`. `raceCar` may be null (a car no one drives); `mainScene`
// turns the crash and control logic off and shows the garage's finer meshes.
BabyDriver installBabyDriver(SceneObject& car, SceneObject& seat, game::RaceCar* raceCar, bool mainScene);

}  // namespace cc::content
