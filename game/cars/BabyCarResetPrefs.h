#pragma once
// Clears the stored steering mark at start (kept for older builds; nothing reads it).
#include "platform/engine/Component.h"

namespace cc::game {

class BabyCarResetPrefs : public Component {
public:
    void onStart() override;
};

}  // namespace cc::game
