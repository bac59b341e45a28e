// User-interface costs: laying out and drawing a 200-element canvas, hit tests against it, a
// full immediate-mode GUI frame.
#include <benchmark/benchmark.h>

#include "platform/core/Random.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace cc;
using namespace cc::ui;

namespace {
// 20 panels of 9 elements (images, one in three a button, one in nine a text): 200 elements
// with the panels and the root.
RectTransform* buildCanvas() {
    // The screen size comes first because the canvas scales with it; the 800 by 600 reference
    // resolution is measured against these 1280 by 720 pixels.
    Screen::state().width = 1280;
    Screen::state().height = 720;
    SceneObject* root = SceneObject::create("Canvas");
    auto* c = root->addComponent<Canvas>();
    c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {800, 600};
    root->addComponent<GraphicRaycaster>();
    RectTransform* deepest = nullptr;
    for (int p = 0; p < 20; ++p) {
        // Panels stand in five columns and four rows: p = 7 is column 2, row 1, so x = 2 * 150 -
        // 300 = 0 and y = 1 * 120 - 180 = -60. Steps of 150 by 120 leave 10 units between panels
        // of 140 by 110.
        SceneObject* panel = createElement("Panel", root, {static_cast<float>(p % 5) * 150 - 300, static_cast<float>(p / 5) * 120 - 180}, {140, 110});
        panel->addComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 0.8f);
        // Panels 0, 4, 8, 12 and 16 get a group, so the drawing also covers elements under a
        // group's alpha.
        if (p % 4 == 0) panel->addComponent<CanvasGroup>()->alpha = 0.9f;
        for (int i = 0; i < 9; ++i) {
            // The same grid in small, three by three around the panel's middle: i = 5 is column 2,
            // row 1 and lands at (40, 0).
            SceneObject* e = createElement("Item", panel, {static_cast<float>(i % 3) * 40 - 40, static_cast<float>(i / 3) * 30 - 30}, {36, 26});
            if (i == 4) {
                auto* t = e->addComponent<Text>();
                t->text = "42";
                t->fontSize = 14;
            } else {
                auto* img = e->addComponent<Image>();
                // Items 0, 3 and 6, the left column, become buttons; the text at i = 4 never
                // reaches this branch.
                if (i % 3 == 0) e->addComponent<Button>();
                if (i == 8) {
                    img->type = ImageType::Filled;
                    img->fillAmount = 0.6f;
                }
            }
            // Overwritten on every turn, so the caller gets the ninth item of the last panel, two
            // levels below the canvas root.
            deepest = rectTransformOf(*e);
        }
    }
    return deepest;
}
}  // namespace

