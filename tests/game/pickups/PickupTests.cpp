// Driving the car's body through trigger volumes: coins, clocks, checkpoints, helmets, magnets,
// water, catapults, and what happens outside the running race.
#include <gtest/gtest.h>

#include <algorithm>

#include "RaceFixture.h"
#include "game/level/LevelAudio.h"
#include "game/pickups/DaveDevudiTextTranslate.h"
#include "game/pickups/FollowTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/FollowCamera.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::RaceFixture;

namespace {
// The race clock loses one of these per stepped frame. driveTo() steps three frames, so the
// expected times below take off 3 * kFrame for each drive. It must match the fixture's default
// frame time.
constexpr float kFrame = 1.0f / 60.0f;

// Copies made from a template carry the "(Clone)" suffix, so the template itself is not counted.
int clonesOf(const std::string& name) {
    int n = 0;
    for (SceneObject* o : SceneObject::allObjects())
        if (o->name() == name + "(Clone)") ++n;
    return n;
}
}  // namespace

TEST(Pickups, CoinAndClockCountShowTheirTextAndDisappear) {
    RaceFixture f;
    f.build();
    f.startRace();
    SceneObject* coin = f.volume("coin", "Coin", Vector3(0, 0.5f, 5));
    SceneObject* clock = f.volume("clock", "Clock", Vector3(10, 0.5f, 5));
    f.h.step();

    f.driveTo(Vector3(0, 0.5f, 5));
    EXPECT_EQ(f.level->CoinAmount, 1);
    EXPECT_EQ(f.coinText->text, "1 / 1 Coins");
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(f.flyingTexts(), std::vector<std::string>{"+ 1"});
    EXPECT_EQ(f.flyingTargets(), std::vector<std::string>{"CoinText"});
    EXPECT_EQ(clonesOf("CoinPickUpEffect"), 1);
    EXPECT_EQ(f.coins->CollectAudio->lastPlayed, "coin");

    const float before = f.level->GameTime;
    f.driveTo(Vector3(10, 0.5f, 5));
    // The drive costs three frames, 0.05 s, while the clock gives 30 s: the net gain is 29.95 s.
    EXPECT_NEAR(f.level->GameTime, before + 30.0f - 3 * kFrame, 1e-3f);
    EXPECT_FALSE(clock->activeSelf());
    // The newest text is last, so this holds whether or not the coin's text is still flying.
    EXPECT_EQ(f.flyingTexts().back(), "+ 30 sec");
    EXPECT_EQ(f.flyingTargets().back(), "TimeText");
    EXPECT_EQ(f.coins->CollectAudio->lastPlayed, "clock");

    // Driving back through the hidden coin gives nothing more.
    f.driveTo(Vector3(0, 0.5f, -10));
    // The drive to z = -10 took the car clear of the coin's place, so this is a new entry and not
    // a contact carried on.
    f.driveTo(Vector3(0, 0.5f, 5));
    EXPECT_EQ(f.level->CoinAmount, 1);
}

