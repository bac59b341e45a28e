#pragma once
// Removes its object when a Fade on it reports "FadeCompleted".
#include "platform/engine/Component.h"

namespace cc::game {

class DestroyOnFadeCompletion : public Component {
public:
    DestroyOnFadeCompletion() { on("FadeCompleted", &DestroyOnFadeCompletion::FadeCompleted); }
    void FadeCompleted() { destroy(&sceneObject()); }
};

}  // namespace cc::game
