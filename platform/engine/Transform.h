#pragma once
// Position, rotation and scale of a scene object, its parent and its ordered children.
// World poses are cached and recomputed lazily when this transform or an ancestor changes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace cc {

class SceneObject;

enum class Space { Self, World };

class Transform : public Object {
public:
    explicit Transform(SceneObject& owner);
    ~Transform() override;
    Transform(const Transform&) = delete;

    SceneObject& sceneObject() const { return *owner_; }

    // Local pose (relative to the parent).
    const Vector3& localPosition() const { return localPosition_; }
    const Quaternion& localRotation() const { return localRotation_; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalPosition(const Vector3& p);
    void setLocalRotation(const Quaternion& q);
    void setLocalScale(const Vector3& s);
    // Euler readings are 0..360 per axis and stay continuous from one read to the next
    // (a pitch through 90 degrees keeps winding instead of folding back).
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& degrees);

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const;
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& q);
    void setEulerAngles(const Vector3& degrees);
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void setForward(const Vector3& f);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by name, or a path of names "A/B/C" walked down the children in order.
    // Inactive children are found too.
    Transform* find(std::string_view nameOrPath) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const Transform& ancestor) const;
    void detachChildren();

    // Motion.
    void translate(const Vector3& delta, Space space = Space::Self);
    void rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void lookAt(const Vector3& target, const Vector3& worldUp = Vector3(0, 1, 0));
    void lookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0));

    // Conversions between local and world space.
    Vector3 transformPoint(const Vector3& p) const;
    Vector3 inverseTransformPoint(const Vector3& p) const;
    Vector3 transformDirection(const Vector3& d) const;  // rotation only
    Vector3 inverseTransformDirection(const Vector3& d) const;
    Vector3 transformVector(const Vector3& v) const;  // rotation and scale
    Vector3 inverseTransformVector(const Vector3& v) const;
    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;

    // Changes whenever the world pose may have changed since it was last computed; physics
    // uses it to sync colliders moved by code.
    uint64_t changeStamp() const { return stamp_; }
    // The newest change stamp handed out to any transform: unchanged means nothing moved.
    static uint64_t latestChangeStamp();

private:
    friend class SceneObject;
    friend class SceneGraph;
    void markDirty();
    void updateWorld() const;
    void copyPoseFrom(const Transform& other);

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.0f};
    mutable Matrix4 world_{1.0f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable bool dirty_ = true;
    mutable Vector3 eulerHint_{0.0f};
    mutable Vector3 localEulerHint_{0.0f};
    uint64_t stamp_ = 0;
};

}  // namespace cc
