#pragma once
// Shows its object only where it belongs, at its start: with `deactivateWithStoredInput` unless
// the stored input is "keyboard" (the on-screen pedals and wheel), with `AndroidOnly` only on
// Android, with `WindowsOnly` only on the Windows phone and store players.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::game {

class DeactivateActivatePF : public Component {
public:
    bool deactivateWithStoredInput = false;
    bool AndroidOnly = false;
    bool WindowsOnly = false;
    void onStart() override;
};

}  // namespace cc::game
