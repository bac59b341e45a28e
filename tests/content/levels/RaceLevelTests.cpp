// Race scenes built from their layouts, their failure on a broken layout, and whole races
// driven by the autopilot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "content/Autopilot.h"
#include "content/RaceLevelBuilder.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelText.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Transform.h"
#include "game/level/RaceCar.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/Texture2D.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;
using cc::game::DaveDevudiLevelControl;
using cc::test::RaceLevelRun;

TEST(RaceScenes, TableHoldsTwentyLevelsAtLevelPlusTwo) {
    auto scenes = raceLevelScenes();
    ASSERT_EQ(scenes.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(scenes[i].buildIndex, i + 3);
        EXPECT_EQ(scenes[i].name, "Level" + std::to_string(i + 1));
    }
}

TEST(RaceScenes, LevelSevenHasItsContentAndTheDarkTheme) {
    RaceLevelRun r;
    DaveDevudiLevelControl* level = r.open(7);
    ASSERT_NE(level, nullptr);
    for (const char* name : {"island_empty", "SpawnPosition", "CheckpointManager", "trackend", "FollowCamera",
                             "PlayerCar", "Water", "Canvas"})
        EXPECT_NE(SceneObject::find(name), nullptr) << name;
    EXPECT_EQ(SceneObject::find("Water")->tag(), "Water");
    LevelLayout layout = loadLevelLayout(levelLayoutPath(7));
    EXPECT_EQ(level->LevelCoinAmount, static_cast<int>(layout.coins.size()));
    EXPECT_EQ(SceneObject::find("CheckpointManager")->transform().childCount(),
              static_cast<int>(layout.checkpoints.size()));
    EXPECT_EQ(level->CoinsToComplete, 5);
    EXPECT_EQ(level->groundMaterial, "asphalt");
    EXPECT_EQ(SceneObject::findWithTag("palm"), nullptr);  // the dark theme hides them
    EXPECT_FLOAT_EQ(level->GameTime, layout.clock);
    EXPECT_FLOAT_EQ(level->TrackMaterial->getColor("_color1").r, level->ColorPal[1].ColorSet[0].r);
    EXPECT_FLOAT_EQ(RenderSettings::fogColor().b, level->ColorPal[1].ColorSet[4].b);
    // The car stands on the spawn point.
    EXPECT_LT(glm::length(SceneObject::find("PlayerCar")->transform().position() -
                          SceneObject::find("SpawnPosition")->transform().position()),
              0.01f);
}

TEST(RaceScenes, LevelSixteenIsIce) {
    RaceLevelRun r;
    DaveDevudiLevelControl* level = r.open(16);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->groundMaterial, "ice");
    EXPECT_EQ(level->CoinsToComplete, 10);
    EXPECT_EQ(level->islandid, 1);
    EXPECT_EQ(SceneObject::findWithTag("palm"), nullptr);
    EXPECT_FLOAT_EQ(level->TrackMaterial->getColor("_color1").b, level->ColorPal[3].ColorSet[0].b);
}

TEST(RaceScenes, BrokenLayoutFailsTheLoadWithTheFileAndThePiece) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("cc-broken-levels-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "level05.txt") << "level 5\nclock 40\ncountdown 5\nmodewait 5\ntrack 10\n"
                                          "point 0 0\npoint 50 0\npoint 25 40\ncoin 1 1\ncheckpoint 1 1 0\ntrackend 0 0 0\n";
    ::setenv("CC_LEVEL_DIR", dir.c_str(), 1);
    LogCapture log;
    {
        RaceLevelRun r;
        r.load(5);
        r.h.step(2);
        EXPECT_TRUE(r.h.engine().quitRequested());
        EXPECT_EQ(r.h.engine().exitCode(), 2);
    }
    ::unsetenv("CC_LEVEL_DIR");
    fs::remove_all(dir);
    EXPECT_TRUE(log.contains("level05.txt: missing 'spawn'")) << log.text();
}

