/*
 * Computes world poses for a tree of scene objects from each one's local position, rotation and
 * scale. The local values are the source: world setters convert into the parent's space and use
 * the local setters, which end in markDirty. That flags the transform and its descendants, and
 * updateWorld rebuilds the cached matrix and rotation at the next read, ancestors first. The tree
 * holds plain pointers in both directions, so parent_ and children_ have to change together, as in
 * setParent and the destructor.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <string>

#include "platform/engine/SceneObject.h"

namespace cc {

namespace {
// One counter shared by all transforms; it is raised before use, so the first transform gets stamp
// 1.
uint64_t g_stamp = 0;
}

uint64_t Transform::latestChangeStamp() { return g_stamp; }

Transform::Transform(SceneObject& owner) : Object(owner.name()), owner_(&owner) { stamp_ = ++g_stamp; }

// Children are orphaned, not destroyed, since these pointers own nothing. Both links are cut so
// that neither the parent's list nor a child's parent_ points at freed memory.
Transform::~Transform() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (Transform* c : children_) c->parent_ = nullptr;
}

void Transform::markDirty() {
    // The stamp advances even if the transform is already dirty, so a second move before any read
    // still shows in changeStamp.
    stamp_ = ++g_stamp;
    if (dirty_) return;  // descendants of a dirty transform are already dirty
    dirty_ = true;
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    Matrix4 local = Mat::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Updating the parent first keeps the rule markDirty relies on: a clean transform has
        // clean ancestors. With an unrotated parent at x = 10 and scale 2, a local x of 1 ends up
        // at 12.
        parent_->updateWorld();
        world_ = parent_->world_ * local;
        // Composed from quaternions rather than read out of the matrix, so scale does not disturb
        // it; normalizing keeps rounding error from building up down the chain.
        worldRotation_ = Quat::Normalize(parent_->worldRotation_ * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = Quat::Normalize(q);
    markDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    markDirty();
}

Vector3 Transform::localEulerAngles() const {
    // The reading becomes the hint for the next one, so this const getter changes state: which of
    // several equivalent angle triples comes back depends on earlier reads and sets.
    localEulerHint_ = Quat::EulerAnglesNear(localRotation_, localEulerHint_);
    return localEulerHint_;
}
void Transform::setLocalEulerAngles(const Vector3& d) {
    setLocalRotation(Quat::Euler(d));
    // Reseeds the hint from the requested angles wrapped into 0..360, so an x of -90 is looked for
    // near 270. This has to follow setLocalRotation because it reads the new localRotation_.
    localEulerHint_ = Quat::EulerAnglesNear(localRotation_, Vector3(Mathf::Repeat(d.x, 360), Mathf::Repeat(d.y, 360), Mathf::Repeat(d.z, 360)));
}

Vector3 Transform::position() const {
    updateWorld();
    return Vector3(world_[3]);
}
Quaternion Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}
Vector3 Transform::eulerAngles() const {
    eulerHint_ = Quat::EulerAnglesNear(rotation(), eulerHint_);
    return eulerHint_;
}
Vector3 Transform::lossyScale() const {
    updateWorld();
    // The matrix columns are the scaled axes, so their lengths are the scale: parent 2 and local 3
    // give 6 when unrotated.
    return {Vec::magnitude(Vector3(world_[0])), Vec::magnitude(Vector3(world_[1])), Vec::magnitude(Vector3(world_[2]))};
}

void Transform::setPosition(const Vector3& p) {
    if (parent_) setLocalPosition(parent_->inverseTransformPoint(p));
    else setLocalPosition(p);
}
void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    if (parent_) setLocalRotation(Quat::Inverse(parent_->rotation()) * q);
    else setLocalRotation(q);
}
void Transform::setEulerAngles(const Vector3& d) {
    setRotation(Quat::Euler(d));
    eulerHint_ = Quat::EulerAnglesNear(rotation(), Vector3(Mathf::Repeat(d.x, 360), Mathf::Repeat(d.y, 360), Mathf::Repeat(d.z, 360)));
}
void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::setForward(const Vector3& f) { setRotation(Quat::LookRotation(f, Vector3(0, 1, 0))); }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world pose is taken before parent_ changes, because these getters work through the
    // current parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    dirty_ = false;  // force the propagation below to reach every descendant
    markDirty();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // Divides out the new parent's scale per axis: world scale 2 under a parent of 4 becomes
        // local 0.5. A parent axis of 0 leaves the world value as it is.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Active state is inherited, so it is refreshed for the new parent; a root counts as having an
    // active one.
    owner_->refreshActive(parent_ ? parent_->owner_->activeInHierarchy() : true);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first living match at each level wins and there is no going back: with two children
        // named A, "A/B" fails if only the second has a B.
        for (Transform* c : cur->children_)
            if (c->owner_->isAlive() && c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path leaves cur at this and gives nullptr, while a trailing slash as in "A/" still
    // gives A.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index refers to the list without this transform: moving A
    // to 2 in A, B, C gives B, C, A. Any larger index also means last.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::setAsLastSibling() {
    if (parent_) setSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detachChildren() {
    // Walks a copy because setParent removes each child from children_.
    auto copy = children_;
    for (Transform* c : copy) c->setParent(nullptr, true);
}

void Transform::translate(const Vector3& d, Space space) {
    // A Self move is turned by the rotation but not scaled, so its length stays in world units.
    setPosition(position() + (space == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(const Vector3& e, Space space) {
    Quaternion q = Quat::Euler(e);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quat::AngleAxis(degrees, axis));
    else setRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    // Swings the offset from the point, then turns the object by the same amount: from (1, 0, 0),
    // 180 degrees about Y around the origin leads to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (Vec::sqrMagnitude(d) < 1e-12f) return;
    setRotation(Quat::LookRotation(d, worldUp));
}
void Transform::lookAt(const Transform& target, const Vector3& worldUp) { lookAt(target.position(), worldUp); }

Vector3 Transform::transformPoint(const Vector3& p) const {
    updateWorld();
    return Mat::transformPoint(world_, p);
}
Vector3 Transform::inverseTransformPoint(const Vector3& p) const {
    updateWorld();
    return Mat::transformPoint(glm::inverse(world_), p);
}
Vector3 Transform::transformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::inverseTransformDirection(const Vector3& d) const { return Quat::Inverse(rotation()) * d; }
Vector3 Transform::transformVector(const Vector3& v) const {
    updateWorld();
    return Mat::transformVector(world_, v);
}
Vector3 Transform::inverseTransformVector(const Vector3& v) const {
    updateWorld();
    return Mat::transformVector(glm::inverse(world_), v);
}
const Matrix4& Transform::localToWorldMatrix() const {
    updateWorld();
    return world_;
}
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::copyPoseFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    // The hints go along so that Euler readings continue from the same angles as the source's.
    eulerHint_ = o.eulerHint_;
    localEulerHint_ = o.localEulerHint_;
    markDirty();
}

}  // namespace cc
