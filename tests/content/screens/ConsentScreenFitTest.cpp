// The age gate, the consent dialog and the consent settings fit every screen shape players have
// (a 4:3 tablet to a 20:9 phone, and a phone held upright), in languages whose texts run long
// or are drawn from other scripts: nothing leaves the screen or is cut off, no buttons overlap.
#include <gtest/gtest.h>

#include "content/BuildSettings.h"
#include "content/MainMenuScene.h"
#include "framework/consent/VMGDPRSettings.h"
#include "framework/core/FrameworkNames.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/ui/ScreenFit.h"

using namespace cc;

namespace {
struct Size {
    int w, h;
};
const Size kSizes[] = {{1024, 768}, {1920, 1080}, {2400, 1080}, {1080, 1920}};
struct Language {
    const char* name;
    const char* locale;
};
// Long Latin texts, conjuncts, and scripts broken between characters.
const Language kLanguages[] = {{"German", "deu"}, {"English", "hin"}, {"Thai", "tha"}, {"Japanese", "jpn"}};
const Language kMoreLanguages[] = {{"English", "eng"}, {"Korean", "kor"}, {"Vietnamese", "vie"}, {"Hungarian", "hun"}};

std::string where(const Size& s, const Language& l) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + " " + l.name + "/" + l.locale;
}

void expectFits(const std::string& what) {
    for (const std::string& p : ui::screenFitProblems()) ADD_FAILURE() << what << ": " << p;
}

struct SceneAt {
    Harness h;
    SceneAt(const Size& s, const Language& l, const std::string& scene)
        : h(EngineConfig{.systemLanguage = l.name, .localeISO3 = l.locale}) {
        Screen::state().width = s.w;
        Screen::state().height = s.h;
        content::installBuildSettings();
        Scenes::load(scene);
        h.step(3);
    }
};

void show(const char* name, bool on) {
    if (SceneObject* o = SceneObject::findIncludingInactive(name)) o->setActive(on);
}
}  // namespace

TEST(ConsentScreenFit, TheAgeGateAndTheConsentDialogInEveryShapeAndLanguage) {
    for (const Size& s : kSizes)
        for (const Language& l : kLanguages) {
            SceneAt screen(s, l, kPrePostAdSceneName);
            show(kAgeGateObjectName, true);
            screen.h.step(2);
            expectFits("age gate " + where(s, l));
            show("AgePanel", false);
            show(kConsentDialogObjectName, true);
            screen.h.step(2);
            expectFits("consent dialog " + where(s, l));
        }
}

TEST(ConsentScreenFit, TheConsentSettingsMenuQuestionAndPrivacyPanel) {
    for (const Size& s : kSizes) {
        SceneAt screen(s, kLanguages[0], content::kMainMenuSceneName);
        auto* panel = SceneObject::findObjectOfType<VelmoraGDPR::VMGDPRSettings>();
        ASSERT_NE(panel, nullptr);
        // One menu per shape; the panel takes each language's texts when it opens.
        std::vector<Language> languages(std::begin(kLanguages), std::end(kLanguages));
        languages.insert(languages.end(), std::begin(kMoreLanguages), std::end(kMoreLanguages));
        for (const Language& l : languages) {
            panel->mylanguage = l.name;
            panel->languageISO = l.locale;
            panel->activateSettings();
            show("WithdrawEntry", true);  // shown to those who consented
            screen.h.step();
            expectFits("consent menu " + where(s, l));
            panel->activateWithdrawPanel();
            screen.h.step();
            expectFits("withdrawal question " + where(s, l));
            panel->activatePrivacyPanel();
            screen.h.step();
            expectFits("privacy panel " + where(s, l));
            panel->exit();
        }
    }
}
