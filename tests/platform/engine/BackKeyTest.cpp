// One back-key press, one screen: a screen that acts on a press marks it used, and every other
// reader (the screen behind it, the one it just opened) sees neither its down nor its up.
#include <gtest/gtest.h>

#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using namespace cc;

namespace {
struct BackReader : Component {
    bool takes = false;  // uses the press it acts on
    int downs = 0, ups = 0;
    void onUpdate() override {
        if (Input::backKeyDown()) {
            ++downs;
            if (takes) Input::useBackKey();
        }
        if (Input::backKeyUp()) ++ups;
    }
};
}  // namespace

TEST(BackKey, APressUsedByOneScreenReachesNoOtherAndTheNextPressIsFresh) {
    Harness h;
    auto* front = SceneObject::create("Front")->addComponent<BackReader>();
    auto* behind = SceneObject::create("Behind")->addComponent<BackReader>();
    front->takes = true;
    h.step();
    h.tapKey(KeyCode::Escape);
    h.step(2);
    EXPECT_EQ(front->downs, 1);
    EXPECT_EQ(behind->downs, 0) << "used in the same frame, before the screen behind read it";
    EXPECT_EQ(front->ups + behind->ups, 0) << "the release of a used press is not a press either";
    front->takes = false;
    h.tapKey(KeyCode::Escape);
    h.step(2);
    EXPECT_EQ(front->downs, 2);
    EXPECT_EQ(behind->downs, 1) << "a new press is not used until someone uses it";
    EXPECT_EQ(behind->ups, 1);
}

TEST(DeviceClock, TheCalendarYearCanBeSetAndGivenBackToTheWallClock) {
    Harness h;
    const int wall = Time::currentYear();
    h.setCurrentYear(1900);
    EXPECT_EQ(Time::currentYear(), 1900);
    h.setCurrentYear(0);
    EXPECT_EQ(Time::currentYear(), wall);
}
