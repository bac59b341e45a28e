#pragma once
// Shown on phones (Android, iOS) and hidden on the Windows desktop player, at its start.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class DisableOnDesktop : public Component {
public:
    void onStart() override;
};

}  // namespace cc::game
