#pragma once
// A soft dark disc on the ground under its object: the cheap shadow scenes show where the sun
// casts no shadow map (its shadows are none, or the quality level has shadows off). It keeps a
// flat child quad at `groundHeight` (world Y) below the object, sized `size`, and shows it only
// while no shadow map is drawn unless `alwaysShow` is set. A scene that knows its ground can
// hand over `groundAt`: the disc then lies on the ground found under the object and fades as
// the object rises above it.
#include <functional>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc {

class MeshRenderer;

class BlobShadow : public Component {
public:
    BlobShadow() = default;
    // A copy makes its own disc when it starts.
    BlobShadow(const BlobShadow& o)
        : Component(o),
          size(o.size),
          groundHeight(o.groundHeight),
          opacity(o.opacity),
          alwaysShow(o.alwaysShow),
          groundAt(o.groundAt),
          fadeHeight(o.fadeHeight) {}

    float size = 2.5f;
    float groundHeight = 0.0f;
    float opacity = 0.55f;
    bool alwaysShow = false;
    // World Y of the ground under a point, or nothing (no ground within reach: no disc).
    std::function<std::optional<float>(const Vector3&)> groundAt;
    // Height above the ground at which the disc has faded out (0: it never fades).
    float fadeHeight = 0.0f;

    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    // Whether the disc is drawn this frame.
    bool showing() const;

private:
    Ref<SceneObject> disc_;
    Ref<MeshRenderer> renderer_;
};

}  // namespace cc
