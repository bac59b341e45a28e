// Island themes and control modes.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::LevelFixture;

TEST(Theme, TableByLevel) {
    // Each row is one level with the settings it must receive. islandid runs from 1 to 5 and
    // starts again in each theme, so level 7 has island 2 and level 20 has island 5.
    struct Case {
        int level, islandid, coins;
        bool palms;
        const char* ground;
        int theme;
    };
    const Case cases[] = {
        {1, 1, 1, true, "sand", 0},     {3, 3, 3, true, "sand", 0},   {7, 2, 5, false, "asphalt", 1},
        {11, 1, 7, true, "grass", 2},   {16, 1, 10, false, "ice", 3}, {20, 5, 10, false, "ice", 3},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, since dressing changes the scene, the materials and the
        // global render settings.
        LevelFixture f;
        f.build(c.level);
        EXPECT_EQ(f.level->islandid, c.islandid) << c.level;
        EXPECT_EQ(f.level->CoinsToComplete, c.coins) << c.level;
        EXPECT_EQ(f.level->groundMaterial, c.ground) << c.level;
        // The fixture places two tagged palms for every level, so finding none means the theme
        // took them out.
        EXPECT_EQ(SceneObject::findWithTag("palm") != nullptr, c.palms) << c.level;
        // In the fixture's palette red is 0.1 times the theme and green 0.1 times the slot. Level
        // 11 uses theme 2, slot 1, so red must be 0.2.
        const Color expect = f.level->ColorPal[c.theme].ColorSet[1];
        EXPECT_FLOAT_EQ(f.trackMat->getColor("_color2").r, expect.r) << c.level;
        // Palette greens stop at 0.4, so this 0.5 cannot have come from a theme colour.
        EXPECT_FLOAT_EQ(f.trackMat->getColor("_Color").g, 0.5f);
        // Green tells the slots apart: ambient light takes slot 3 at 0.3 and fog takes slot 4 at
        // 0.4. A mix-up of the two would fail here.
        EXPECT_FLOAT_EQ(RenderSettings::ambientLight().g, f.level->ColorPal[c.theme].ColorSet[3].g);
        EXPECT_FLOAT_EQ(RenderSettings::fogColor().g, f.level->ColorPal[c.theme].ColorSet[4].g);
        EXPECT_EQ(f.coinText->text, "0 / " + std::to_string(c.coins) + " Coins");
    }
}

TEST(Theme, MissingLoadedLevelIsLevelZeroInTheFirstTheme) {
    LevelFixture f;
    // With false the fixture does not write the loadedlevel preference, so the level has to fall
    // back to 0 and to the sand theme.
    f.build(0, false);
    EXPECT_EQ(f.level->LevelID, 0);
    EXPECT_EQ(f.level->CoinsToComplete, 1);
    EXPECT_EQ(f.level->groundMaterial, "sand");
    EXPECT_FLOAT_EQ(f.trackMat->getColor("_color1").r, f.level->ColorPal[0].ColorSet[0].r);
}

TEST(Theme, SnowDressing) {
    LevelFixture plain;
    // Level 12 without snow is the baseline. Its values are checked before the second level is
    // built.
    plain.build(12);
    EXPECT_NEAR(plain.islandMat->color().r, 118 / 255.0f, 1e-5);
    EXPECT_EQ(plain.level->groundMaterial, "grass");

    LevelFixture snow;
    // Both flags are on before the first frame, since the dressing is applied there.
    snow.beforeStart = [](DaveDevudiLevelControl& l) { l.Snow = l.SnowMode = true; };
    snow.build(12);
    EXPECT_NEAR(snow.islandMat->color().r, 141 / 255.0f, 1e-5);
    EXPECT_NEAR(snow.islandMat->color().g, 217 / 255.0f, 1e-5);
    EXPECT_EQ(snow.level->groundMaterial, "snow");
    // Snow changes the ground and the island's colour but not the goal, which is still the 7 of
    // the grass levels.
    EXPECT_EQ(snow.level->CoinsToComplete, 7);
}

TEST(Theme, BeyondTwentyKeepsTheSceneSettings) {
    LevelFixture f;
    // Level 21 lies past the last themed level, so the goal of 4 set here must survive the start
    // instead of being replaced by a table value.
    f.beforeStart = [](DaveDevudiLevelControl& l) {
        l.CoinsToComplete = 4;
        l.maximallevls = 30;
    };
    f.build(21);
    EXPECT_EQ(f.level->CoinsToComplete, 4);
    EXPECT_EQ(f.level->groundMaterial, "");
}

TEST(Controls, DesktopUsesTheKeyboard) {
    LevelFixture f("desktop");
    f.build(5);
    // Steering mode 0 is the keyboard, and the choice is also written to the preferences.
    EXPECT_EQ(f.level->currentsteer, 0);
    EXPECT_EQ(f.car->controllerType, ControllerType::Keyboard);
    EXPECT_EQ(Prefs::getString("input"), "keyboard");
    EXPECT_EQ(Prefs::getInt("steer"), 0);
}

TEST(Controls, FirstStartOnAPhoneChoosesTilt) {
    LevelFixture f("phone");
    // No input or steer preference is written first, so this covers the defaults: tilt as mode 1
    // and the slider in the middle.
    f.build(5);
    EXPECT_EQ(f.level->currentsteer, 1);
    EXPECT_EQ(f.car->controllerType, ControllerType::Mobile);
    EXPECT_TRUE(f.car->steerWithAccelerometer);
    EXPECT_FALSE(f.car->steerWithWheel);
    EXPECT_EQ(Prefs::getString("input"), "touch");
    EXPECT_EQ(Prefs::getInt("steer"), 1);
    EXPECT_FLOAT_EQ(f.slider->value, 0.5f);
    // Sensitivity is twice the slider value, so the middle position of 0.5 gives 1.0.
    EXPECT_FLOAT_EQ(f.car->gyroSensitivity, 1.0f);
}

TEST(Controls, PhoneRestoresTheStoredWheelAndSensitivity) {
    LevelFixture f("phone");
    // The preferences go in before build because the level reads them on its first frame.
    Prefs::setString("input", "touch");
    Prefs::setInt("steer", 2);
    Prefs::setFloat("slidersens", 0.7f);
    f.build(5);
    EXPECT_EQ(f.level->currentsteer, 2);
    EXPECT_TRUE(f.car->steerWithWheel);
    EXPECT_FLOAT_EQ(f.slider->value, 0.7f);
    // The same doubling as on a first start: 0.7 * 2 = 1.4.
    EXPECT_FLOAT_EQ(f.car->gyroSensitivity, 1.4f);
    // The chosen mode's image takes the selected colour and the other one the unselected colour.
    EXPECT_EQ(f.wheel->color.g, f.level->SelectetColor.g);
    EXPECT_EQ(f.tilt->color.b, f.level->UnselectetColor.b);
    // On a phone the switch goes back and forth between 2 and 1 and stores each choice. It does
    // not pass through the keyboard mode.
    f.level->SwitchSteering();
    EXPECT_EQ(f.level->currentsteer, 1);
    EXPECT_EQ(Prefs::getInt("steer"), 1);
    f.level->SwitchSteering();
    EXPECT_EQ(f.level->currentsteer, 2);
    // After this call the same switch leads to mode 0 and stores keyboard as the input, even on a
    // phone.
    f.level->SetEditorControl();
    f.level->SwitchSteering();
    EXPECT_EQ(f.level->currentsteer, 0);
    EXPECT_EQ(Prefs::getString("input"), "keyboard");
}
