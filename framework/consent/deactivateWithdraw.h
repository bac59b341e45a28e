#pragma once
// Hides the withdrawal entry from players 15 or younger (they never gave a consent to withdraw).
#include "platform/engine/Component.h"

namespace cc::VelmoraGDPR {

class deactivateWithdraw : public Component {
public:
    void onEnable() override;

private:
    bool checked_ = false;
};

}  // namespace cc::VelmoraGDPR
