#pragma once
// Automatic placement of an element's active children: in a column, in a row, or in a grid of
// equal cells, with padding, spacing and alignment. A ContentSizeFitter on the same element
// sizes it to what its children need (a scroll list's content). Layout runs each frame before
// the canvases are drawn or hit, innermost groups first.
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/TextLayout.h"

namespace cc::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children; returns the size they need including padding.
    virtual Vector2 apply() = 0;
    // The size the children needed at the last apply.
    Vector2 preferredSize() const { return preferred_; }

    void onEnable() override;
    void onDisable() override;

protected:
    // Puts a child's rect with its top-left corner at `topLeft` (from the group's top-left,
    // y down) and the given size.
    static void place(RectTransform& child, Vector2 topLeft, Vector2 size);
    // Offset that aligns content of `used` size inside `avail` along one axis (0 x, 1 y).
    float alignOffset(int axis, float avail, float used) const;
    Vector2 preferred_{0, 0};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Children take the group's inner width (column) or height (row).
    bool childControlCrossSize = false;

    Vector2 apply() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    Vector2 apply() override;
};

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace cc::ui
