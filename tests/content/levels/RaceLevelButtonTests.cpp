// The race's own buttons, tapped on screen as a player would in a built level: the horn is
// heard, the view button puts the camera in the driver's seat and back, the boost button
// burns the bar and pushes the car on (with long flames on the pipes), and sliding tyres leave
// skid marks at the level's width.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/ExhaustFlame.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiElements.h"
#include "platform/vehicle/SkidMarkManager.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

constexpr const char* kFlameMesh = "meshes/car_flame";

struct Race : test::RaceLevelRun {
    std::unique_ptr<InputScriptPlayer> player;

    explicit Race(int n) {
        AudioSystem::get().setMixesWhenHeadless(true);
        open(n);
        runToRace(20);
    }
    // A tap on the named element, as the player's finger would make it.
    void tap(const std::string& name) {
        ASSERT_TRUE(ui::uiElementCentre(name).has_value()) << name << " is not on the screen";
        std::string why;
        auto script = InputScript::parse(std::to_string(Time::frameCount() + 2) + " tap " + name + "\n", why);
        ASSERT_TRUE(script) << why;
        player = std::make_unique<InputScriptPlayer>(h.engine(), *script,
                                                     [](const std::string& n) { return ui::uiElementCentre(n); });
        h.step(4);
        EXPECT_TRUE(player->error().empty()) << player->error();
    }
    // The flames drawn on the car now, and how far each sits from the nearer exhaust pipe.
    struct DrawnFlame {
        float offPipe;
        float length;
    };
    std::vector<DrawnFlame> drawnFlames() const {
        std::vector<DrawnFlame> out;
        for (auto* r : SceneObject::findObjectsOfType<MeshRenderer>()) {
            auto* f = r->getComponent<MeshFilter>();
            if (!r->enabled() || !f || !f->mesh() || f->mesh()->name() != kFlameMesh) continue;
            Transform& t = r->transform();
            if (&t.root() != &car->transform()) continue;
            float off = 1e9f;
            for (const char* pipe : {content::kExhaustPointL, content::kExhaustPointR})
                off = std::min(off, glm::length(t.position() - car->transform().find(pipe)->position()));
            out.push_back({off, t.lossyScale().z});
        }
        return out;
    }
    Vector3 cameraFromCar() const {
        return SceneObject::findWithTag("MainCamera")->transform().position() - car->transform().position();
    }
};

}  // namespace

TEST(RaceLevelButtons, TheHornButtonIsHeard) {
    Race r(2);
    r.tap("HornButton");
    r.h.stepSeconds(1.0f);
    AudioSource* horn = SceneObject::find("HornAudio")->getComponent<AudioSource>();
    ASSERT_NE(horn, nullptr);
    EXPECT_GT(horn->mixedFrames("horn"), 10000);
}

TEST(RaceLevelButtons, TheViewButtonSeatsTheCameraInTheCarAndBack) {
    Race r(2);
    const float behind = glm::length(r.cameraFromCar());
    EXPECT_GT(behind, 4.0f);  // the chase view
    r.tap("ViewButton");
    r.level->currentCar->throttleInput = 1.0f;
    r.h.stepSeconds(1.5f);
    // In the seat: within the car, looking where it drives.
    EXPECT_LT(glm::length(r.cameraFromCar()), 2.0f);
    const Vector3 look = SceneObject::findWithTag("MainCamera")->transform().forward();
    EXPECT_GT(glm::dot(look, r.car->transform().forward()), 0.95f);
    r.tap("ViewButton");
    r.h.stepSeconds(1.5f);
    EXPECT_GT(glm::length(r.cameraFromCar()), 4.0f);
}

TEST(RaceLevelButtons, TheBoostButtonBurnsTheBarAndPushesTheCarOn) {
    // Two runs from the same start, one with the boost pressed.
    float speeds[2] = {0, 0};
    for (int boosted = 0; boosted < 2; ++boosted) {
        Race r(2);
        r.level->currentCar->throttleInput = 1.0f;
        r.h.stepSeconds(0.5f);
        if (boosted) r.tap("BoostButton");
        r.h.stepSeconds(1.0f);
        speeds[boosted] = r.level->currentCar->speed;
        if (boosted) {
            SceneObject* bar = SceneObject::find("BoostBar");
            ASSERT_NE(bar, nullptr) << "the bar shows while it burns";
            EXPECT_LT(bar->getComponent<ui::Image>()->fillAmount, 0.9f);
        }
    }
    EXPECT_GT(speeds[1], speeds[0] + 5.0f);
}

TEST(RaceLevelButtons, ACarOnTheMoveShowsAFlameOnEachPipeAndTheBoostLongerOnes) {
    Race r(2);
    r.level->currentCar->throttleInput = 1.0f;
    r.h.stepSeconds(1.5f);
    ASSERT_GT(r.level->currentCar->speed, 20.0f);
    std::vector<Race::DrawnFlame> flames = r.drawnFlames();
    ASSERT_EQ(flames.size(), 2u) << "one flame per pipe while the car drives";
    for (const auto& f : flames) EXPECT_LT(f.offPipe, 0.01f) << "a flame off the pipes";
    // Whatever the boost control shows is flame, nothing else.
    SceneObject* shown = &r.car->transform().find(content::kDrivingFlames)->sceneObject();
    ASSERT_TRUE(shown->activeInHierarchy());
    for (auto* part : SceneObject::findObjectsOfType<MeshFilter>()) {
        if (!part->transform().isChildOf(shown->transform())) continue;
        EXPECT_EQ(part->mesh()->name(), kFlameMesh) << part->sceneObject().name();
    }

    r.tap("BoostButton");
    r.h.stepSeconds(0.5f);
    flames = r.drawnFlames();
    ASSERT_EQ(flames.size(), 4u) << "the bar's flames join the driving ones";
    float longest = 0.0f;
    for (const auto& f : flames) {
        EXPECT_LT(f.offPipe, 0.01f) << "a flame off the pipes";
        longest = std::max(longest, f.length);
    }
    EXPECT_GT(longest, 1.0f) << "the boost burns long flames";
}

TEST(RaceLevelButtons, SlidingTyresLeaveMarksAtTheLevelsWidth) {
    Race r(2);
    auto* skids = SceneObject::findObjectOfType<SkidMarkManager>();
    ASSERT_NE(skids, nullptr) << "no skid-mark manager in the scene";
    EXPECT_FLOAT_EQ(skids->markWidth, 0.9f);
    EXPECT_EQ(skids->count(), 0);
    // Full gas, then the brakes hard with the wheel turned.
    r.level->currentCar->throttleInput = 1.0f;
    r.h.stepSeconds(3.0f);
    r.level->currentCar->throttleInput = 0.0f;
    r.level->currentCar->brakeInput = 1.0f;
    r.level->currentCar->steerInput = 1.0f;
    r.h.stepSeconds(1.5f);
    ASSERT_GT(skids->count(), 4);
    const SkidSection& s = skids->sections().back();
    EXPECT_NEAR(glm::length(s.right - s.left), 0.9f, 0.05f);
}
