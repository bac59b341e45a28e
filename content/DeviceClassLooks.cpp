#include "content/DeviceClassLooks.h"

#include "game/props/RaziVoduDisableLigthShadow.h"
#include "game/props/RaziVoduViewControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace cc::content {

void addDeviceClassLooks(Camera* camera, Light* sun, const ViewByClass& view) {
    SceneObject* o = SceneObject::create("DeviceClassLooks");
    auto* v = o->addComponent<game::RaziVoduViewControl>();
    v->gamecam = camera;
    v->farviewportclipping.assign(view.farClip, view.farClip + 3);
    v->fogdensity.assign(view.fogEnd, view.fogEnd + 3);
    if (sun) {
        // The device is classified when the component is made, not when the scene starts.
        auto* shadows = o->addComponent<game::RaziVoduDisableLigthShadow>();
        shadows->ligthtoset = sun;
        shadows->apply();
    }
}

}  // namespace cc::content
