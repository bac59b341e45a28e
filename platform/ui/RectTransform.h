#pragma once
// Layout of a user-interface element inside its parent's rectangle: anchors (fractions of the
// parent rect), pivot (fraction of its own rect), anchored position (pivot relative to the
// anchor reference point) and size delta (size beyond the anchors' span). Canvas units, y up,
// origin at the bottom-left; the object's Transform parenting is the hierarchy, its local
// scale and Z rotation act about the pivot.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/Affine2D.h"

namespace cc::ui {

class Canvas;

// The nine points of a parent an element can be pinned to. A pinned element's matching point
// (its pivot) sits at its anchored position from that point of the parent, so an element
// pinned to a corner with an inward offset stays at that corner on any screen shape.
enum class Pin { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// The pin as a fraction of a rect (x right, y up).
Vector2 pinPoint(Pin pin);

// Where an element sits: its own rect (pivot at the origin) and the map to screen pixels
// (y up, origin bottom-left, the space touches use).
struct ElementLayout {
    Rect rect;
    Affine2D toScreen;
    Canvas* canvas = nullptr;

    // Axis-aligned bounds of the rect's corners in screen pixels (y up).
    Rect screenBounds() const;
    // The same with y counted down from the top of the screen, as screenshots, the draw list
    // and the UI dump count it.
    Rect screenBoundsFromTop() const;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Own rect in local units (pivot at the origin).
    Rect rect() const { return layout().rect; }
    ElementLayout layout() const;
    // Pivot position in screen pixels (y up); setting it moves the anchored position.
    Vector2 screenPosition() const;
    void setScreenPosition(Vector2 screenPoint);
    // Corners in screen pixels (y up): bottom-left, top-left, top-right, bottom-right.
    void getWorldCorners(Vector2 out[4]) const;
    Rect screenBounds() const { return layout().screenBounds(); }
    Rect screenBoundsFromTop() const { return layout().screenBoundsFromTop(); }
    bool containsScreenPoint(Vector2 screenPoint) const;
    // A screen point (pixels, y up) in this element's own units (pivot at the origin); false
    // when the element is collapsed.
    bool screenPointToLocal(Vector2 screenPoint, Vector2& local) const;

    void setSizeWithCurrentAnchors(bool horizontal, float size);
    // Anchors at both corners of the parent, no offsets.
    void stretchToParent();
    // Anchors and pivot at that point of the parent; the anchored position is kept.
    void pin(Pin p);

    // Layout of a child inside a parent rect/transform (also used for objects without a
    // RectTransform, which fill their parent).
    static ElementLayout child(const ElementLayout& parent, const RectTransform* rt, const Transform& t);
};

// The element's RectTransform, or null.
RectTransform* rectTransformOf(const SceneObject& obj);
// A new user-interface object with a RectTransform under `parent` (null: a root).
SceneObject* createElement(const std::string& name, SceneObject* parent, Vector2 anchoredPosition = {0, 0},
                           Vector2 size = {100, 100});

}  // namespace cc::ui
