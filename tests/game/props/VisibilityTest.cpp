// Objects that show only where they belong.
#include <gtest/gtest.h>

#include "game/props/ChangeLogo.h"
#include "game/props/DeactivateActivatePF.h"
#include "game/props/DisableOnDesktop.h"
#include "platform/engine/App.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

// Runs a table of platform and stored input through four objects. Pedals hide on a stored
// "keyboard" and show on "touch" or when nothing is stored.
TEST(VisibilitySwitches, EachShowsOnlyOnItsPlatformAndInput) {
    struct Case {
        RuntimePlatform platform;
        const char* input;  // stored "input" (nullptr: none)
        bool pedals, androidOnly, windowsOnly, phoneOnly;
    };
    // WindowsOnly is expected to show under WSAPlayer but not under WindowsPlayer, and the phone
    // hint disappears under WindowsPlayer alone of these rows.
    const Case cases[] = {
        {RuntimePlatform::Android, "touch", true, true, false, true},
        {RuntimePlatform::Android, "keyboard", false, true, false, true},
        {RuntimePlatform::LinuxPlayer, nullptr, true, false, false, true},
        {RuntimePlatform::WSAPlayer, "touch", true, false, true, true},
        {RuntimePlatform::WindowsPlayer, "keyboard", false, false, false, false},
        {RuntimePlatform::IPhonePlayer, nullptr, true, false, false, true},
    };
    for (const Case& c : cases) {
        // The LinuxPlayer row expects pedals with no stored input right after a "keyboard" row, so
        // a new harness must not carry the old value over.
        Harness h;
        // Platform and input are set before the components exist, because the single step below is
        // where they decide.
        App::info().platform = c.platform;
        if (c.input) Prefs::setString("input", c.input);
        auto make = [](const char* name) {
            SceneObject* o = SceneObject::create(name);
            return std::make_pair(o, o->addComponent<game::DeactivateActivatePF>());
        };
        auto [pedals, p] = make("Pedals");
        p->deactivateWithStoredInput = true;
        auto [android, a] = make("AndroidButton");
        a->AndroidOnly = true;
        auto [windows, w] = make("WindowsButton");
        w->WindowsOnly = true;
        SceneObject* phone = SceneObject::create("PhoneHint");
        phone->addComponent<game::DisableOnDesktop>();
        h.step();
        // Labels a failure with the platform's enum number and the input, or "-" for none, to tell
        // the rows apart.
        const std::string at = std::to_string(static_cast<int>(c.platform)) + (c.input ? c.input : "-");
        EXPECT_EQ(pedals->activeSelf(), c.pedals) << at;
        EXPECT_EQ(android->activeSelf(), c.androidOnly) << at;
        EXPECT_EQ(windows->activeSelf(), c.windowsOnly) << at;
        EXPECT_EQ(phone->activeSelf(), c.phoneOnly) << at;
    }
}

TEST(VisibilitySwitches, FirstLogoGivesWayToTheSecondAfterTwoSeconds) {
    Harness h;
    SceneObject* pre = SceneObject::create("PreLogo");
    SceneObject* post = SceneObject::create("PostLogo");
    // PostLogo starts hidden, so seeing it active later proves that ChangeLogo switched it on.
    post->setActive(false);
    auto* logo = SceneObject::create("Logo")->addComponent<game::ChangeLogo>();
    logo->PreLogo = pre;
    logo->PostLogo = post;
    h.step(100);  // 1.67 s
    EXPECT_TRUE(pre->activeSelf());
    EXPECT_FALSE(post->activeSelf());
    // 130 steps in total, about 2.17 s at 60 a second, which is past the two-second change.
    h.step(30);
    EXPECT_FALSE(pre->activeSelf());
    EXPECT_TRUE(post->activeSelf());
}
