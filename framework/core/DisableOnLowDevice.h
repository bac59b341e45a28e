#pragma once
// Switches its object off at creation on a weak device (few processors or little memory).
#include "platform/engine/Component.h"

namespace cc {

class DisableOnLowDevice : public Component {
public:
    int processorlimit = 2;
    int memorylimit = 512;  // MB

    void onCreate() override;
};

}  // namespace cc
