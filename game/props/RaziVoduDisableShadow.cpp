#include "game/props/RaziVoduDisableShadow.h"

#include "game/props/DeviceClass.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cc::game {

void RaziVoduDisableShadow::onStart() {
    if (AddBoxCollider && !getComponent<BoxCollider>()) {
        auto* box = sceneObject().addComponent<BoxCollider>();
        // Round the mesh, as a collider added to a modelled prop fits itself to it.
        if (auto* filter = getComponent<MeshFilter>(); filter && filter->mesh()) {
            box->setSize(filter->mesh()->bounds().size());
            box->setCenter(filter->mesh()->bounds().center);
        }
    }
    const bool strong = deviceClass(processorlimit, memorylimit) == DeviceClass::Strong;
    // Dirt on a strong device keeps the look the scene gave it.
    const bool keep = strong && sceneObject().name() == "dirt";
    if (MeshRenderer* r = thisrenderer.get()) {
        r->useLightProbes = false;
        r->useReflectionProbes = false;
        if (!keep) {
            r->shadowCastingMode = strong ? ShadowCastingMode::On : ShadowCastingMode::Off;
            r->receiveShadows = strong;
        }
    }
    if (BlobShadow && !keep) BlobShadow->setActive(!strong);
    if (haseffect && EffectsToDeactivate.size() >= 2)
        for (auto& e : EffectsToDeactivate)
            if (e) e->setActive(false);
}

}  // namespace cc::game
