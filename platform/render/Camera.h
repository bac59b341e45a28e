#pragma once
// A perspective camera: field of view (vertical, degrees), clip planes, viewport rect, clear
// mode and culling mask. Cameras draw in depth order, lower first.
#include "platform/core/Geometry.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Layers.h"

namespace cc {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = LayerMask::Everything;
    Rect rect{0, 0, 1, 1};  // normalised viewport, origin bottom-left

    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled ones, in depth order

    float aspect() const;  // of its viewport on the current screen
    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;  // looks along the transform's +Z
    // Screen points are pixels with the origin bottom-left; z is the distance along the view.
    Vector3 worldToScreenPoint(const Vector3& p) const;
    Vector3 worldToViewportPoint(const Vector3& p) const;
    Ray screenPointToRay(const Vector2& screenPoint) const;
    Vector3 screenToWorldPoint(const Vector3& screenPoint) const;
};

}  // namespace cc
