#pragma once
// Put on a panel: while the panel is shown, the named objects (found active when it opens) are
// hidden, and given back when it closes. For what the immediate-mode GUI draws over the
// canvases (the app spot, the social-network icon), which a panel's veil cannot cover.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::content {

class HideWhileShown : public Component {
public:
    std::vector<std::string> names;

    void onEnable() override;
    void onDisable() override;

private:
    std::vector<Ref<SceneObject>> hidden_;
};

}  // namespace cc::content
