#pragma once
// Scene-wide look: ambient light and linear fog. Held per engine; a scene builder sets it, and
// every scene load starts from the defaults again.
#include "platform/core/Math.h"

namespace cc {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettingsState {
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;
};

class RenderSettings {
public:
    static Color ambientLight();
    static void setAmbientLight(const Color& c);
    static bool fog();
    static void setFog(bool on);
    static FogMode fogMode();
    static void setFogMode(FogMode m);
    static Color fogColor();
    static void setFogColor(const Color& c);
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);
    static float fogDensity();
    static void setFogDensity(float d);
    static RenderSettingsState& state();
};

}  // namespace cc
