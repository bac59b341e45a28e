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

namespace cc::ui {

UiSystem::UiSystem() : engine_(Engine::current()) {
    if (engine_) engine_->addSystem(this);
}

UiSystem::~UiSystem() {
    if (engine_) engine_->removeSystem(this);
}

UiSystem& UiSystem::get() { return Slots::current().get<UiSystem>(); }

void UiSystem::addCanvas(Canvas* c) {
    for (const auto& r : canvases_)
        if (r.canvas == c) return;
    canvases_.push_back({c, nextSeq_++});
}

void UiSystem::removeCanvas(Canvas* c) {
    std::erase_if(canvases_, [c](const Registered& r) { return r.canvas == c; });
}

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Registered> roots;
    for (const auto& r : canvases_)
        if (r.canvas->isActiveAndEnabled() && r.canvas->isRootCanvas()) roots.push_back(r);
    std::stable_sort(roots.begin(), roots.end(), [](const Registered& a, const Registered& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.seq < b.seq;
    });
    std::vector<Canvas*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.canvas);
    return out;
}

void UiSystem::walk(const Transform& t, const ElementLayout& parent, float alpha, bool blocks, bool interactable,
                    bool raycastable, Canvas* root, bool isRoot) {
    const SceneObject& obj = t.sceneObject();
    if (!obj.activeInHierarchy()) return;
    ElementLayout layout = isRoot ? root->rootLayout() : RectTransform::child(parent, obj.getComponent<RectTransform>(), t);
    layout.canvas = root;
    if (const auto* g = obj.getComponent<CanvasGroup>(); g && g->enabled()) {
        if (g->ignoreParentGroups) {
            alpha = 1.0f;
            blocks = interactable = true;
        }
        alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        blocks = blocks && g->blocksRaycasts;
        interactable = interactable && g->interactable;
    }
    for (const auto& c : obj.components()) {
        auto* gr = dynamic_cast<Graphic*>(c.get());
        if (!gr || !gr->enabled()) continue;
        entries_.push_back({gr, layout, alpha, blocks, interactable, raycastable, root});
    }
    for (const Transform* child : t.children()) walk(*child, layout, alpha, blocks, interactable, raycastable, root, false);
}

const std::vector<GraphicEntry>& UiSystem::collect() {
    entries_.clear();
    for (Canvas* c : rootCanvases()) {
        const auto* rc = c->sceneObject().getComponent<GraphicRaycaster>();
        const bool raycastable = rc && rc->enabled();
        walk(c->transform(), ElementLayout{}, 1.0f, true, true, raycastable, c, true);
    }
    return entries_;
}

void UiSystem::draw(DrawList2D& list) {
    const float screenH = static_cast<float>(Screen::height());
    const Affine2D flip{1, 0, 0, -1, 0, screenH};  // y up to the draw list's y down
    for (const GraphicEntry& e : collect()) {
        DrawContext ctx;
        ctx.list = &list;
        ctx.toDraw = flip * e.layout.toScreen;
        ctx.rect = e.layout.rect;
        Color tint = multiply(e.graphic->color, e.graphic->stateTint);
        tint.a *= e.alpha;
        if (tint.a <= 0.0f) continue;
        ctx.tint = tint;
        const Affine2D& m = e.layout.toScreen;
        ctx.pixelsPerUnit = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
        e.graphic->populate(ctx);
    }
}

std::vector<GraphicEntry> UiSystem::raycastAll(Vector2 p) {
    std::vector<GraphicEntry> hits;
    const auto& all = collect();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        const GraphicEntry& e = *it;
        if (!e.raycastable || !e.blocksRaycasts || !e.graphic->raycastTarget) continue;
        Affine2D inv;
        if (!e.layout.toScreen.invert(inv)) continue;
        const Vector2 q = inv.apply(p);
        const Rect& r = e.layout.rect;
        if (q.x >= r.xMin() && q.x <= r.xMax() && q.y >= r.yMin() && q.y <= r.yMax()) hits.push_back(e);
    }
    return hits;
}

void UiSystem::onRender() {
    if (canvases_.empty()) return;
    draw(DrawList2D::current());
}

}  // namespace cc::ui
