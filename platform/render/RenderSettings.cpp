#include "platform/render/RenderSettings.h"

#include <algorithm>

#include "platform/core/Slots.h"

namespace cc {

RenderSettingsState& RenderSettings::state() { return Slots::current().get<RenderSettingsState>(); }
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
