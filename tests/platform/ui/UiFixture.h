#pragma once
// A headless engine with a 1280 x 720 screen, one overlay canvas with a ray caster and an
// event system: what every retained-toolkit test starts from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Harness.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace cc::ui::test {

// Whether one of the screen-fit check's findings names `what`.
inline bool mentions(const std::vector<std::string>& problems, const std::string& what) {
    for (const std::string& p : problems)
        if (p.find(what) != std::string::npos) return true;
    return false;
}

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Screen::state().width = 1280;
        Screen::state().height = 720;
        canvasObj = SceneObject::create("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
        raycaster = canvasObj->addComponent<GraphicRaycaster>();
        SceneObject::create("EventSystem")->addComponent<EventSystem>();
    }

    // An image element centred at `pos` (canvas units from the canvas centre).
    Image* image(const std::string& name, Vector2 pos, Vector2 size, SceneObject* parent = nullptr) {
        SceneObject* o = createElement(name, parent ? parent : canvasObj, pos, size);
        return o->addComponent<Image>();
    }
    // Screen point (y up) of a canvas-centre offset on the default 1280 x 720 screen.
    static Vector2 at(Vector2 offset) { return Vector2(640, 360) + offset; }
    // Runs one frame and returns what was drawn in it.
    std::vector<DrawQuad> frame() {
        UiSystem::get().setDrawsWhenHeadless(true);
        DrawList2D::current().clear();
        h.step();
        return DrawList2D::current().quads();
    }

    Harness h;
    SceneObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

}  // namespace cc::ui::test
