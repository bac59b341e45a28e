/*
 * Looks up where active UI elements sit on screen, to list them or to find one by name. A
 * recursive walk from each root canvas gathers the boxes after layout has run. The name lookup
 * tries the immediate-mode buttons first and walks the canvases only when none matches.
 */
#include "platform/ui/UiElements.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cc::ui {

namespace {
// An inactive object ends the walk for its whole subtree. One without a RectTransform gets no box
// of its own, but its children are still visited.
void collect(const Transform& t, std::vector<UiElementBox>& out) {
    const SceneObject& obj = t.sceneObject();
    if (!obj.activeInHierarchy()) return;
    if (const RectTransform* rt = rectTransformOf(obj)) {
        const Rect r = rt->screenBoundsFromTop();
        out.push_back({obj.name(), r.x, r.y, r.width, r.height});
    }
    for (const Transform* child : t.children()) collect(*child, out);
}
}  // namespace

std::vector<UiElementBox> activeUiElements() {
    std::vector<UiElementBox> out;
    // Layout moves and resizes rects, so it has to run before any bounds are read.
    UiSystem::get().applyLayout();
    for (Canvas* canvas : UiSystem::get().rootCanvases()) collect(canvas->transform(), out);
    return out;
}

std::optional<Vector2> uiElementCentre(const std::string& name) {
    // Buttons of the immediate-mode GUI are drawn over the canvases: they come first, the
    // front-most (lowest depth, then the later drawn) of that name.
    const GuiControlBox* best = nullptr;
    const std::vector<GuiControlBox> buttons = GUI::namedButtons();
    for (const GuiControlBox& b : buttons)
        if (b.name == name && (!best || b.depth < best->depth || (b.depth == best->depth && b.order > best->order)))
            best = &b;
    if (best) return Vector2(best->box.x + best->box.width * 0.5f, best->box.y + best->box.height * 0.5f);
    const std::vector<UiElementBox> boxes = activeUiElements();
    // Boxes come back to front, so the first match from the end is the front-most.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        if (it->name == name) return Vector2(it->x + it->w * 0.5f, it->y + it->h * 0.5f);
    return std::nullopt;
}

std::string formatUiDump(const std::vector<UiElementBox>& boxes) {
    std::string out;
    char buf[64];
    for (const UiElementBox& b : boxes) {
        // Only the four numbers go through the fixed buffer; the name is joined as a string, so
        // its length does not matter to it.
        std::snprintf(buf, sizeof buf, " %ld %ld %ld %ld\n", std::lround(b.x), std::lround(b.y), std::lround(b.w),
                      std::lround(b.h));
        out += "ui " + b.name + buf;
    }
    return out;
}

}  // namespace cc::ui
