#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/BackKey.h"
#include "platform/engine/Component.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

namespace {

// Something on screen that wants the back key at a depth while it is open, and counts the
// presses and releases it was given.
class Owner : public Component {
public:
    std::optional<int> depth;
    int downs = 0, ups = 0;
    bool releasesClaim = true;
    void onEnable() override {
        BackKey::claim(this, [this] { return depth; });
    }
    void onDisable() override {
        if (releasesClaim) BackKey::release(this);
    }
    void onUpdate() override {
        if (BackKey::downFor(this)) ++downs;
        if (BackKey::upFor(this)) ++ups;
    }
};

Owner* owner(const std::string& name, std::optional<int> depth) {
    Owner* o = SceneObject::create(name)->addComponent<Owner>();
    o->depth = depth;
    return o;
}

}  // namespace

TEST(BackKeyOwners, EachPressGoesToTheFrontMostClaimantOnly) {
    struct Case {
        const char* what;
        std::optional<int> menu, dialog;
        int menuGets, dialogGets;
    };
    const Case cases[] = {
        {"dialog open in front of the menu", 1000, -1500000, 0, 1},
        {"dialog closed: the menu", 1000, std::nullopt, 1, 0},
        {"nobody wants it", std::nullopt, std::nullopt, 0, 0},
        {"equal depth: the earlier claim", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        Owner* menu = owner("Menu", c.menu);
        Owner* dialog = owner("Dialog", c.dialog);
        h.step();
        h.tapKey(KeyCode::Escape);
        h.step(2);
        EXPECT_EQ(menu->downs, c.menuGets);
        EXPECT_EQ(menu->ups, c.menuGets);
        EXPECT_EQ(dialog->downs, c.dialogGets);
        EXPECT_EQ(dialog->ups, c.dialogGets);
    }
}

TEST(BackKeyOwners, TheReleaseStaysWithTheOwnerOfThePressEvenWhenItClosedMeanwhile) {
    Harness h;
    Owner* menu = owner("Menu", backkey::kScene);
    Owner* dialog = owner("Dialog", backkey::kSocialDialog);
    h.step();
    h.pressKey(KeyCode::Escape);
    h.step();
    EXPECT_EQ(dialog->downs, 1);
    dialog->depth.reset();  // the dialog closed on the press
    h.step(3);               // the key is held
    h.releaseKey(KeyCode::Escape);
    h.step();
    EXPECT_EQ(dialog->ups, 1);
    EXPECT_EQ(menu->downs + menu->ups, 0) << "the menu behind must not act on the closing press";

    // The next press is the menu's.
    h.tapKey(KeyCode::Escape);
    h.step(2);
    EXPECT_EQ(menu->downs, 1);
    EXPECT_EQ(menu->ups, 1);
}

TEST(BackKeyOwners, AReleaseWithoutItsPressAndAGoneOwner) {
    Harness h;
    // The key went down before anybody claimed it: its release goes to the front claimant.
    h.pressKey(KeyCode::Escape);
    h.step();
    Owner* menu = owner("Menu", backkey::kScene);
    h.step();
    h.releaseKey(KeyCode::Escape);
    h.step();
    EXPECT_EQ(menu->downs, 0);
    EXPECT_EQ(menu->ups, 1);

    // An owner destroyed without releasing its claim is skipped, not called.
    Owner* dialog = owner("Dialog", backkey::kQuitDialog);
    dialog->releasesClaim = false;
    h.step();
    destroyImmediate(&dialog->sceneObject());
    h.tapKey(KeyCode::Escape);
    h.step(2);
    EXPECT_EQ(menu->ups, 2);
}
