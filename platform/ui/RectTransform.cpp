/*
 * Resolves anchors, pivot, offsets, scale and rotation into a rect and a map to screen pixels. A
 * query climbs the parents to a root canvas or the bare screen, then applies the child step once
 * per level on the way back down. Nothing is cached, so a changed field shows in the next query,
 * and each query costs in proportion to the depth. Hit tests and conversions from the screen run
 * the resulting map backwards, which fails for a collapsed element.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/Screen.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace cc::ui {

namespace {
float zDegrees(const Quaternion& q) {
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0.0f;  // the usual case: not rotated
    // Z rotation of a rotation about Z; other axes are ignored in screen space.
    const Vector3 e = Quat::EulerAngles(q);
    return e.z;
}
}  // namespace

// Without a RectTransform the defaults make the object fill its parent. For a parent rect (-200,
// -100, 400, 200), anchors and pivot {0, 1}, position {10, -10} and delta {100, 50}, the pivot
// lands at {-190, 90} in the parent and the own rect is (0, -50, 100, 50).
ElementLayout RectTransform::child(const ElementLayout& parent, const RectTransform* rt, const Transform& t) {
    ElementLayout out;
    out.canvas = parent.canvas;
    const Rect& p = parent.rect;
    Vector2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, pos{0, 0}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        pos = rt->anchoredPosition;
        delta = rt->sizeDelta;
    }
    const Vector2 pMin{p.x, p.y}, pSize{p.width, p.height};
    const Vector2 lo = pMin + aMin * pSize, hi = pMin + aMax * pSize;
    const Vector2 size = (hi - lo) + delta;
    const Vector2 pivotPos = lo + (hi - lo) * pivot + pos;
    out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    const Vector3 s = t.localScale();
    // Points are scaled first, then rotated, then moved to the pivot's place. The rect has its
    // pivot at the origin, so scale and rotation leave the pivot where it is; another order would
    // move it or skew the element.
    Affine2D local = Affine2D::translation(pivotPos);
    const float z = zDegrees(t.localRotation());
    if (z != 0.0f) local = local * Affine2D::rotation(z);
    if (s.x != 1.0f || s.y != 1.0f) local = local * Affine2D::scale({s.x, s.y});
    out.toScreen = parent.toScreen * local;
    return out;
}

namespace {
// The layout of any object of a canvas hierarchy, the way the canvas walk computes it: a root
// canvas covers the screen, an object without a RectTransform fills its parent.
ElementLayout layoutOf(const Transform& t) {
    const SceneObject& obj = t.sceneObject();
    // A nested canvas that is not a root falls through and is laid out like an ordinary element.
    if (auto* canvas = obj.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) return canvas->rootLayout();
    const ElementLayout parent = t.parent() ? layoutOf(*t.parent()) : Canvas::screenLayout();
    return RectTransform::child(parent, obj.getComponent<RectTransform>(), t);
}
}  // namespace

ElementLayout RectTransform::layout() const { return layoutOf(transform()); }

Vector2 RectTransform::screenPosition() const { return layout().toScreen.apply({0, 0}); }

void RectTransform::setScreenPosition(Vector2 screenPoint) {
    const ElementLayout now = layout();
    // Work in the parent's space: the pivot's screen position changes linearly with the
    // anchored position.
    Affine2D inv;
    // A zero scale on the element or an ancestor leaves no inverse, and the position then stays
    // unchanged.
    if (!now.toScreen.invert(inv)) return;
    // The pivot is the local origin, so the converted point is itself the offset still to travel.
    // Applying the element's own scale and then rotation turns it into parent units: 10 own units
    // at scale 2 are 20 in the parent.
    const Vector2 localDelta = inv.apply(screenPoint);  // in own units
    const Transform& t = transform();
    const Vector3 s = t.localScale();
    Vector2 d{localDelta.x * s.x, localDelta.y * s.y};
    const float z = zDegrees(t.localRotation());
    if (z != 0.0f) d = Affine2D::rotation(z).apply(d);
    anchoredPosition += d;
}

// Rotation can make any corner the outermost, so all four are compared.
Rect ElementLayout::screenBounds() const {
    const Vector2 c[4] = {toScreen.apply({rect.xMin(), rect.yMin()}), toScreen.apply({rect.xMin(), rect.yMax()}),
                          toScreen.apply({rect.xMax(), rect.yMax()}), toScreen.apply({rect.xMax(), rect.yMin()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect ElementLayout::screenBoundsFromTop() const {
    const Rect b = screenBounds();
    // The top edge becomes the new y: on a screen 600 high, bounds from y 100 to 150 start at 450
    // from the top.
    return Rect(b.x, static_cast<float>(Screen::height()) - b.yMax(), b.width, b.height);
}

void RectTransform::getWorldCorners(Vector2 out[4]) const {
    const ElementLayout l = layout();
    const Rect& r = l.rect;
    out[0] = l.toScreen.apply({r.xMin(), r.yMin()});
    out[1] = l.toScreen.apply({r.xMin(), r.yMax()});
    out[2] = l.toScreen.apply({r.xMax(), r.yMax()});
    out[3] = l.toScreen.apply({r.xMax(), r.yMin()});
}

bool RectTransform::screenPointToLocal(Vector2 p, Vector2& local) const {
    Affine2D inv;
    if (!layout().toScreen.invert(inv)) return false;
    local = inv.apply(p);
    return true;
}

// Tests in the element's own units, so a rotated element is hit by its real shape and not by its
// screen bounds. Points on the edges count as inside.
bool RectTransform::containsScreenPoint(Vector2 p) const {
    const ElementLayout l = layout();
    Affine2D inv;
    if (!l.toScreen.invert(inv)) return false;
    const Vector2 q = inv.apply(p);
    const Rect& r = l.rect;
    return q.x >= r.xMin() && q.x <= r.xMax() && q.y >= r.yMin() && q.y <= r.yMax();
}

void RectTransform::setSizeWithCurrentAnchors(bool horizontal, float size) {
    // The parent's span between the anchors stays; the delta makes up the rest.
    const Transform* parent = transform().parent();
    const Rect pr = parent ? layoutOf(*parent).rect : Canvas::screenLayout().rect;
    // Stretched anchors in a parent 400 wide have a span of 400, so a size of 300 gives a delta of
    // -100. When both anchors coincide the span is 0 and the delta is the size itself.
    const float span = horizontal ? (anchorMax.x - anchorMin.x) * pr.width : (anchorMax.y - anchorMin.y) * pr.height;
    (horizontal ? sizeDelta.x : sizeDelta.y) = size - span;
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// Relies on Pin listing its points row by row from the top left: Right is 5, so column 2 and row 1
// give {1, 0.5}.
Vector2 pinPoint(Pin pin) {
    const int i = static_cast<int>(pin);
    return Vector2(static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f);
}

// The anchors now coincide, so sizeDelta alone is the size; an element stretched with a zero delta
// shrinks to nothing until it is given one.
void RectTransform::pin(Pin p) {
    anchorMin = anchorMax = pivot = pinPoint(p);
}

RectTransform* rectTransformOf(const SceneObject& obj) { return obj.getComponent<RectTransform>(); }

// Anchors and pivot keep their centre defaults, so the position counts from the parent's centre to
// the element's.
SceneObject* createElement(const std::string& name, SceneObject* parent, Vector2 anchoredPosition, Vector2 size) {
    SceneObject* o = SceneObject::create(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchoredPosition = anchoredPosition;
    rt->sizeDelta = size;
    return o;
}

}  // namespace cc::ui
