#pragma once
// Sends the player to the app's page in the system settings, to grant a permission refused for
// good, and hides the permission explanation screen.
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class SceneObject;

class permissionTools : public Component {
public:
    Ref<SceneObject> PermissionCanvas;

    void goToSettings();
};

}  // namespace cc
