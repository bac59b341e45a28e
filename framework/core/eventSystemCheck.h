#pragma once
// Makes sure a scene's touch input works: a moment after it is first enabled, if the scene has
// no current event system, it activates the one it was given.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class SceneObject;

class eventSystemCheck : public Component {
public:
    Ref<SceneObject> myEventSystem;

    void onEnable() override;

private:
    Routine check();
    bool enabledOnce_ = false;
};

}  // namespace cc
