#include "platform/render/Light.h"

#include <algorithm>
#include <vector>

#include "platform/core/Slots.h"

namespace cc {

namespace {
// The enabled lights of the running engine, in the order they were enabled.
struct EnabledLights {
    std::vector<Light*> lights;
};
std::vector<Light*>& enabledLights() { return Slots::current().get<EnabledLights>().lights; }
}  // namespace

void Light::onEnable() {
    auto& v = enabledLights();
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void Light::onDisable() { std::erase(enabledLights(), this); }

Light* Light::mainDirectional() {
    Light* best = nullptr;
    for (Light* l : enabledLights()) {
        if (l->type != LightType::Directional) continue;
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

}  // namespace cc
