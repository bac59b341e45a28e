#include "platform/ui/ScreenFit.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"

namespace cc::ui {

namespace {
// Screen pixels of slack: edges that touch the screen's border are inside.
constexpr float kSlack = 1.0f;

std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) path = t->sceneObject().name() + "/" + path;
    return path;
}

std::string describe(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "x %.0f..%.0f y %.0f..%.0f", r.x, r.x + r.width, r.y, r.y + r.height);
    return buf;
}

size_t visibleLetters(const std::string& s) {
    size_t n = 0;
    for (uint32_t c : decodeUtf8(s)) n += c > ' ' ? 1 : 0;
    return n;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// What the masks above an element leave of the screen (a scroll list's viewport); false when
// no mask is above it.
bool maskClip(const SceneObject& o, Rect& clip) {
    bool masked = false;
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        const SceneObject& p = t->sceneObject();
        const Component* mask = p.getComponent<RectMask2D>();
        if (!mask) mask = p.getComponent<Mask>();
        const RectTransform* rt = rectTransformOf(p);
        if (!mask || !mask->enabled() || !rt) continue;
        clip = masked ? intersect(clip, rt->screenBounds()) : rt->screenBounds();
        masked = true;
    }
    return masked;
}

// Whether what is drawn over the canvases hides part of the element (top-left origin). A
// backdrop over the whole screen is meant to be behind everything.
const ScreenCover* coverOver(const Rect& fromTop, const std::vector<ScreenCover>& covers, float w, float h) {
    if (fromTop.x <= kSlack && fromTop.y <= kSlack && fromTop.xMax() >= w - kSlack && fromTop.yMax() >= h - kSlack)
        return nullptr;
    for (const ScreenCover& c : covers) {
        const Rect in = intersect(fromTop, c.rect);
        if (in.width > kSlack && in.height > kSlack) return &c;
    }
    return nullptr;
}

// Whether a player can see anything of the graphic: a group faded to nothing (a HUD slid away)
// or a text with no letters draws nothing, wherever its box lies.
bool shown(const Graphic& g) {
    if (!g.enabled() || !g.sceneObject().activeInHierarchy()) return false;
    if (g.color.a * g.stateTint.a * groupStateOf(g.sceneObject()).alpha <= 0.0f) return false;
    const auto* text = dynamic_cast<const Text*>(&g);
    return !text || visibleLetters(text->text) > 0;
}

// Whether a finger on the button's centre reaches it (nothing in front takes the touch).
bool reachable(const Button& b, const Rect& r) {
    SceneObject* top = EventSystem::raycastTop(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    for (const Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (&t->sceneObject() == &b.sceneObject()) return true;
    return false;
}
}  // namespace

std::vector<std::string> screenFitProblems() {
    std::vector<std::string> out;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    std::vector<std::pair<const Button*, Rect>> buttons;
    const std::vector<ScreenCover> covers = screenCovers();
    for (Canvas* canvas : SceneObject::findObjectsOfType<Canvas>()) {
        if (!canvas->enabled() || !canvas->isRootCanvas() || !canvas->sceneObject().activeInHierarchy()) continue;
        for (Graphic* g : canvas->sceneObject().getComponentsInChildren<Graphic>(false)) {
            const RectTransform* rt = g->rectTransform();
            if (!rt || !shown(*g)) continue;
            Rect r = rt->screenBounds();
            if (r.width <= 0.0f || r.height <= 0.0f) continue;
            // Inside a mask only the part the mask lets through is shown: an entry scrolled out
            // of a list's view is not on screen, and one half in view is not cut by its box.
            Rect clip;
            bool clipped = false;
            if (maskClip(g->sceneObject(), clip)) {
                const Rect visible = intersect(r, clip);
                if (visible.width <= kSlack || visible.height <= kSlack) continue;
                clipped = visible.width < r.width - kSlack || visible.height < r.height - kSlack;
                r = visible;
            }
            if (r.x < -kSlack || r.y < -kSlack || r.x + r.width > w + kSlack || r.y + r.height > h + kSlack)
                out.push_back(pathOf(g->sceneObject()) + " leaves the screen: " + describe(r));
            const Rect fromTop(r.x, h - r.yMax(), r.width, r.height);
            if (const ScreenCover* c = coverOver(fromTop, covers, w, h))
                out.push_back(pathOf(g->sceneObject()) + " is under the " + c->owner + ": " + describe(fromTop) +
                              ", the " + c->owner + " " + describe(c->rect));
            if (const auto* text = dynamic_cast<const Text*>(g); text && !clipped && !text->text.empty()) {
                const TextLayoutResult l = text->layout();
                const Rect box = rt->rect();
                // Cut: wider than its box, or lines dropped at the bottom of the box.
                std::string shownText;
                for (const std::string& line : l.lines) shownText += line;
                const bool cut = l.width > box.width + 1.0f || visibleLetters(shownText) < visibleLetters(l.shown);
                if (cut) out.push_back(pathOf(g->sceneObject()) + " does not fit its text \"" + text->text + "\"");
            }
        }
        for (Button* b : canvas->sceneObject().getComponentsInChildren<Button>(false)) {
            const RectTransform* rt = rectTransformOf(b->sceneObject());
            if (!rt || !b->enabled() || !b->interactable || !b->sceneObject().activeInHierarchy()) continue;
            const Rect r = rt->screenBounds();
            if (reachable(*b, r)) buttons.emplace_back(b, r);
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const Rect &a = buttons[i].second, &b = buttons[j].second;
            const float ox = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
            const float oy = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
            if (ox > kSlack && oy > kSlack)
                out.push_back(pathOf(buttons[i].first->sceneObject()) + " and " + pathOf(buttons[j].first->sceneObject()) +
                              " overlap");
        }
    return out;
}

}  // namespace cc::ui
