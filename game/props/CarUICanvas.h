#pragma once
// Unhooks its object from its parent when it starts, so a canvas built under the car stays put
// on the screen instead of moving with the car.
#include "platform/engine/Component.h"

namespace cc::game {

class CarUICanvas : public Component {
public:
    void onStart() override;
};

}  // namespace cc::game
