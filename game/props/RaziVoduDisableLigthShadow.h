#pragma once
// Gives a light the shadows the device can afford: none on a device with at most
// `processorlimit` processors or `memorylimit` MB, hard ones up to `memorylimithardshadow` MB,
// soft ones above.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class Light;
}

namespace cc::game {

class RaziVoduDisableLigthShadow : public Component {
public:
    int processorlimit = 2;
    int memorylimit = 512;
    int memorylimithardshadow = 1024;
    Ref<Light> ligthtoset;

    void onStart() override;
};

}  // namespace cc::game
