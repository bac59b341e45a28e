// The menus' buttons as a child reads them: every caption on a button, as drawn, stands out
// from its plate in the garage, its settings and privacy panels and the level selection.
#include <gtest/gtest.h>

#include <string>

#include "content/BuildSettings.h"
#include "content/LevelSelectionScene.h"
#include "content/MainMenuScene.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/content/DrawnContrast.h"

using namespace cc;

namespace {

void tapButton(Harness& h, const char* name) {
    SceneObject* o = SceneObject::find(name);
    ASSERT_NE(o, nullptr) << name;
    h.click(ui::rectTransformOf(*o)->screenPosition());
    h.step(3);
}

// A tap on the button's middle reaches it: it is not behind a panel or its veil.
bool reachable(ui::Button& b) {
    SceneObject* hit = ui::EventSystem::raycastTop(ui::rectTransformOf(b.sceneObject())->screenPosition());
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->sceneObject() == &b.sceneObject()) return true;
    return false;
}

// Every button a child can tap that has a caption: the caption reads at least 3 to 1 on what
// is drawn behind it.
void everyCaptionReads(const char* where) {
    int captions = 0;
    for (ui::Button* b : SceneObject::findObjectsOfType<ui::Button>()) {
        if (!b->sceneObject().activeInHierarchy() || !reachable(*b)) continue;
        ui::Text* caption = b->sceneObject().getComponentInChildren<ui::Text>(false);
        if (!caption || caption->text.empty()) continue;
        ++captions;
        EXPECT_GE(test::inkContrast(*caption), 3.0) << where << ": " << b->sceneObject().name() << " \"" << caption->text << "\"";
    }
    EXPECT_GT(captions, 0) << where;
}

}  // namespace

TEST(MenuCaptions, EveryButtonsCaptionReadsOnItsPlate) {
    Harness h;
    Screen::state().width = 1920;
    Screen::state().height = 1080;
    ui::UiSystem::get().setDrawsWhenHeadless(true);
    content::installBuildSettings();
    Scenes::load(content::kMainMenuSceneName);
    h.step(3);
    everyCaptionReads("garage");
    tapButton(h, "SettingsButton");
    everyCaptionReads("settings");
    tapButton(h, "ConsentButton");
    everyCaptionReads("privacy and consent");
    Scenes::load(content::kLevelSelectionSceneName);
    h.step(3);
    everyCaptionReads("level selection");
}
