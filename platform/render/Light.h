#pragma once
// A light. The renderer uses the brightest enabled directional light for shading and its
// shadows (a shadow map: hard with one unfiltered sample, soft with two filtered samples;
// none draws no shadow, which is when scenes show blob shadows). Enabled lights keep themselves on the
// engine's list of lights, so finding the sun every frame costs a walk over the few lights
// rather than over every object of the scene.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 0.8f;
    // The shadow map's size in texels (kept within 256..4096); 0 takes the quality level's.
    int shadowResolution = 0;
    // Set when `shadows` is final before the scene starts (the device-class settings, a scene
    // that never casts them): the renderer then prepares only those shadows while the scene
    // loads. Otherwise a sun without shadows is also prepared with them, as a start may turn
    // them on.
    bool shadowsChosen = false;
    float range = 10.0f;

    void onEnable() override;
    void onDisable() override;

    // The directional light the renderer shades with (nullptr when there is none): the
    // brightest, the first enabled of equals.
    static Light* mainDirectional();
};

}  // namespace cc
