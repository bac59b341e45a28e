#pragma once
// Flames behind a race car's exhaust pipes. Each is the generated jet ("meshes/car_flame": one
// metre long behind its object, as wide as a pipe at its mouth, white-yellow there and red at its
// fading tip), drawn unlit and see-through so it glows in every theme's light. A flame object's
// Z scale is its length in metres, which is what the engine flames change.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cc {
class SceneObject;
}

namespace cc::content {

// The catalogue's exhaust points, which it moves onto the shown model's pipes; a flame made under
// one of them stays on the pipe whichever model is shown.
inline constexpr const char* kExhaustPointL = "ExhaustFlameL";
inline constexpr const char* kExhaustPointR = "ExhaustFlameR";
// The flames a race car shows while it drives; the boost control shows and hides them.
inline constexpr const char* kDrivingFlames = "BoostEffect";

struct FlameLook {
    float length = 1.0f;   // metres
    float width = 1.0f;    // times the pipe's width
    bool flicker = false;  // a trail of sparks that sputters and puffs
};

// A flame named `name` under `parent` at the local point `at`, pointing backwards (-Z). Without
// the generated mesh the object is made but shows nothing.
SceneObject* makeExhaustFlame(const std::string& name, SceneObject& parent, const Vector3& at, const FlameLook& look);
// One flame named `name` under each exhaust point of `car`; none for a car without them.
std::vector<SceneObject*> flamesAtExhausts(SceneObject& car, const std::string& name, const FlameLook& look);

}  // namespace cc::content
