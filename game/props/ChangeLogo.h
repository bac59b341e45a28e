#pragma once
// A first logo that gives way to a second: `PreLogo` is hidden `ShowtimePreLogo` seconds after
// the start and `PostLogo` (when set) shown.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace cc::game {

class ChangeLogo : public Component {
public:
    Ref<SceneObject> PreLogo;
    Ref<SceneObject> PostLogo;
    float ShowtimePreLogo = 2.0f;
    void onStart() override;

private:
    Routine swap();
};

}  // namespace cc::game
