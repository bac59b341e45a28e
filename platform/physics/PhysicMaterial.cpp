/*
 * Supplies surface values for contacts: named presets for the kinds of ground, and the rules that
 * merge two touching surfaces into one friction and one bounciness. Each merge first picks the
 * stronger of the two combine modes, then applies it to both values, with defaults standing in for
 * a missing material.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/engine/Assets.h"

namespace cc {

PhysicMaterial::PhysicMaterial(std::string name, float friction, float bounce)
    : Object(std::move(name)), dynamicFriction(friction), staticFriction(friction), bounciness(bounce) {}

std::shared_ptr<PhysicMaterial> PhysicMaterial::loadAsset(const std::string& name) {
    struct Preset {
        const char* name;
        float friction;
        float bounce;
    };
    // Grip the cars feel on each island ground; ice still lets a child steer.
    static constexpr Preset kPresets[] = {
        {"sand", 0.8f, 0.0f}, {"asphalt", 1.0f, 0.0f}, {"grass", 0.85f, 0.0f},
        {"ice", 0.35f, 0.0f}, {"snow", 0.55f, 0.0f},
    };
    // Names must match exactly, case included. Each call makes a new material, so changing one in
    // place does not affect others loaded under the same name.
    for (const Preset& p : kPresets)
        if (name == p.name) return std::make_shared<PhysicMaterial>(p.name, p.friction, p.bounce);
    Assets::reportMissing("physic material", name);
    return nullptr;
}

namespace {
float combine(PhysicMaterialCombine mode, float a, float b) {
    switch (mode) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        // Average leaves the switch for the return below, which also covers a value outside the
        // enum.
        case PhysicMaterialCombine::Average: break;
    }
    return 0.5f * (a + b);
}
// The stronger rule of the two wins, in the order Average < Minimum < Multiply < Maximum.
PhysicMaterialCombine pick(PhysicMaterialCombine a, PhysicMaterialCombine b) { return std::max(a, b); }
}  // namespace

// A collider without a material uses friction 0.6, no bounce, averaged.
float PhysicMaterial::combineFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
    auto mode = pick(a ? a->frictionCombine : PhysicMaterialCombine::Average,
                     b ? b->frictionCombine : PhysicMaterialCombine::Average);
    // Only the dynamic friction enters. Ice (0.35) against no material (0.6) gives 0.475 when
    // averaged, or 0.21 if ice is set to Multiply.
    return combine(mode, a ? a->dynamicFriction : 0.6f, b ? b->dynamicFriction : 0.6f);
}

float PhysicMaterial::combineBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
    auto mode = pick(a ? a->bounceCombine : PhysicMaterialCombine::Average,
                     b ? b->bounceCombine : PhysicMaterialCombine::Average);
    // With the average rule, bounciness 0.5 against a collider without a material gives 0.25.
    return combine(mode, a ? a->bounciness : 0.0f, b ? b->bounciness : 0.0f);
}

}  // namespace cc
