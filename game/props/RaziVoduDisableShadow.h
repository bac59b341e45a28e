#pragma once
// Per prop: on a weak or medium device its renderer casts and receives no shadows and its blob
// shadow shows instead; on a strong one (unless the object is "dirt") it casts and receives
// them and the blob is hidden. Probes are off everywhere; listed effects can be switched off;
// it can give its object a box collider round its mesh.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {
class MeshRenderer;
}

namespace cc::game {

class RaziVoduDisableShadow : public Component {
public:
    int processorlimit = 2;
    int memorylimit = 512;
    Ref<MeshRenderer> thisrenderer;
    Ref<SceneObject> BlobShadow;
    bool haseffect = false;
    std::vector<Ref<SceneObject>> EffectsToDeactivate;
    bool AddBoxCollider = false;
    bool applyrigidbody = false;  // not used
    float Mass = 1.0f;            // not used

    void onStart() override;
};

}  // namespace cc::game
