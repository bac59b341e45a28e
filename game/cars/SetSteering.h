#pragma once
// Marks the on-screen wheel as the steering at start (kept for older builds; nothing reads it).
#include "platform/engine/Component.h"

namespace cc::game {

class SetSteering : public Component {
public:
    void onStart() override;
};

}  // namespace cc::game
