#pragma once
// Until the quit menu exists: the Back key leaves the app the framework's way, by loading the
// quit scene (the first scene), where the post-ad shows and closing it ends the app.
#include "platform/engine/Component.h"

namespace cc {

class QuitSceneOnBack : public Component {
public:
    int quitScene = 0;

    void onUpdate() override;

private:
    bool leaving_ = false;  // a second press while the scene changes loads nothing more
};

}  // namespace cc
