// Text costs: shaping and laying out a screen of dialog text in six writing systems, drawing
// it as retained text elements and as immediate-mode labels, and the first string that needs
// the CJK collection (opening the face and rasterising its glyphs).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

using namespace cc;
using namespace cc::ui;

namespace {
// Consent statements and age questions as the dialogs show them: a screen of 24 wrapped
// paragraphs at 20 px on 1280 x 720.
const std::vector<std::string>& paragraphs() {
    static const std::vector<std::string> p = [] {
        const std::vector<std::string> one = {
            "I consent to Velmora GmbH disclosing my device's advertising ID to advertising network companies "
            "for serving targeted advertisements in the app based on my personal preferences. WHAT YEAR WERE YOU BORN IN?",
            "Ich willige ein, dass Velmora GmbH die Werbe-ID meines Geräts an Werbenetzwerke weitergibt. "
            "IN WELCHEM JAHR BIST DU GEBOREN? ICH STIMME ZU",
            "मैं सहमति देता हूँ कि Velmora GmbH मेरे डिवाइस की विज्ञापन आईडी विज्ञापन नेटवर्क कंपनियों को दे। "
            "आपका जन्म किस वर्ष हुआ था? मैं स्वीकार करता हूँ",
            "私は、Velmora GmbHが私の端末の広告IDを広告ネットワーク会社に開示することに同意します。出生年をお答えください。承諾します",
            "אני מסכים ש-Velmora GmbH תמסור את מזהה הפרסום של המכשיר שלי לחברות רשתות פרסום. באיזו שנה נולדת?",
            "ข้าพเจ้ายินยอมให้ Velmora GmbH เปิดเผยรหัสโฆษณาของอุปกรณ์ของข้าพเจ้าแก่บริษัทเครือข่ายโฆษณา คุณเกิดปีใด? ข้าพเจ้ายอมรับ",
        };
        std::vector<std::string> out;
        for (int i = 0; i < 4; ++i) out.insert(out.end(), one.begin(), one.end());
        return out;
    }();
    return p;
}

TextSettings settings() {
    TextSettings s;
    s.pixelSize = 20;
    return s;
}

size_t layOutScreen(const std::string& suffix) {
    size_t glyphs = 0;
    for (const std::string& p : paragraphs()) glyphs += layoutText(p + suffix, settings(), 620, 200).glyphs.size();
    return glyphs;
}

class Labels : public Component {
public:
    void onGui() override {
        GUIStyle style;
        style.fontSize = 20;
        style.wordWrap = true;
        const auto& ps = paragraphs();
        for (size_t i = 0; i < ps.size(); ++i)
            GUI::label(Rect(static_cast<float>(i % 2) * 640, static_cast<float>(i / 2) * 60, 620, 60), ps[i], style);
    }
};
}  // namespace

// Every glyph already in the atlas: what changing a text costs.
static void BM_ShapeScreenOfText(benchmark::State& state) {
    Harness h;
    size_t glyphs = layOutScreen("");
    for (auto _ : state) glyphs = layOutScreen("");
    state.counters["glyphs"] = static_cast<double>(glyphs);
}
BENCHMARK(BM_ShapeScreenOfText)->Unit(benchmark::kMicrosecond);

// A fresh engine: fonts opened, glyphs rasterised, then the screen laid out.
static void BM_FirstScreenOfText(benchmark::State& state) {
    for (auto _ : state) {
        Harness h;
        benchmark::DoNotOptimize(layOutScreen(""));
    }
}
BENCHMARK(BM_FirstScreenOfText)->Unit(benchmark::kMillisecond);

// The first Japanese string of a run: the CJK face opened and its glyphs drawn.
static void BM_FirstCjkString(benchmark::State& state) {
    for (auto _ : state) {
        Harness h;
        benchmark::DoNotOptimize(layoutText("出生年をお答えください。承諾します", settings(), 620, 200));
    }
}
BENCHMARK(BM_FirstCjkString)->Unit(benchmark::kMillisecond);

// The screen as 24 retained text elements, drawn each frame (unchanged texts reuse their layout).
static void BM_DrawScreenOfTextElements(benchmark::State& state) {
    Harness h;
    Screen::state().width = 1280;
    Screen::state().height = 720;
    SceneObject* root = SceneObject::create("Canvas");
    root->addComponent<Canvas>();
    const auto& ps = paragraphs();
    for (size_t i = 0; i < ps.size(); ++i) {
        SceneObject* e = createElement("Text", root, {static_cast<float>(i % 2) * 640 - 320, 330 - static_cast<float>(i / 2) * 60}, {620, 60});
        auto* t = e->addComponent<Text>();
        t->text = ps[i];
        t->fontSize = 20;
    }
    h.step();
    DrawList2D list;
    for (auto _ : state) {
        list.clear();
        UiSystem::get().draw(list);
    }
    state.counters["quads"] = static_cast<double>(list.quads().size());
}
BENCHMARK(BM_DrawScreenOfTextElements)->Unit(benchmark::kMicrosecond);

// The screen as immediate-mode labels: one GUI frame (the labels are laid out in the pass).
static void BM_GuiLabelsScreenFrame(benchmark::State& state) {
    Harness h;
    Screen::state().width = 1280;
    Screen::state().height = 720;
    GUI::install();
    UiSystem::get().setDrawsWhenHeadless(true);
    SceneObject::create("Labels")->addComponent<Labels>();
    h.step();
    for (auto _ : state) h.step();
}
BENCHMARK(BM_GuiLabelsScreenFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
