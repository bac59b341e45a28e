/*
 * Feeds keys and touches to a Harness and reads them back through the static Input calls, then
 * does the same for Device and Screen. Input is checked after a step, and a further step ends
 * states that last one frame, such as a key going down. Screen setters are read back at once, with
 * no step between.
 */
#include <gtest/gtest.h>

#include "platform/engine/Device.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

using namespace cc;

TEST(Input, KeysArePressedAndReleasedForOneFrameAndHeldBetween) {
    Harness h;
    h.pressKey(KeyCode::Escape);
    h.step();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    // No new event arrives in this step, so the down state ends while the key stays held.
    h.step();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    h.releaseKey(KeyCode::Escape);
    h.step();
    EXPECT_TRUE(Input::backKeyUp());
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
    h.step();
    EXPECT_FALSE(Input::backKeyUp());
}

TEST(Input, AxesRampTowardsTheKeysAndTouchesHavePhases) {
    Harness h;
    h.pressKey(KeyCode::RightArrow);
    h.step();
    // One frame leaves the smoothed axis part of the way, while the raw axis reads 1 at once.
    float first = Input::getAxis("Horizontal");
    EXPECT_GT(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    h.stepSeconds(0.5f);
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
    h.releaseKey(KeyCode::RightArrow);
    h.pressKey(KeyCode::A);
    h.step();
    EXPECT_LT(Input::getAxis("Horizontal"), 0.0f);  // snaps through zero

    // The finger id is not an index: finger 3 is the only touch, so it is read at index 0.
    h.touchDown({100, 200}, 3);
    h.step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    h.touchMove({110, 200}, 3);
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition.x, 10.0f);
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    h.touchUp({110, 200}, 3);
    h.step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // The ended touch still counts in its own frame and is gone one step later.
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Device, ConfiguredLanguageAndLocaleOverTheDevicePreset) {
    {
        // The block ends this harness before the next one is built, as both are read through the
        // same static calls.
        Harness h(EngineConfig{.devicePreset = "phone"});
        EXPECT_EQ(Device::systemLanguage(), "English");
        EXPECT_EQ(Device::localeISO3(), "eng");
    }
    Harness h(EngineConfig{.devicePreset = "phone", .systemLanguage = "Thai", .localeISO3 = "hin"});
    EXPECT_EQ(Device::systemLanguage(), "Thai");
    EXPECT_EQ(Device::localeISO3(), "hin");
    EXPECT_EQ(Device::deviceModel(), "Velmora Phone X2") << "the rest of the preset stays";
}

TEST(Screen, ResolutionReadsBackAndRotationSwapsTheSides) {
    Harness h(EngineConfig{.devicePreset = "phone"});
    EXPECT_EQ(Device::deviceType(), DeviceType::Handheld);
    EXPECT_EQ(Screen::width(), 1920);
    Screen::setResolution(960, 540, true);
    EXPECT_EQ(Screen::width(), 960);
    EXPECT_EQ(Screen::height(), 540);
    // The current resolution keeps the preset's width, whatever size was set above.
    EXPECT_EQ(Screen::currentResolutionWidth(), 1920);
    Screen::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::setAutorotateToPortrait(false);
    Screen::setOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);  // the device still points that way
    h.setDevice("phone-low");
    EXPECT_EQ(Device::processorCount(), 2);
    // An unknown preset name gives null, not a default preset.
    EXPECT_EQ(Device::preset("toaster"), nullptr);
}
