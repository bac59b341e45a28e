/*
 * Turns the registered canvases into one flat list of graphics, which drawing reads forwards and
 * ray casting reads backwards. Each collection first applies layout, then walks every root canvas
 * depth first, passing opacity, input flags and the clip down from parent to child. Both users go
 * through the same shared entry list, which is rebuilt on each collection, so a reference to it
 * must not be kept across another draw or ray cast.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"

namespace cc::ui {

// The engine current at construction is remembered, so the destructor unregisters from that same
// one even if another is current by then. It may be null.
UiSystem::UiSystem() : engine_(Engine::current()) {
    if (engine_) engine_->addSystem(this);
}

UiSystem::~UiSystem() {
    if (engine_) engine_->removeSystem(this);
}

UiSystem& UiSystem::get() { return Slots::current().get<UiSystem>(); }

// Adding a canvas twice keeps its first sequence number. Removing and adding it again gives a new,
// higher one, which puts it in front of others with the same sorting order.
void UiSystem::addCanvas(Canvas* c) {
    for (const auto& r : canvases_)
        if (r.canvas == c) return;
    canvases_.push_back({c, nextSeq_++});
}

void UiSystem::removeCanvas(Canvas* c) {
    std::erase_if(canvases_, [c](const Registered& r) { return r.canvas == c; });
}

void UiSystem::addLayoutGroup(LayoutGroup* g) {
    if (std::find(groups_.begin(), groups_.end(), g) == groups_.end()) groups_.push_back(g);
}
void UiSystem::removeLayoutGroup(LayoutGroup* g) { std::erase(groups_, g); }

void UiSystem::applyLayout() {
    if (groups_.empty()) return;
    auto depth = [](const LayoutGroup* g) {
        int d = 0;
        for (const Transform* t = g->transform().parent(); t; t = t->parent()) ++d;
        return d;
    };
    // Depth is the number of ancestors. It is computed once per group here rather than again in
    // each sort comparison.
    std::vector<std::pair<int, LayoutGroup*>> order;
    for (LayoutGroup* g : groups_)
        if (g->isActiveAndEnabled()) order.emplace_back(depth(g), g);
    // Deepest first: an inner group's fitter has then already set its size when the group around
    // it is applied.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [d, g] : order) {
        const Vector2 need = g->apply();
        const auto* fit = g->sceneObject().getComponent<ContentSizeFitter>();
        auto* rt = g->sceneObject().getComponent<RectTransform>();
        // Without an enabled fitter and a RectTransform to resize, one pass is enough.
        if (!fit || !fit->enabled() || !rt) continue;
        if (fit->horizontalFit == ContentSizeFitter::FitMode::PreferredSize) rt->setSizeWithCurrentAnchors(true, need.x);
        if (fit->verticalFit == ContentSizeFitter::FitMode::PreferredSize) rt->setSizeWithCurrentAnchors(false, need.y);
        // Its children were placed for the old size: place them again.
        g->apply();
    }
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Registered> roots;
    for (const auto& r : canvases_)
        if (r.canvas->isActiveAndEnabled() && r.canvas->isRootCanvas()) roots.push_back(r);
    // Sorts copies of the registrations because the sequence number, needed to break ties, is not
    // part of the canvas.
    std::stable_sort(roots.begin(), roots.end(), [](const Registered& a, const Registered& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.seq < b.seq;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.canvas);
    return out;
}

namespace {
// Rects that do not overlap give zero size, never a negative one: spans 0 to 10 and 20 to 30 give
// x0 = 20, x1 = 10 and width 0. Drawing skips such a clip.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
}  // namespace

// The state is passed by value, so what a group or mask changes reaches the object's own subtree
// but not its siblings. An object's graphics are added before its children are walked, which puts
// children in front of their parent and later siblings in front of earlier ones.
void UiSystem::walk(const Transform& t, const ElementLayout& parent, WalkState w, Canvas* root, bool isRoot) {
    const SceneObject& obj = t.sceneObject();
    if (!obj.activeInHierarchy()) return;
    // One look at the components sorts out everything the walk needs from this object.
    const RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    bool masks = false, hideOwn = false;
    size_t graphics = 0;
    for (const auto& c : obj.components()) {
        Component* comp = c.get();
        if (auto* r = dynamic_cast<RectTransform*>(comp)) rt = r;
        else if (dynamic_cast<Graphic*>(comp)) ++graphics;
        else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) group = g->enabled() ? g : group;
        else if (auto* m = dynamic_cast<Mask*>(comp); m && m->enabled()) {
            masks = true;
            hideOwn = !m->showMaskGraphic;
        } else if (dynamic_cast<RectMask2D*>(comp) && comp->enabled()) masks = true;
    }
    ElementLayout layout = isRoot ? root->rootLayout() : RectTransform::child(parent, rt, t);
    layout.canvas = root;
    if (group) {
        // Ignoring parents resets opacity and both input flags, but not the clip or the root's
        // raycastable flag. With a parent at 0.5 and this group at 0.5 the result is 0.25, or 0.5
        // when parents are ignored.
        if (group->ignoreParentGroups) {
            w.alpha = 1.0f;
            w.blocks = w.interactable = true;
        }
        w.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        w.blocks = w.blocks && group->blocksRaycasts;
        w.interactable = w.interactable && group->interactable;
    }
    const Rect ownClip = w.clip;  // a mask clips its children, not its own graphic
    // Nested masks can only shrink the clip. It is an upright screen rect, so a rotated mask clips
    // to its bounding box.
    if (masks) w.clip = intersect(w.clip, layout.screenBoundsFromTop());
    if (graphics) {
        for (const auto& c : obj.components()) {
            auto* gr = dynamic_cast<Graphic*>(c.get());
            if (!gr || !gr->enabled()) continue;
            // The group state applies to the object's own graphics too, since it was updated
            // above; only the clip is taken from before this object's mask.
            GraphicEntry e{gr, layout, w.alpha, w.blocks, w.interactable, w.raycastable, root};
            e.clip = ownClip;
            e.visible = !hideOwn;
            entries_.push_back(e);
        }
    }
    for (const Transform* child : t.children()) walk(*child, layout, w, root, false);
}

// Graphics of hidden masks are kept in the list with visible set to false, so each caller decides
// what to skip.
const std::vector<GraphicEntry>& UiSystem::collect() {
    applyLayout();
    entries_.clear();
    for (Canvas* c : rootCanvases()) {
        const auto* rc = c->sceneObject().getComponent<GraphicRaycaster>();
        const bool raycastable = rc && rc->enabled();
        WalkState w;
        w.raycastable = raycastable;
        walk(c->transform(), ElementLayout{}, w, c, true);
    }
    return entries_;
}

void UiSystem::draw(DrawList2D& list) {
    const float screenH = static_cast<float>(Screen::height());
    // Maps y to screenH - y: on a screen 1080 high, y = 100 becomes 980.
    const Affine2D flip{1, 0, 0, -1, 0, screenH};  // y up to the draw list's y down
    for (const GraphicEntry& e : collect()) {
        if (!e.visible || e.clip.width <= 0 || e.clip.height <= 0) continue;
        DrawContext ctx;
        ctx.clip = e.clip;
        ctx.list = &list;
        ctx.toDraw = flip * e.layout.toScreen;
        ctx.rect = e.layout.rect;
        Color tint = multiply(e.graphic->color, e.graphic->stateTint);
        tint.a *= e.alpha;
        if (tint.a <= 0.0f) continue;
        ctx.tint = tint;
        const Affine2D& m = e.layout.toScreen;
        // The root of the determinant is the geometric mean of the two axis scales: 2 and 8 give
        // 4. The absolute value keeps it valid for mirrored elements, whose determinant is
        // negative.
        ctx.pixelsPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        e.graphic->populate(ctx);
    }
}

std::vector<GraphicEntry> UiSystem::raycastAll(Vector2 p) {
    std::vector<GraphicEntry> hits;
    const auto& all = collect();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const GraphicEntry& e = *it;
        // Opacity, visibility and the interactable flag are not tested here, so a mask's hidden
        // graphic can still be hit. The flag travels in the entry for the caller to read.
        if (!e.raycastable || !e.blocksRaycasts || !e.graphic->raycastTarget) continue;
        // The point has y up while clips have y down, so it is flipped for the clip test only.
        const Vector2 drawPoint{p.x, static_cast<float>(Screen::height()) - p.y};
        if (!e.clip.contains(drawPoint)) continue;  // masked away
        Affine2D inv;
        // An element scaled to zero has no inverse and cannot be hit.
        if (!e.layout.toScreen.invert(inv)) continue;
        // Testing in the element's own space makes the hit exact for rotated and scaled rects,
        // where a screen bounding box would be too large. Points on the edge count.
        const Vector2 q = inv.apply(p);
        const Rect& r = e.layout.rect;
        if (q.x >= r.xMin() && q.x <= r.xMax() && q.y >= r.yMin() && q.y <= r.yMax()) hits.push_back(e);
    }
    return hits;
}

void UiSystem::onRender() {
    if (canvases_.empty()) return;
    // Headless runs still apply layout each frame, so positions stay current for code that reads
    // them without collecting.
    if (!drawsWhenHeadless_ && engine_ && engine_->backend().isHeadless()) {
        applyLayout();
        return;
    }
    draw(DrawList2D::current());
}

}  // namespace cc::ui