TEST(Autopilot, CompletesEveryLevelWithStars) {
    int airborne = 0;  // levels where the bot earned points in the air
    int hazardous = 0;  // levels where hazards acted on the bot's car
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        RaceLevelRun r;
        ASSERT_TRUE(r.loadWithBot(level));
        EXPECT_EQ(Prefs::getInt("loadedlevel"), level);
        Harness& h = r.h;
        testing::internal::CaptureStdout();
        h.stepUntil([&] { return h.engine().quitRequested(); }, 60 * 150);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(h.engine().quitRequested());
        EXPECT_EQ(h.engine().exitCode(), 0);
        auto* control = SceneObject::find("Manager")->getComponent<DaveDevudiLevelControl>();
        EXPECT_GE(control->CoinAmount, control->CoinsToComplete) << out;
        EXPECT_NE(out.find("level " + std::to_string(level) + ": "), std::string::npos) << out;
        EXPECT_NE(out.find(" stars="), std::string::npos);
        EXPECT_EQ(out.find("stars=0"), std::string::npos) << out;
        // The second the third star's coins were in: a second of the race on a three-star run,
        // "-" on any other.
        const size_t t3 = out.find(" t3=");
        ASSERT_NE(t3, std::string::npos) << out;
        ASSERT_NE(out.find(" air="), std::string::npos) << out;
        if (std::stoi(out.substr(out.find(" air=") + 5)) > 0) ++airborne;
        const std::string when = out.substr(t3 + 4, out.find_first_of(" \n", t3 + 4) - t3 - 4);
        // Hazards that acted on the car: mines, catapults, totems, wrecks and props the bot met.
        const size_t hits = out.find(" hits=", t3);
        ASSERT_NE(hits, std::string::npos) << out;
        if (std::stoi(out.substr(hits + 6)) > 0) ++hazardous;
        if (out.find("stars=3") != std::string::npos) {
            ASSERT_NE(when, "-") << out;
            EXPECT_GE(std::stoi(when), 1) << out;
            EXPECT_LE(std::stoi(when), static_cast<int>(loadLevelLayout(levelLayoutPath(level)).clock) + 60) << out;
        } else {
            EXPECT_EQ(when, "-") << out;
        }
        std::printf("%s", out.c_str());
    }
    // Ramps that the bot's speed carries for more than a second, on a good many levels.
    EXPECT_GE(airborne, 5);
    // The levels from 6 on carry hazards on the road; the bot meets them on most of them.
    EXPECT_GE(hazardous, 8);
}

// On a phone or a tablet the race steers by tilting the device unless the player chose the
// on-screen wheel: the bot tilts it then, as a player would, and plays the level as well.
TEST(Autopilot, DrivesAHandheldThatSteersByTilting) {
    for (const char* device : {"phone", "tablet"}) {
        SCOPED_TRACE(device);
        RaceLevelRun r(device);
        ASSERT_TRUE(r.loadWithBot(1));
        Harness& h = r.h;
        testing::internal::CaptureStdout();
        h.stepUntil([&] { return h.engine().quitRequested(); }, 60 * 150);
        const std::string out = testing::internal::GetCapturedStdout();
        auto* car = SceneObject::find("Manager")->getComponent<DaveDevudiLevelControl>()->currentCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->steerWithAccelerometer) << "the handheld's own way to steer";
        EXPECT_NE(out.find("level 1: "), std::string::npos) << out;
        EXPECT_EQ(out.find("stars=0"), std::string::npos) << out;
    }
}

TEST(Autopilot, LeavesOtherScenesAlone) {
    Harness h;
    EXPECT_FALSE(installAutopilot(false, false, 5));
    EXPECT_FALSE(Prefs::hasKey("loadedlevel"));
    EXPECT_TRUE(installAutopilot(true, false, 0));
    EXPECT_FALSE(Prefs::hasKey("loadedlevel"));
}

TEST(RaceScreen, ButtonsAndTextsWorkThroughTheToolkit) {
    RaceLevelRun r("phone");
    DaveDevudiLevelControl* level = r.open(5);
    Harness& h = r.h;
    ASSERT_NE(level, nullptr);
    auto screenPoint = [](const char* name) {
        SceneObject* o = SceneObject::find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? ui::rectTransformOf(*o)->screenPosition() : Vector2(0);
    };
    level->Points = 12;
    h.click(screenPoint("MediumStabilisationButton"));
    h.step(2);
    EXPECT_TRUE(level->stabilizerset);
    EXPECT_EQ(level->Points, 0);
    EXPECT_FALSE(SceneObject::find("StabilizerWindow"));
    h.stepUntil([&] { return level->GameStartet; }, 600);
    h.step();
    EXPECT_EQ(SceneObject::find("TimeText")->getComponent<ui::Text>()->text, level->TimeText->text);
    EXPECT_EQ(SceneObject::find("CoinText")->getComponent<ui::Text>()->text, "0 / 3 Coins");
    // The pause button pauses on the press and resumes on the next one.
    EXPECT_TRUE(SceneObject::find("CarUI"));  // pedals and wheel on a phone
    const Vector2 pause = screenPoint("MenuButton");
    h.touchDown(pause);
    h.step(2);
    EXPECT_TRUE(level->GamePaused);
    h.touchUp(pause);
    h.step();
    h.click(screenPoint("WheelButton"));
    h.step(2);
    EXPECT_EQ(level->currentsteer, 2);
    h.click(screenPoint("ResumeButton"));
    h.step(2);
    EXPECT_FALSE(level->GamePaused);
    EXPECT_TRUE(level->CountdownActive);
}

