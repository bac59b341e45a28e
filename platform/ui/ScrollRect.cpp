/*
 * Moves the content by writing its anchoredPosition, from pointer drags, from the late update and
 * from held scrollbars. All of these go through setContentPosition, which keeps locked axes still
 * and reports changes. A drag places the content directly while the late update measures its speed
 * into velocity; after release the late update spends that velocity on gliding or springing back.
 * Edges are judged by bounds and offset in the view's local units.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace cc::ui {

namespace {
// Moves current towards target like a damped spring and carries the speed between calls in
// velocity. The factor e approximates exp(-x), which keeps long frames stable. From 0 to 10 at
// rest with smoothTime 0.1 and dt 0.02, x is 0.4 and e about 0.67, so the result is about 0.62 and
// velocity about 54.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass the target stops on it with no speed left, so the content doesn't
    // swing over to the other side.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}
// Rubber band: the further past the edge, the less the content follows the finger.
float rubber(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result grows ever more slowly and stays below viewSize. 100 units past the edge of a 500
    // unit view give about 50.
    return (1.0f - 1.0f / ((std::fabs(overStretch) * 0.55f / viewSize) + 1.0f)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::view() const {
    if (auto* v = viewport.get()) return v;
    return sceneObject().getComponent<RectTransform>();
}

bool ScrollRect::localPoint(Vector2 screen, Vector2& out) const {
    const RectTransform* v = view();
    if (!v) return false;
    Affine2D inv;
    if (!v->layout().toScreen.invert(inv)) return false;
    out = inv.apply(screen);
    return true;
}

// Returns false when a rect is missing or the view's transform can't be inverted; callers must not
// use the outputs then. The content's box is taken around all four transformed corners, so a
// rotated or scaled content is still measured by its full extent.
bool ScrollRect::bounds(Rect& cb, Rect& vb) const {
    const RectTransform* v = view();
    const RectTransform* c = content.get();
    if (!v || !c) return false;
    const ElementLayout vl = v->layout();
    Affine2D inv;
    if (!vl.toScreen.invert(inv)) return false;
    vb = vl.rect;
    Vector2 corners[4];
    c->getWorldCorners(corners);
    Vector2 mn{std::numeric_limits<float>::max()}, mx{std::numeric_limits<float>::lowest()};
    for (const Vector2& w : corners) {
        const Vector2 q = inv.apply(w);
        mn = glm::min(mn, q);
        mx = glm::max(mx, q);
    }
    cb = Rect(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y);
    return true;
}

Vector2 ScrollRect::offset(Vector2 d) const {
    Rect cb, vb;
    if (!bounds(cb, vb) || movementType == MovementType::Unrestricted) return Vector2(0);
    Vector2 off{0, 0};
    const float cMin[2] = {cb.xMin() + d.x, cb.yMin() + d.y}, cMax[2] = {cb.xMax() + d.x, cb.yMax() + d.y};
    const float vMin[2] = {vb.xMin(), vb.yMin()}, vMax[2] = {vb.xMax(), vb.yMax()};
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        const float cSize = cMax[a] - cMin[a], vSize = vMax[a] - vMin[a];
        if (cSize <= vSize) {
            // Smaller content rests at the left / top edge.
            off[a] = a == 0 ? vMin[a] - cMin[a] : vMax[a] - cMax[a];
        } else if (cMin[a] > vMin[a]) {
            off[a] = vMin[a] - cMin[a];
        } else if (cMax[a] < vMax[a]) {
            off[a] = vMax[a] - cMax[a];
        }
    }
    return off;
}

void ScrollRect::setContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    // Listeners are called only on a real change, and after the new position is stored, so they
    // read the current state.
    if (p != c->anchoredPosition) {
        c->anchoredPosition = p;
        onValueChanged.invoke(normalizedPosition());
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect cb, vb;
    if (!bounds(cb, vb)) return Vector2(0);
    Vector2 n{0, 0};
    const float free[2] = {cb.width - vb.width, cb.height - vb.height};
    const float shown[2] = {vb.xMin() - cb.xMin(), vb.yMin() - cb.yMin()};
    // Content that fits its view has no travel to divide by and reports its resting place, left
    // (0) or top (1). Otherwise, with 300 units of content in a 100 unit view, a view starting 50
    // above the content's bottom gives 50 / 200 = 0.25.
    for (int a = 0; a < 2; ++a) n[a] = free[a] > 0 ? shown[a] / free[a] : (a == 0 ? 0.0f : 1.0f);
    return n;
}

void ScrollRect::setNormalizedPosition(Vector2 n) {
    Rect cb, vb;
    RectTransform* c = content.get();
    if (!bounds(cb, vb) || !c) return;
    Vector2 p = c->anchoredPosition;
    const float free[2] = {cb.width - vb.width, cb.height - vb.height};
    const float cMin[2] = {cb.xMin(), cb.yMin()}, vMin[2] = {vb.xMin(), vb.yMin()};
    for (int a = 0; a < 2; ++a) {
        if (free[a] <= 0) continue;
        // The inverse of normalizedPosition: n = 0.25 with 200 units of travel puts the content's
        // low edge 50 below the view's. The difference from the present edge is then added to the
        // anchored position.
        const float wantMin = vMin[a] - Mathf::Clamp01(n[a]) * free[a];
        p[a] += wantMin - cMin[a];
    }
    setContentPosition(p);
}

bool ScrollRect::handlesPointer(EventTriggerType type) const {
    return type == EventTriggerType::InitializePotentialDrag || type == EventTriggerType::BeginDrag ||
           type == EventTriggerType::Drag || type == EventTriggerType::EndDrag;
}

void ScrollRect::onPointerEvent(EventTriggerType type, PointerEventData& data) {
    RectTransform* c = content.get();
    if (!c || !isActiveAndEnabled()) return;
    switch (type) {
        case EventTriggerType::InitializePotentialDrag: velocity = Vector2(0); break;
        case EventTriggerType::BeginDrag:
            // Measured from where the press began, so the distance the finger covered before the
            // drag was recognised is not lost.
            if (!localPoint(data.pressPosition, pointerStart_)) return;
            contentStart_ = c->anchoredPosition;
            dragging_ = true;
            break;
        case EventTriggerType::Drag: {
            Vector2 local;
            if (!dragging_ || !localPoint(data.position, local)) return;
            // Computed from the start of the drag and not from the last frame, so rubber band
            // corrections don't pile up from event to event.
            Vector2 pos = contentStart_ + (local - pointerStart_);
            const Vector2 off = offset(pos - c->anchoredPosition);
            if (movementType == MovementType::Elastic) {
                Rect cb, vb;
                if (bounds(cb, vb)) {
                    // Puts the content at the edge and then back out by the damped distance. In a
                    // 500 unit view, off.x = -100 turns an overshoot of 100 into about 50.
                    if (off.x != 0) pos.x -= rubber(off.x, vb.width) - off.x;
                    if (off.y != 0) pos.y -= rubber(off.y, vb.height) - off.y;
                }
            } else if (movementType == MovementType::Clamped) {
                pos += off;
            }
            setContentPosition(pos);
            break;
        }
        case EventTriggerType::EndDrag: dragging_ = false; break;
        default: break;
    }
}

void ScrollRect::onLateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    const Vector2 off = offset(Vector2(0));
    Vector2 pos = c->anchoredPosition;
    // While a drag is on, the pointer alone places the content, so spring and glide wait for its
    // end.
    if (!dragging_ && dt > 0 && (off != Vector2(0) || velocity != Vector2(0))) {
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && off[a] != 0) {
                float v = velocity[a];
                pos[a] = smoothDamp(pos[a], pos[a] + off[a], v, elasticity, dt);
                velocity[a] = std::fabs(v) < 1.0f ? 0.0f : v;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of the frame rate: at
                // 0.135, a speed of 1000 falls to about 367 after half a second, in one frame or
                // in many.
                velocity[a] *= std::pow(decelerationRate, dt);
                // Decay alone would never reach zero, so speeds under one unit per second end the
                // glide.
                if (std::fabs(velocity[a]) < 1.0f) velocity[a] = 0;
                pos[a] += velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // offset measures the content where it now is, so the move has to be applied before
            // the correction can be found.
            setContentPosition(pos);
            pos += offset(Vector2(0));
        }
        setContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0 && havePrev_) {
        const Vector2 v = (c->anchoredPosition - prevPosition_) / dt;
        // Blends in a tenfold dt share of the newest speed, 0.2 at dt = 0.02, so one jerky frame
        // doesn't decide the glide after release.
        velocity = glm::mix(velocity, v, std::min(1.0f, dt * 10.0f));
    }
    // Recorded with or without a drag, so the first speed sample of a drag doesn't span the time
    // since the previous one.
    prevPosition_ = c->anchoredPosition;
    havePrev_ = true;
    syncScrollbars();
}

void ScrollRect::syncScrollbars() {
    Rect cb, vb;
    if (!bounds(cb, vb)) return;
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    const float share[2] = {cb.width > 0 ? vb.width / cb.width : 1.0f, cb.height > 0 ? vb.height / cb.height : 1.0f};
    Vector2 n = normalizedPosition();
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = bars[a];
        if (!bar) continue;
        if (bar->isDragging() || bar->isPressed()) {
            // The bar leads while the user holds it.
            n[a] = bar->value();
            // Leftover speed would pull the content away from the held bar.
            velocity[a] = 0;
            setNormalizedPosition(n);
        } else {
            bar->setSize(Mathf::Clamp01(share[a]));
            // Set silently, so a bar that merely follows the content doesn't fire its own
            // onValueChanged.
            bar->setValueWithoutNotify(n[a]);
        }
    }
}

}  // namespace cc::ui
