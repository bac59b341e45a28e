/*
 * Derives view and projection matrices from the camera's fields and transform, and uses them to
 * convert points between world, viewport and screen. Nothing is cached, so a changed field or pose
 * counts from the next call. World points reach the screen by way of the viewport; the way back
 * inverts the combined matrix to form a ray.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

namespace cc {

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : SceneObject::findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : SceneObject::findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->compareTag("MainCamera")) return c;
        // Only a fallback: a tagged camera may still come later in the list.
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    float w = static_cast<float>(Screen::width()) * rect.width;
    float h = static_cast<float>(Screen::height()) * rect.height;
    return h > 0 ? w / h : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
    float n = std::max(1e-4f, nearClipPlane);
    // Keeps far beyond near, as the projection divides by their difference: near 0.3 with far 0.1
    // gives far 0.3003.
    float f = std::max(n * 1.001f, farClipPlane);
    return glm::perspective(std::clamp(fieldOfView, 0.1f, 179.0f) * Mathf::Deg2Rad, aspect(), n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // View space looks down -Z (the GL convention), so the camera's +Z is flipped.
    Matrix4 pose = Mat::TRS(transform().position(), transform().rotation(), Vector3(1.0f));
    // The flip also reverses triangle winding, which is why GlRenderer's scene pass treats
    // clockwise faces as front.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * Mat::inverse(pose);
}

Vector3 Camera::worldToViewportPoint(const Vector3& p) const {
    Vector4 view = worldToCameraMatrix() * Vector4(p, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // Avoids dividing by zero in the camera's plane. Points behind the camera keep a negative w
    // and come out mirrored, so check that z is positive before using x and y.
    float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& p) const {
    Vector3 v = worldToViewportPoint(p);
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    return {(rect.x + v.x * rect.width) * sw, (rect.y + v.y * rect.height) * sh, v.z};
}

Vector3 Camera::screenToWorldPoint(const Vector3& s) const {
    Ray r = screenPointToRay(Vector2(s.x, s.y));
    // z is the distance from the camera along the view axis, not along the ray.
    float along = glm::dot(r.direction, transform().forward());
    // Measured from the camera, not from r's origin on the near plane. With along = 0.5, a depth
    // of 10 needs 20 units of ray.
    return transform().position() + r.direction * (along > 1e-6f ? s.z / along : s.z);
}

Ray Camera::screenPointToRay(const Vector2& s) const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    // Undoes worldToScreenPoint: on an 800 pixel screen with rect.x = 0.5 and width 0.5, pixel 600
    // gives 0.5.
    float vx = (s.x / sw - rect.x) / std::max(1e-6f, rect.width);
    float vy = (s.y / sh - rect.y) / std::max(1e-6f, rect.height);
    Matrix4 inv = Mat::inverse(projectionMatrix() * worldToCameraMatrix());
    Vector4 nearP = inv * Vector4(vx * 2 - 1, vy * 2 - 1, -1, 1);
    Vector4 farP = inv * Vector4(vx * 2 - 1, vy * 2 - 1, 1, 1);
    // The inverse projection leaves w other than 1, so both points need this divide before they
    // are world positions.
    Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
    return {a, Vec::normalized(b - a)};
}

}  // namespace cc