static void BM_CanvasLayoutAndDraw200(benchmark::State& state) {
    Harness h;
    buildCanvas();
    // One frame runs before the timing, which keeps first-frame work out of the measured loop.
    h.step();
    DrawList2D list;
    size_t quads = 0;
    for (auto _ : state) {
        // Without the clear, quads would pile up over the iterations and the counter would no
        // longer give the size of one drawing.
        list.clear();
        UiSystem::get().draw(list);
        quads = list.quads().size();
    }
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(BM_CanvasLayoutAndDraw200)->Unit(benchmark::kMicrosecond);

static void BM_HitTest200(benchmark::State& state) {
    Harness h;
    buildCanvas();
    h.step();
    // The fixed seed gives each run the same sequence of points, so timings can be compared.
    Random rng(7);
    for (auto _ : state) {
        // Points spread over the whole screen, so the mean mixes hits on items with hits on bare
        // panels and gaps. Drawing the two random numbers is part of the measured time.
        const Vector2 p{rng.range(0.0f, 1280.0f), rng.range(0.0f, 720.0f)};
        benchmark::DoNotOptimize(UiSystem::get().raycastAll(p));
    }
}
BENCHMARK(BM_HitTest200)->Unit(benchmark::kMicrosecond);

static void BM_ElementLayoutQuery(benchmark::State& state) {
    Harness h;
    RectTransform* deepest = buildCanvas();
    for (auto _ : state) benchmark::DoNotOptimize(deepest->layout());
}
BENCHMARK(BM_ElementLayoutQuery)->Unit(benchmark::kNanosecond);

// The same query on a canvas that fits the safe area, with a banner along the top: what laying
// out beside a banner adds to every element's layout.
static void BM_ElementLayoutQueryBesideABanner(benchmark::State& state) {
    Harness h;
    RectTransform* deepest = buildCanvas();
    // Changed after building, so the tree is the same as in the plain query and the difference in
    // time comes from the safe area and the banner.
    SceneObject::findObjectOfType<Canvas>()->fitSafeArea = true;
    setScreenCover("banner", Rect(0, 0, 1280, 100));
    for (auto _ : state) benchmark::DoNotOptimize(deepest->layout());
}
BENCHMARK(BM_ElementLayoutQueryBesideABanner)->Unit(benchmark::kNanosecond);

// A frame of the retained canvas with a tap in it: input, ray cast, layout and drawing.
static void BM_CanvasFrameWithTap(benchmark::State& state) {
    Harness h;
    buildCanvas();
    h.step();
    bool down = true;
    for (auto _ : state) {
        // Presses and releases alternate, so a tap spans two iterations and the reported time is
        // the mean of a press frame and a release frame.
        if (down) h.touchDown({600, 300});
        else h.touchUp({600, 300});
        down = !down;
        h.step();
    }
}
BENCHMARK(BM_CanvasFrameWithTap)->Unit(benchmark::kMicrosecond);

namespace {
class GuiPanel : public Component {
public:
    std::shared_ptr<Texture2D> tex;
    int index = 0;
    void onGui() override {
        GUI::setDepth(-index);
        // Five columns, 250 by 170 pixels apart: index 7 starts at (500, 170). The last panel
        // starts at (1000, 510) and ends at (1240, 670), inside the 1280 by 720 screen.
        const float x = static_cast<float>(index % 5) * 250, y = static_cast<float>(index / 5) * 170;
        GUI::drawTexture(Rect(x, y, 240, 160), tex, ScaleMode::ScaleToFit);
        GUI::label(Rect(x, y, 200, 20), "vmi");
        // Buttons 25 high at steps of 30: the fourth runs from y + 120 to y + 145, still within
        // the picture's 160.
        for (int b = 0; b < 4; ++b) GUI::button(Rect(x + 10, y + 30 + b * 30, 100, 25), "");
    }
};
}  // namespace

// 20 components, each a picture, a label and four buttons; args: input events per frame.
static void BM_GuiFrame(benchmark::State& state) {
    Harness h;
    Screen::state().width = 1280;
    Screen::state().height = 720;
    GUI::install();
    auto tex = std::make_shared<Texture2D>(64, 64);
    for (int i = 0; i < 20; ++i) {
        auto* p = SceneObject::create("Panel")->addComponent<GuiPanel>();
        // All panels share one texture, so the picture's pixels exist once however many panels
        // draw it.
        p->tex = tex;
        p->index = i;
    }
    h.step(2);
    const bool withInput = state.range(0) > 0;
    bool down = true;
    for (auto _ : state) {
        if (withInput) {
            // The point meets a button whichever edge y is counted from: from the top, 650 lies in
            // panel 15's fourth button (630 to 655); from the bottom, 720 - 650 = 70 lies in panel
            // 0's second (60 to 85).
            if (down) h.touchDown({60, 650});
            else h.touchUp({60, 650});
            down = !down;
        }
        h.step();
    }
    // A fixed figure for reading the timing, not a count taken in the loop; it has to be changed
    // by hand if the number of GUI passes changes.
    state.counters["passes_per_frame"] = withInput ? 4 : 2;
}
BENCHMARK(BM_GuiFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