TEST(Pickups, CheckpointsCountOnlyInOrderAndStopBeforeTheTrackEnd) {
    RaceFixture f;
    f.build();
    // The fixture lists three checkpoints itself; the track end has joined them by the time
    // build() returns.
    ASSERT_EQ(f.waypoints->CheckPoints.size(), 4u);  // three and the track end
    EXPECT_EQ(f.waypoints->CheckPoints.back().get(), f.trackEnd);
    EXPECT_EQ(f.arrow->getComponent<FollowTarget>()->target.get(), f.checkpoints[0]);
    f.startRace();

    // Out of order: the second one gives nothing and stays active.
    float before = f.level->GameTime;
    // z = 40 is the checkpoint with index 1 while index 0 is still current. The car is placed
    // there directly, so it does not touch the one at z = 20 on the way.
    f.driveTo(Vector3(0, 0.5f, 40));
    EXPECT_NEAR(f.level->GameTime, before - 3 * kFrame, 1e-3f);
    EXPECT_TRUE(f.checkpoints[1]->getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(f.waypoints->currentcheckpoint, 0);
    EXPECT_TRUE(f.flyingTexts().empty());

    // In order: +3 s each, the arrow moves on, the volume is switched off.
    for (int i = 0; i < 3; ++i) {
        before = f.level->GameTime;
        // Backing off to z = -10 clears every checkpoint, and the track end at z = -5 as well: the
        // car's box then reaches from -11.8 to -8.2.
        f.driveTo(Vector3(0, 0.5f, -10));
        f.driveTo(Vector3(0, 0.5f, 20.0f * (i + 1)));
        // Two drives make six frames, 0.1 s, so each pass gains 3 - 0.1 = 2.9 s.
        EXPECT_NEAR(f.level->GameTime, before + 3.0f - 6 * kFrame, 1e-3f) << "checkpoint " << i;
        EXPECT_FALSE(f.checkpoints[static_cast<size_t>(i)]->getComponent<BoxCollider>()->enabled());
    }
    EXPECT_EQ(f.flyingTexts(), (std::vector<std::string>{"+ 3 sec", "+ 3 sec", "+ 3 sec"}));
    // The advance stops at the last checkpoint: the track end never becomes current and gives nothing.
    EXPECT_EQ(f.waypoints->currentcheckpoint, 2);
    EXPECT_EQ(f.arrow->getComponent<FollowTarget>()->target.get(), f.checkpoints[2]);
    before = f.level->GameTime;
    const int coins = f.level->CoinAmount;
    // This is where the track end stands. Touching it costs the usual three frames and brings
    // neither time nor coins.
    f.driveTo(Vector3(0, 0.5f, -5));
    EXPECT_NEAR(f.level->GameTime, before - 3 * kFrame, 1e-3f);
    EXPECT_EQ(f.level->CoinAmount, coins);
}

TEST(Pickups, HelmetPointsShowAtTheNextPointsUpdate) {
    RaceFixture f;
    f.build();
    f.startRace();
    // Held through a Ref because the helmet is destroyed when taken, not just hidden like a coin.
    // The handle then tests false, where a plain pointer would be left dangling.
    Ref<SceneObject> helmet = f.volume("helmet", "Helmet", Vector3(0, 0.5f, 5));
    const std::string shown = f.pointText->text;
    f.driveTo(Vector3(0, 0.5f, 5));
    EXPECT_EQ(f.level->Points, 1000);
    // The points have already been added, but the helmet does not refresh the counter.
    EXPECT_EQ(f.pointText->text, shown);
    EXPECT_FALSE(helmet);
    EXPECT_EQ(f.flyingTexts(), std::vector<std::string>{"+ 1000"});
    EXPECT_EQ(f.flyingTargets(), std::vector<std::string>{"CoinText"});
    EXPECT_EQ(f.coins->CollectAudio->lastPlayed, "helmet");
    // The next change of points writes the whole sum, 1000 + 10, so the helmet's share appears
    // with it.
    f.level->PointCollect(10);
    EXPECT_EQ(f.pointText->text, "1010 Points");
}

TEST(Pickups, OneMagnetAtATimePullsCoinsToTheCar) {
    RaceFixture f;
    f.build();
    f.startRace();
    SceneObject* first = f.volume("magnet1", "magnet", Vector3(0, 0.5f, 5));
    // The distance keeps the first drive to one magnet: with the car at z = 5 its box ends at 6.8,
    // and this volume begins at 7.
    SceneObject* second = f.volume("magnet2", "magnet", Vector3(0, 0.5f, 8));
    // A coin straight ahead of the car, before the first checkpoint (the cast sees only the first thing it meets).
    SceneObject* coin = f.volume("coin", "Coin", Vector3(0, 0.5f, 15), Vector3(1, 1, 1));
    f.driveTo(Vector3(0, 0.5f, 5));
    EXPECT_TRUE(f.magnet->Attraction);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(f.flyingTexts(), std::vector<std::string>{"Magnet"});
    EXPECT_EQ(f.flyingTargets(), std::vector<std::string>{"Special"});
    EXPECT_EQ(clonesOf("CoinPickUpEffect"), 0);  // no effect for a magnet

    f.driveTo(Vector3(0, 0.5f, 8));
    // At z = 8 the car does overlap this magnet, but the first is still active, so the second is
    // neither used up nor announced.
    EXPECT_TRUE(second->activeSelf()) << "a second magnet stays in the world";
    EXPECT_EQ(f.flyingTexts().size(), 1u);

    // The coin is caught by the cast and flies in until the car collects it.
    f.h.stepUntil([&] { return f.level->CoinAmount == 1; }, 120);
    EXPECT_EQ(f.level->CoinAmount, 1);
    EXPECT_FALSE(coin->activeSelf());
    // A collected coin must also leave the magnet's list, or the magnet would go on pulling an
    // object that is already hidden.
    EXPECT_TRUE(f.magnet->AttractetCoins.empty());

    // After its active time the magnet is idle and the second one can be taken.
    f.h.stepSeconds(2.1f);
    // The fixture sets ActiveTime to 2 s, so the 2.1 s just stepped outlast it even when counted
    // from the last frame before them.
    EXPECT_FALSE(f.magnet->Attraction);
    // The car still stands in the refused magnet. At z = 0 its front reaches 1.8, well short of 7,
    // so the next drive enters that volume afresh.
    f.driveTo(Vector3(0, 0.5f, 0));
    f.driveTo(Vector3(0, 0.5f, 8));
    EXPECT_TRUE(f.magnet->Attraction);
    EXPECT_FALSE(second->activeSelf());
}

TEST(Pickups, NothingIsCollectedOutsideTheRunningRace) {
    struct Case {
        const char* when;
        std::function<void(RaceFixture&)> enter;
    };
    const std::vector<Case> cases = {
        {"mode window", [](RaceFixture&) {}},
        {"countdown",
         [](RaceFixture& f) {
             f.level->SetMediumStabilisation();
             // Half a second is far less than the fixture's 5 s countdown, so the race cannot have
             // started yet. The assertion below confirms the state; if it fails it leaves this
             // lambda, not the whole test.
             f.h.step(30);
             ASSERT_TRUE(f.level->CountdownActive);
         }},
        {"pause",
         [](RaceFixture& f) {
             f.startRace();
             f.level->PauseGame();
         }},
        {"after the end",
         [](RaceFixture& f) {
             f.startRace();
             f.level->GameOver("timeup");
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and race, so no coin, text or clock value carries over
        // from the state before.
        RaceFixture f;
        f.build();
        c.enter(f);
        // The pickups are added after the state has been entered, so none can be taken during
        // startRace(). All three share one spot, and a single drive meets them together.
        SceneObject* coin = f.volume("coin", "Coin", Vector3(0, 0.5f, 5));
        SceneObject* helmet = f.volume("helmet", "Helmet", Vector3(0, 0.5f, 5));
        SceneObject* magnet = f.volume("magnet", "magnet", Vector3(0, 0.5f, 5));
        const float time = f.level->GameTime;
        f.driveTo(Vector3(0, 0.5f, 20));  // the first checkpoint too
        f.driveTo(Vector3(0, 0.5f, 5));
        EXPECT_EQ(f.level->CoinAmount, 0) << c.when;
        EXPECT_EQ(f.level->Points, 0) << c.when;
        // The clock may stand still or run down, depending on the state, but the first checkpoint
        // must not add its seconds.
        EXPECT_LE(f.level->GameTime, time) << c.when;
        EXPECT_EQ(f.waypoints->currentcheckpoint, 0) << c.when;
        EXPECT_TRUE(coin->activeSelf() && helmet->activeSelf() && magnet->activeSelf()) << c.when;
        EXPECT_FALSE(f.magnet->Attraction) << c.when;
        EXPECT_TRUE(f.flyingTexts().empty()) << c.when;
    }
}

TEST(Pickups, WaterSplashesAndRespawnsAtTheStart) {
    RaceFixture f;
    f.build();
    f.startRace();
    // Placed well to the side of the track, so the car meets water and no checkpoint.
    f.volume("sea", "Water", Vector3(50, 0.5f, 50), Vector3(10, 2, 10));
    SceneObject* camObj = SceneObject::create("FollowCam");
    auto* follow = camObj->addComponent<FollowCamera>();
    follow->target = &f.carObj->transform();
    f.driveTo(Vector3(50, 0.5f, 50));
    EXPECT_EQ(clonesOf("WaterSplash"), 1);
    ASSERT_TRUE(follow->target);
    // The camera is handed over to the splash, so it does not stay on the car while that waits to
    // be put back.
    EXPECT_EQ(follow->target->sceneObject().name(), "WaterSplash(Clone)");
    f.h.stepSeconds(1.1f);
    // This is the fixture's SpawnPosition. The 1.1 s before it cover the wait between the splash
    // and the respawn.
    EXPECT_NEAR(glm::distance(f.carObj->transform().position(), Vector3(0, 0.5f, -20)), 0.0f, 1e-3f);
}

namespace {
// Takes the place of a real catapult: it registers a handler under the name "DoPump" and counts
// the calls, so the test depends on the call alone and not on any launch.
class PumpProbe : public Component {
public:
    PumpProbe() { on("DoPump", &PumpProbe::DoPump); }
    void DoPump() { ++pumps; }
    int pumps = 0;
};
}  // namespace

TEST(Pickups, CatapultVolumesPumpTheirCatapultWhenThereIsOne) {
    RaceFixture f;
    f.build();
    f.startRace();
    f.volume("bare", "catapult", Vector3(10, 0.5f, 5));
    auto* pump = f.volume("catapult", "catapult", Vector3(0, 0.5f, 5))->addComponent<PumpProbe>();
    f.driveTo(Vector3(10, 0.5f, 5));  // no catapult on it: skipped
    f.driveTo(Vector3(0, 0.5f, 5));
    // The car stays in the volume for the three frames of the drive, yet the pump runs once, for
    // the entry.
    EXPECT_EQ(pump->pumps, 1);
}

TEST(FlyingText, StartsAtTheCarGlidesToItsCounterAndGoes) {
    RaceFixture f;
    f.build();
    f.startRace();
    f.coins->SpawnText("Hello", f.pointsTarget);
    f.h.step();
    auto texts = SceneObject::findObjectsOfType<DaveDevudiTextTranslate>();
    ASSERT_EQ(texts.size(), 1u);
    SceneObject& copy = texts[0]->sceneObject();
    EXPECT_EQ(copy.transform().parent(), &SceneObject::find("Canvas")->transform());
    EXPECT_EQ(copy.getComponent<LevelText>()->text, "Hello");
    auto* rect = copy.getComponent<ui::RectTransform>();
    // The copy has the same top-right anchor as the counter, so its anchoredPosition can be
    // compared directly with the counter's (-100, -120).
    EXPECT_EQ(rect->anchorMin, Vector2(1, 1));
    f.h.step(20);
    // After 21 frames, about a third of a second, the text is within one unit of its counter. It
    // is still alive here and has gone one second later.
    EXPECT_LT(glm::distance(rect->anchoredPosition, Vector2(-100, -120)), 1.0f);
    f.h.stepSeconds(1.0f);
    EXPECT_TRUE(SceneObject::findObjectsOfType<DaveDevudiTextTranslate>().empty());

    // The coin bonus shows the effect and a text, the coins stay.
    f.coins->SetCoinBonus(10);
    EXPECT_EQ(f.flyingTexts(), std::vector<std::string>{"+ 10"});
    EXPECT_EQ(f.level->CoinAmount, 0);
}

TEST(Arrow, FollowsTheCurrentCheckpointAndMovesWithTheView) {
    RaceFixture f;
    f.build();
    f.h.step();
    const Vector3 toCheckpoint = glm::normalize(f.checkpoints[0]->transform().position() - f.arrow->transform().position());
    // A dot product above 0.999 means the arrow points within about 2.6 degrees of the checkpoint.
    EXPECT_GT(glm::dot(f.arrow->transform().forward(), toCheckpoint), 0.999f);
    f.level->SwitchViewFps();
    // The arrow is a child of the car, so these are offsets from it: 3.3 ahead in this view, 1.8
    // behind in the normal one.
    EXPECT_EQ(f.arrow->transform().localPosition(), Vector3(0, -0.25f, 3.3f));
    f.level->SwitchViewNormal();
    EXPECT_EQ(f.arrow->transform().localPosition(), Vector3(0, -0.25f, -1.8f));
}

TEST(Pickups, ACarOfSeveralCollidersTakesEachPickupOnce) {
    RaceFixture f;
    // build() calls this before the first frame. The bumper spans z 1.2 to 1.8 in the car's space,
    // overlapping the front of the main box, so both colliders lie in the same volume when the car
    // is at its centre.
    f.equipCar = [](SceneObject& car) {
        SceneObject* bumper = SceneObject::create("Bumper", &car);
        bumper->transform().setLocalPosition(Vector3(0, 0, 1.5f));
        bumper->addComponent<BoxCollider>()->setSize(Vector3(1.8f, 0.5f, 0.6f));
    };
    f.build();
    f.startRace();
    f.volume("clock", "Clock", Vector3(0, 0.5f, 5), Vector3(4, 2, 4));
    f.volume("helmet", "Helmet", Vector3(10, 0.5f, 5), Vector3(4, 2, 4));
    const float before = f.level->GameTime;
    f.driveTo(Vector3(0, 0.5f, 5));
    f.driveTo(Vector3(10, 0.5f, 5));
    // Two drives take six frames, so one clock gives 30 - 0.1 = 29.9 s. Counting it once per
    // collider would give nearly 60.
    EXPECT_NEAR(f.level->GameTime, before + 30.0f - 6 * kFrame, 1e-3f);
    EXPECT_EQ(f.level->Points, 1000);
    EXPECT_EQ(f.flyingTexts(), (std::vector<std::string>{"+ 30 sec", "+ 1000"}));
}
