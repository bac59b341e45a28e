#pragma once
// Breaks its object with the VMBasicMeshExploder on it, on the first frame it runs, and removes
// the whole object, leaving only the pieces. Devices the framework marks as slow
// (optimizeAppSlow on the global object), and runs without the global object, keep it whole.
#include "platform/engine/Component.h"

namespace cc::game {

class VMExplode : public Component {
public:
    void onUpdate() override;
};

}  // namespace cc::game
