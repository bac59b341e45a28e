/*
 * Turns the current sizes of a group's children into fixed positions inside its padding. Both
 * apply methods collect the children, work out the space they take together, find the alignment
 * offset of that block and then hand each child to the shared place helper. What they return and
 * keep in preferred_ is the space needed, which may exceed the group's own box. Enabling and
 * disabling only register and unregister the group with the UiSystem.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cc::ui {

namespace {
// Keeps child order. Inactive children and those without a RectTransform are left out, so they
// take neither space nor spacing.
std::vector<RectTransform*> laidOutChildren(const Transform& t) {
    std::vector<RectTransform*> out;
    for (const Transform* c : t.children()) {
        if (!c->sceneObject().activeSelf()) continue;
        if (auto* rt = rectTransformOf(c->sceneObject())) out.push_back(rt);
    }
    return out;
}
Vector2 sizeOf(const RectTransform& rt) {
    const Rect r = rt.rect();
    return {r.width, r.height};
}
}  // namespace

void LayoutGroup::onEnable() { UiSystem::get().addLayoutGroup(this); }
void LayoutGroup::onDisable() { UiSystem::get().removeLayoutGroup(this); }

// Overwrites the child's anchors but respects its pivot. With pivot {0.5, 0.5}, size {100, 40} and
// topLeft {10, 20} the anchored position becomes {60, -40}.
void LayoutGroup::place(RectTransform& child, Vector2 topLeft, Vector2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + child.pivot.x * size.x, -topLeft.y - (1.0f - child.pivot.y) * size.y};
}

float LayoutGroup::alignOffset(int axis, float avail, float used) const {
    const int a = static_cast<int>(childAlignment);
    const int k = axis == 0 ? a % 3 : a / 3;  // 0 start, 1 middle, 2 end
    // Content larger than the space gets offset 0, so it overflows past the end and not before the
    // start. With 300 available and 200 used, the middle gives 50 and the end 100.
    return std::max(0.0f, avail - used) * 0.5f * static_cast<float>(k);
}

Vector2 HorizontalOrVerticalLayoutGroup::apply() {
    const RectTransform* self = sceneObject().getComponent<RectTransform>();
    if (!self) return preferred_ = {0, 0};
    const Vector2 box = sizeOf(*self);
    const Vector2 inner{box.x - padding.left - padding.right, box.y - padding.top - padding.bottom};
    const auto kids = laidOutChildren(transform());
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    float total = 0, widest = 0;
    std::vector<Vector2> sizes;
    for (RectTransform* k : kids) {
        Vector2 s = sizeOf(*k);
        // Done before widest is taken, so the cross size reported is then the group's present one.
        if (childControlCrossSize) s[cross] = inner[cross];
        sizes.push_back(s);
        total += s[main];
        widest = std::max(widest, s[cross]);
    }
    if (!kids.empty()) total += spacing * static_cast<float>(kids.size() - 1);
    float at = alignOffset(main, inner[main], total);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 topLeft{padding.left, padding.top};
        topLeft[main] += at;
        topLeft[cross] += alignOffset(cross, inner[cross], sizes[i][cross]);
        place(*kids[i], topLeft, sizes[i]);
        at += sizes[i][main] + spacing;
    }
    Vector2 need{padding.left + padding.right, padding.top + padding.bottom};
    need[main] += total;
    need[cross] += widest;
    return preferred_ = need;
}

Vector2 GridLayoutGroup::apply() {
    const RectTransform* self = sceneObject().getComponent<RectTransform>();
    if (!self) return preferred_ = {0, 0};
    const Vector2 box = sizeOf(*self);
    const auto kids = laidOutChildren(transform());
    const int n = static_cast<int>(kids.size());
    const float innerW = box.x - padding.left - padding.right;
    int cols = 1;
    // Flexible adds one spacing to the width because n cells have only n - 1 gaps: width 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns. The small term keeps rounding from
    // losing a column that fits exactly.
    if (constraint == Constraint::FixedColumnCount) cols = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount) cols = std::max(1, (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount));
    else if (cellSize.x + spacing.x > 0) cols = std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    const int rows = n > 0 ? (n + cols - 1) / cols : 0;
    // With fewer children than columns, only the occupied columns count for alignment and needed
    // width.
    const int usedCols = std::min(cols, n);
    const Vector2 used{usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x,
                       rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
    const Vector2 start{padding.left + alignOffset(0, innerW, used.x),
                        padding.top + alignOffset(1, box.y - padding.top - padding.bottom, used.y)};
    for (int i = 0; i < n; ++i) {
        const Vector2 cell{static_cast<float>(i % cols), static_cast<float>(i / cols)};
        place(*kids[static_cast<size_t>(i)], start + cell * (cellSize + spacing), cellSize);
    }
    return preferred_ = {padding.left + padding.right + used.x, padding.top + padding.bottom + std::max(0.0f, used.y)};
}

}  // namespace cc::ui
