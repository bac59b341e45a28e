// The age gate and the consent dialog of the first scene in a real window, in five writing
// systems: every text on screen has all its glyphs (no missing-glyph boxes, counted from the
// shaper's glyph ids) and leaves ink inside its own rect.
#include <cstdlib>
#include <string>

#include "content/AppStart.h"
#include "content/BuildSettings.h"
#include "framework/core/FrameworkNames.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

namespace {
constexpr int kWidth = 1280, kHeight = 720;

struct Language {
    const char* name;
    const char* locale;
    const char* file;  // the screenshot's name stem
};
const Language kLanguages[] = {{"German", "deu", "german"},
                               {"English", "hin", "hindi"},  // the locale code chooses Hindi
                               {"Japanese", "jpn", "japanese"},
                               {"Hebrew", "heb", "hebrew"},
                               {"Thai", "tha", "thai"}};

class ConsentShot : public WindowTest {
protected:
    void SetUp() override {}
    void start(const Language& l) {
        open(kWidth, kHeight, 1.0 / 60.0, EngineConfig{.systemLanguage = l.name, .localeISO3 = l.locale});
        harness->setReachability(NetworkReachability::NotReachable);
        content::installBuildSettings();
        // A first start under age verification: the gate asks.
        content::prepareAppStart({.edition = content::Edition::AgeCheck}, 0);
        Scenes::load(kPrePostAdSceneName);
        harness->step(4);
    }
    void showConsentDialog() {
        SceneObject::find("AgePanel")->setActive(false);
        SceneObject::findIncludingInactive(kConsentDialogObjectName)->setActive(true);
        harness->step(3);
    }
    void keepFrame(const std::string& name) {
        if (const char* dir = std::getenv("CC_SCREENSHOT_DIR")) backend->requestScreenshot(std::string(dir) + "/" + name);
        harness->step();
    }
    // Pixels inside the element's rect that differ clearly from the colour at its corner.
    int inkIn(const SceneObject& o) const {
        Vector2 c[4];
        ui::rectTransformOf(o)->getWorldCorners(c);
        const int x0 = static_cast<int>(c[0].x), x1 = static_cast<int>(c[2].x);
        const int h = Screen::height();  // the window may be smaller than asked for
        const int y0 = h - static_cast<int>(c[2].y), y1 = h - static_cast<int>(c[0].y);
        const Px back = pixel(x0 + 1, y0 + 1);
        int ink = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += !near(pixel(x, y), back.r, back.g, back.b, 60);
        return ink;
    }
    // The list's entries are digits, and most of them are scrolled out of view.
    static bool inYearList(const SceneObject& o) {
        for (const Transform* t = &o.transform(); t; t = t->parent())
            if (t->sceneObject().name() == "YearList") return true;
        return false;
    }
    // Every shown text below `root` draws all its glyphs and leaves ink in its rect.
    void expectDrawn(const char* root) {
        for (ui::Text* t : SceneObject::find(root)->getComponentsInChildren<ui::Text>()) {
            if (t->text.empty() || inYearList(t->sceneObject())) continue;
            SCOPED_TRACE(t->sceneObject().name() + ": " + t->text);
            int missing = 0;
            for (const ui::PlacedGlyph& g : t->layout().glyphs) missing += g.glyphId == 0;
            EXPECT_EQ(missing, 0);
            EXPECT_GT(inkIn(t->sceneObject()), 100);
        }
    }
};
}  // namespace

TEST_F(ConsentShot, TheGateAndTheDialogDrawEveryGlyphInFiveWritingSystems) {
    for (const Language& l : kLanguages) {
        SCOPED_TRACE(l.file);
        start(l);
        keepFrame(std::string("agegate-") + l.file + ".png");
        expectDrawn("AgePanel");
        showConsentDialog();
        keepFrame(std::string("consent-") + l.file + ".png");
        expectDrawn(kConsentDialogObjectName);
        harness.reset();
    }
}
