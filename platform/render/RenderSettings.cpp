#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/core/Slots.h"
#include "platform/engine/Engine.h"

namespace cc {

namespace {
// The settings and the hook that gives every scene the default look: fog or light one scene
// set never leaks into the next (a scene that wants them sets them when it is built).
struct RenderSettingsSlot : EngineSystem {
    RenderSettingsState state;
    Engine* engine = Engine::current();
    RenderSettingsSlot() {
        if (engine) engine->addSystem(this);
    }
    ~RenderSettingsSlot() override {
        if (engine) engine->removeSystem(this);
    }
    RenderSettingsSlot(const RenderSettingsSlot&) = delete;
    RenderSettingsSlot& operator=(const RenderSettingsSlot&) = delete;
    void onSceneUnloading() override { state = RenderSettingsState{}; }
};
}  // namespace

RenderSettingsState& RenderSettings::state() { return Slots::current().get<RenderSettingsSlot>().state; }
Color RenderSettings::ambientLight() { return state().ambientLight; }
void RenderSettings::setAmbientLight(const Color& c) { state().ambientLight = c; }
bool RenderSettings::fog() { return state().fog; }
void RenderSettings::setFog(bool on) { state().fog = on; }
FogMode RenderSettings::fogMode() { return state().fogMode; }
void RenderSettings::setFogMode(FogMode m) { state().fogMode = m; }
Color RenderSettings::fogColor() { return state().fogColor; }
void RenderSettings::setFogColor(const Color& c) { state().fogColor = c; }
float RenderSettings::fogStartDistance() { return state().fogStartDistance; }
void RenderSettings::setFogStartDistance(float d) { state().fogStartDistance = d; }
float RenderSettings::fogEndDistance() { return state().fogEndDistance; }
void RenderSettings::setFogEndDistance(float d) { state().fogEndDistance = d; }
float RenderSettings::fogDensity() { return state().fogDensity; }
void RenderSettings::setFogDensity(float d) { state().fogDensity = std::max(0.0f, d); }

}  // namespace cc
