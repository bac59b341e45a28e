/*
 * Uses the device class as an index into the view distance and fog arrays; a class beyond an
 * array's end leaves that setting as it was.
 */
#include "game/props/RaziVoduViewControl.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace cc::game {

namespace {
const Logger kLog("RaziVoduViewControl: ");
}

// Lets deviceClassFound() answer before onStart has run; without this it would report Weak until
// then.
void RaziVoduViewControl::onCreate() { class_ = deviceClass(processorlimit, memorylimit); }

void RaziVoduViewControl::onStart() {
    class_ = deviceClass(processorlimit, memorylimit);  // the scene may have changed the limits
    const auto i = static_cast<size_t>(class_);
    if (Camera* cam = gamecam.get()) {
        if (i < farviewportclipping.size()) cam->farClipPlane = static_cast<float>(farviewportclipping[i]);
        else kLog.warning("no view distance for a " + std::string(deviceClassName(class_)) + " device");
    }
    if (i < fogdensity.size()) RenderSettings::setFogEndDistance(static_cast<float>(fogdensity[i]));
}

}  // namespace cc::game
