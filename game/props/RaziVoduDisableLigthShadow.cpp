/*
 * Picks a light's shadow type and map size from the device's processor count and memory.
 */
#include "game/props/RaziVoduDisableLigthShadow.h"

#include "platform/engine/Device.h"
#include "platform/render/Light.h"

namespace cc::game {

void RaziVoduDisableLigthShadow::apply() {
    Light* light = ligthtoset.get();
    if (!light) return;
    light->shadowsChosen = true;
    const int memory = Device::systemMemorySize();
    // Either shortage alone is enough: by default 2 processors get none whatever the memory; with
    // more, 1024 MB gets hard shadows and 1025 soft.
    if (Device::processorCount() <= processorlimit || memory <= memorylimit) {
        light->shadows = LightShadows::None;
    } else if (memory <= memorylimithardshadow) {
        light->shadows = LightShadows::Hard;
        light->shadowResolution = kHardShadowMapSize;
    } else {
        light->shadows = LightShadows::Soft;
        light->shadowResolution = kSoftShadowMapSize;
    }
}

}  // namespace cc::game
