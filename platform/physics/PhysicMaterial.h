#pragma once
// Surface friction and bounciness of a collider. Shared between the colliders that use it.
#include <memory>
#include <string>

#include "platform/core/Object.h"

namespace cc {

enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicMaterial : public Object {
public:
    explicit PhysicMaterial(std::string name = "Default", float friction = 0.6f, float bounciness = 0.0f);

    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    // The ground surfaces by name ("sand", "asphalt", "grass", "ice", "snow"); unknown names
    // give nullptr after one log line (through Assets::load, so once per name).
    static std::shared_ptr<PhysicMaterial> loadAsset(const std::string& name);

    // Combined value of two surfaces (a missing material counts as the default one).
    static float combineFriction(const PhysicMaterial* a, const PhysicMaterial* b);
    static float combineBounciness(const PhysicMaterial* a, const PhysicMaterial* b);
};

}  // namespace cc
