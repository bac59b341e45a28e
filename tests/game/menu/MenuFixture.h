/*
 * Gives the menu tests a running engine whose build list holds a start entry, the two real menu
 * scenes and twenty empty levels, so that loading a level by name has somewhere to go. A test
 * opens a scene, finds elements by name, presses them and reads back text or visibility. The
 * engine member is constructed before the constructor body runs, which matters because the screen
 * size and the scene list are set there. Opening and pressing step two frames each; a load that
 * runs in the background also needs settle() before its result is read.
 */
#pragma once
// The menu scenes on a headless 1280 x 720 engine with empty race-level scenes behind them;
// every press goes through the event system as a mouse click on the element's centre.
#include <string>

#include <gtest/gtest.h>

#include "content/LevelSelectionScene.h"
#include "content/MainMenuScene.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::test {

class MenuTest : public ::testing::Test {
public:
    explicit MenuTest(const std::string& device = "desktop") : h(EngineConfig{.devicePreset = device}) {
        Screen::state().width = 1280;
        Screen::state().height = 720;
        std::vector<SceneEntry> scenes = {
            {0, "Start", [] {}},
            {1, content::kMainMenuSceneName, content::buildMainMenuScene},
            {2, content::kLevelSelectionSceneName, content::buildLevelSelectionScene},
        };
        // Level n gets build index n + 2, because the three entries above take 0 to 2: Level1 is 3
        // and Level20 is 22.
        for (int l = 1; l <= 20; ++l) scenes.push_back({l + 2, "Level" + std::to_string(l), [] {}});
        Scenes::setBuildSettings(scenes);
    }

    void open(const std::string& scene) {
        Scenes::load(scene);
        h.step(2);
    }
    std::string activeScene() const { return Scenes::activeScene().name; }
    // Steps until a background load has finished.
    void settle() { h.stepUntil([] { return !Scenes::isLoading(); }, 60); h.step(); }

    // Searches inactive objects too, so a test can ask about a hidden element. A missing name
    // records a failure but does not stop the test, so callers must still cope with null.
    SceneObject* obj(const std::string& name) const {
        SceneObject* o = SceneObject::findIncludingInactive(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    bool shown(const std::string& name) const {
        SceneObject* o = obj(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) const {
        SceneObject* o = obj(name);
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    void clickOn(SceneObject* o) {
        // A null element ends this helper alone; the calling test carries on with the failure
        // recorded.
        ASSERT_NE(o, nullptr);
        h.click(ui::rectTransformOf(*o)->screenPosition());
        h.step(2);
    }
    void click(const std::string& name) { clickOn(obj(name)); }

    Harness h;
};

}  // namespace cc::test
