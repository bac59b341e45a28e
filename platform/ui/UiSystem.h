#pragma once
// Per-engine bookkeeping of the retained toolkit: the enabled canvases, the walk over their
// elements in draw order (back to front) that both drawing and ray casting use, and the
// drawing of every canvas into the frame's 2D draw list.
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace cc {
class DrawList2D;
}

namespace cc::ui {

class Canvas;
class Graphic;
class LayoutGroup;

struct GraphicEntry {
    Graphic* graphic = nullptr;
    ElementLayout layout;
    float alpha = 1.0f;            // product of the canvas groups above
    bool blocksRaycasts = true;    // every group above lets rays hit
    bool interactable = true;      // every group above allows input
    bool raycastable = false;      // its root canvas has an enabled ray caster
    Canvas* canvas = nullptr;      // the root canvas
    Rect clip{0, 0, 1e9f, 1e9f};   // masks above, in draw-list pixels (y down)
    bool visible = true;           // false for a mask's hidden own graphic
};

class UiSystem : public EngineSystem {
public:
    UiSystem();
    ~UiSystem() override;
    static UiSystem& get();

    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);
    void addLayoutGroup(LayoutGroup* g);
    void removeLayoutGroup(LayoutGroup* g);
    // Runs the enabled layout groups (innermost first) and their size fitters.
    void applyLayout();
    // Enabled root canvases, back to front (sorting order, then the order they were enabled).
    std::vector<Canvas*> rootCanvases() const;
    // Every visible graphic of every canvas in draw order; valid until the next call.
    const std::vector<GraphicEntry>& collect();
    void draw(DrawList2D& list);
    // Ray cast targets under a screen point (pixels, y up), front-most first.
    std::vector<GraphicEntry> raycastAll(Vector2 screenPoint);

    // A headless engine has nobody to draw the frame's 2D list: its canvases are still laid
    // out (ray casts walk them on demand) but not turned into quads, unless someone that reads
    // the list asks for them.
    void setDrawsWhenHeadless(bool on) { drawsWhenHeadless_ = on; }
    bool drawsWhenHeadless() const { return drawsWhenHeadless_; }

    void onRender() override;

private:
    struct Registered {
        Canvas* canvas;
        uint64_t seq;
    };
    struct WalkState {
        float alpha = 1.0f;
        bool blocks = true;
        bool interactable = true;
        bool raycastable = false;
        Rect clip{0, 0, 1e9f, 1e9f};
    };
    void walk(const Transform& t, const ElementLayout& parent, WalkState w, Canvas* root, bool isRoot);
    Engine* engine_ = nullptr;
    std::vector<Registered> canvases_;
    std::vector<LayoutGroup*> groups_;
    uint64_t nextSeq_ = 0;
    std::vector<GraphicEntry> entries_;
    bool drawsWhenHeadless_ = false;
};

}  // namespace cc::ui
