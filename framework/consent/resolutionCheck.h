#pragma once
// Picks the consent dialog's layout every frame from the screen's shape: tall screens (height
// at least 1.5 times the width) the portrait one, wide ones (at most 0.67) the landscape one,
// and everything between the near-square one.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::VelmoraGDPR {

class resolutionCheck : public Component {
public:
    Ref<SceneObject> Landscape, Portrait, Cube;

    void onUpdate() override;
};

}  // namespace cc::VelmoraGDPR