TEST(RaceScreen, PedalsDriveTheCarOnAPhone) {
    RaceLevelRun r("phone");
    DaveDevudiLevelControl* level = r.open(4);
    ASSERT_NE(level, nullptr);
    r.runToRace(0, RaceLevelRun::Mode::Medium, 600);
    Harness& h = r.h;
    Vector2 corners[4];
    ui::rectTransformOf(*SceneObject::find("gas"))->getWorldCorners(corners);
    const Vector2 gas = (corners[0] + corners[2]) * 0.5f;
    const Vector3 start = SceneObject::find("PlayerCar")->transform().position();
    h.touchDown(gas);
    h.stepSeconds(2.0f);
    EXPECT_FLOAT_EQ(level->currentCar->throttleInput, 1.0f);
    EXPECT_GT(level->currentCar->speed, 20.0f);
    EXPECT_GT(glm::length(SceneObject::find("PlayerCar")->transform().position() - start), 5.0f);
    h.touchUp(gas);
    h.step(2);
    EXPECT_FLOAT_EQ(level->currentCar->throttleInput, 0.0f);
}

TEST(RaceScenes, DevelopmentRunChainsLevelsWithoutTheAdService) {
    RaceLevelRun r;
    EXPECT_FALSE(installAutopilot(false, true, 5));
    DaveDevudiLevelControl* level = r.open(3);
    Harness& h = r.h;
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->developmentRun);
    level->LoadNextLevel();  // no "VelmoraVideoAds" here: a development run loads at once
    h.step(3);
    EXPECT_EQ(Scenes::activeScene().buildIndex, 6);
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 4);
}

TEST(Autopilot, PlaysAChainOfLevelsThroughTheNextButton) {
    RaceLevelRun r;
    ASSERT_TRUE(installAutopilot(true, true, 3, 2));
    Scenes::load(3);
    Harness& h = r.h;
    testing::internal::CaptureStdout();
    h.stepUntil([&] { return h.engine().quitRequested(); }, 60 * 300);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(h.engine().exitCode(), 0);
    EXPECT_NE(out.find("level 1: "), std::string::npos) << out;
    EXPECT_NE(out.find("level 2: "), std::string::npos) << out;
    EXPECT_EQ(out.find("level 3: "), std::string::npos) << out;
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 2);
    EXPECT_EQ(Scenes::activeScene().buildIndex, 4);
}

// Each theme has a sky of its own: the camera draws the sky dome after the other opaque objects
// (behind all of them), within its far plane, showing the theme's sky picture, and no two themes'
// skies share a colour overhead.
TEST(RaceScenes, EachThemeDrawsASkyOfItsOwn) {
    std::vector<Color> overhead;
    for (int level : {1, 7, 12, 17}) {
        SCOPED_TRACE(level);
        RaceLevelRun r;
        r.load(level);
        r.h.step(3);
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const RenderList list = buildRenderList(*camera);
        ASSERT_FALSE(list.opaque.empty());
        const DrawItem& sky = list.opaque.back();
        ASSERT_TRUE(sky.renderer);
        EXPECT_EQ(sky.renderer->sceneObject().name(), "SkyTop") << "the sky is the last opaque item";
        ASSERT_TRUE(sky.mesh);
        EXPECT_GT(sky.mesh->vertices.size(), 100u);
        // Around the camera, and no farther than it draws.
        const Transform& dome = sky.renderer->transform();
        EXPECT_LT(glm::length(dome.position() - camera->transform().position()), 1.0f);
        EXPECT_LT(dome.lossyScale().x, camera->farClipPlane);
        EXPECT_GT(dome.lossyScale().x, camera->farClipPlane * 0.5f);
        const std::shared_ptr<Texture2D> picture = sky.material->mainTexture();
        ASSERT_TRUE(picture) << "the theme's sky picture";
        overhead.push_back(picture->getPixel(picture->width() / 2, picture->height() / 2));
    }
    for (size_t a = 0; a < overhead.size(); ++a)
        for (size_t b = a + 1; b < overhead.size(); ++b) {
            const Color &p = overhead[a], &q = overhead[b];
            EXPECT_GT(std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b), 0.1f) << "themes " << a << " and " << b;
        }
}
