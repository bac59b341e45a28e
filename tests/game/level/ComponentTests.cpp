// The level's helpers: voice shuffle, score count-up, stabiliser, respawn, point pop-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "LevelFixture.h"
#include "game/level/CatScoreCounter.h"
#include "game/level/VoiceShuffle.h"
#include "platform/core/Random.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::LevelFixture;

// Checks go through finishedList and the returned clips rather than fixed numbers, so the test
// holds for whatever order the seed of 7 gives.
TEST(VoiceShuffle, StepsThroughEveryClipOncePerRound) {
    Random rng(7);
    VoiceShuffle s;
    s.build(5, rng);
    // Copied by value because the last next call of the round rebuilds finishedList, and the old
    // order would be gone.
    const std::vector<int> first = s.finishedList;
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), 5u);
    // The first clip played is the permutation's second entry.
    EXPECT_EQ(s.next(5, rng), first[1]);
    // The first round starts at the second entry, so five clips give four plays. The distinct
    // count below is what proves that none of them repeats.
    std::multiset<int> played{first[1]};
    for (int i = 0; i < 3; ++i) played.insert(s.next(5, rng));
    EXPECT_EQ(played.size(), 4u);
    EXPECT_EQ(std::set<int>(played.begin(), played.end()).size(), 4u);
    // The round is used up: a fresh permutation starts at its first entry.
    const int fresh = s.next(5, rng);
    // LastRandomVoice is a position in finishedList, not a clip number, so it reads 0 whichever
    // clip the new round opens with.
    EXPECT_EQ(s.LastRandomVoice, 0);
    EXPECT_EQ(fresh, s.finishedList[0]);
    // With no clips to choose from the answer is -1, which a caller must check before using it as
    // an index.
    EXPECT_EQ(s.next(0, rng), -1);
}

TEST(CatScoreCounter, CountsUpLinearlyThenLandsOnTheTarget) {
    Harness h;
    SceneObject* o = SceneObject::create("Counter");
    // CountToScore is not given an audio source, so one sits on the counter's own object and is
    // expected to start and stop with the count.
    auto* source = o->addComponent<LevelAudio>();
    auto* counter = o->addComponent<CatScoreCounter>();
    auto* text = SceneObject::create("Text")->addComponent<LevelText>();
    counter->score = 100;
    counter->CountToScore(200, " Pts", text, "sound");
    EXPECT_TRUE(source->isPlaying());
    // The count takes about half a second whatever the distance. A quarter second from 100 towards
    // 200 is near 150, and the bounds of 130 and 170 leave room for frame rounding.
    h.stepSeconds(0.25f);
    const int mid = counter->score;
    EXPECT_GT(mid, 130);
    EXPECT_LT(mid, 170);
    EXPECT_EQ(text->text, std::to_string(mid) + " Pts");
    // This makes 0.55 seconds in total, just past the end. The score must then be exactly 200,
    // with no rounding left over from the last step.
    h.stepSeconds(0.3f);
    EXPECT_EQ(counter->score, 200);
    EXPECT_EQ(text->text, "200 Pts");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(counter->counting());
}

TEST(CarStabilizer, PushesATiltedCarBackUpOnlyInTheAir) {
    Harness h;
    SceneObject* o = SceneObject::create("Car");
    auto* car = o->addComponent<RaceCar>();
    auto* stab = o->addComponent<CarStabilizer>();
    stab->speed = 2.0f;
    stab->stability = 0.3f;
    // A roll of +30 degrees about z tips the up axis to about (-0.5, 0.87, 0). Its cross product
    // with world up points along -z, which is the sign expected below.
    o->transform().setEulerAngles(Vector3(0, 0, 30));  // rolled to the left
    car->grounded = true;
    // Several frames are run so that even a small push on the ground would show up in the torque.
    h.step(3);
    EXPECT_FLOAT_EQ(glm::length(car->pendingTorque), 0.0f);
    car->grounded = false;
    h.step(1);
    // Torque about -z rolls the up axis back towards world up.
    EXPECT_LT(car->pendingTorque.z, 0.0f);
    EXPECT_NEAR(car->pendingTorque.x, 0.0f, 1e-4);

    // Spinning the same way makes it predict further and push harder.
    car->pendingTorque = Vector3(0);
    // The torque is cleared before each of the two measured steps, so each reading holds one
    // step's push and the two can be compared.
    h.step(1);
    const float still = -car->pendingTorque.z;
    car->pendingTorque = Vector3(0);
    // A spin of +3 about z has the same sense as the roll, so the predicted tilt is larger than
    // the present 30 degrees.
    car->angularVelocity = Vector3(0, 0, 3);
    h.step(1);
    EXPECT_GT(-car->pendingTorque.z, still);
}

TEST(Respawn, ResetLiftsTheCarAndGivesControlBackAfterASecond) {
    LevelFixture f;
    f.build(5);
    f.startRace();
    // Starts above zero so that the final check shows the respawn cleared it.
    f.level->airtime = 3.0f;
    f.car->transform().setPosition(Vector3(50, 2, 50));
    f.car->transform().setEulerAngles(Vector3(0, 0, 170));
    f.level->ResetCar();
    EXPECT_FALSE(f.car->canControl);
    EXPECT_TRUE(f.car->isKinematic);
    // The car stood at height 2, so the reset lifts it by 3 and turns it upright from a roll of
    // 170 degrees. It stays kinematic meanwhile, out of reach of forces.
    EXPECT_NEAR(f.car->transform().position().y, 5.0f, 1e-4);
    EXPECT_NEAR(f.car->transform().up().y, 1.0f, 1e-4);
    // The two waits end at 0.9 and 1.1 seconds, one on each side of the second the drop lasts.
    f.h.stepSeconds(0.9f);
    EXPECT_FALSE(f.car->canControl);
    f.h.stepSeconds(0.2f);
    EXPECT_TRUE(f.car->canControl);
    EXPECT_FALSE(f.car->isKinematic);
    EXPECT_FLOAT_EQ(f.level->airtime, 0.0f);

    // The car goes to the fixture's spawn point at (10, 1, 20), far from where it was reset.
    f.level->RespawnAtPosition(f.car->transform(), 1);
    EXPECT_NEAR(glm::length(f.car->transform().position() - Vector3(10, 1, 20)), 0.0f, 1e-4);
}

// A respawn that ends after the race has stopped (paused into a countdown, or the clock ran out)
// leaves the car to the race: it drives again with the race, not during the countdown and not
// behind the end screen.
TEST(Respawn, ControlComesBackOnlyToARunningRace) {
    // The stop action runs straight after ResetCar, while the one-second drop is still going on.
    // racesAgain tells whether a countdown follows that must hand control back.
    struct Case {
        const char* when;
        std::function<void(LevelFixture&)> stop;
        bool racesAgain;
    };
    const Case cases[] = {
        {"paused, then resumed into the countdown",
         [](LevelFixture& f) {
             // The five-second countdown begins at the resume, so the 1.5 seconds stepped
             // afterwards end the drop but stay well inside it.
             f.level->PauseGame();
             f.h.stepSeconds(1.0f);
             f.level->UnpauseGame();
         },
         true},
        {"clock ran out", [](LevelFixture& f) { f.level->GameTime = 0.2f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        LevelFixture f;
        f.build(5);
        f.startRace();
        f.level->ResetCar();
        c.stop(f);
        // Long enough for the drop to finish, and for the 0.2 seconds of the second case to run
        // out before it does.
        f.h.stepSeconds(1.5f);
        EXPECT_FALSE(f.car->isKinematic);  // the drop itself is over
        EXPECT_FALSE(f.car->canControl);
        if (c.racesAgain) {
            EXPECT_TRUE(f.h.stepUntil([&] { return f.level->GameStartet; }, 60 * 6));
            EXPECT_TRUE(f.car->canControl);
        }
    }
}

TEST(ResetButton, ShowsAfterFiveSlowSeconds) {
    LevelFixture f;
    f.build(5);
    f.startRace();
    f.car->speed = 2.0f;
    // The checks at 4.8 and 5.2 seconds lie on both sides of the five-second limit.
    f.h.stepSeconds(4.8f);
    EXPECT_FALSE(f.resetButton->activeSelf());
    f.h.stepSeconds(0.4f);
    EXPECT_TRUE(f.resetButton->activeSelf());
    f.car->speed = 30.0f;
    f.h.step();
    EXPECT_FALSE(f.resetButton->activeSelf());
    f.car->speed = 0.0f;
    f.h.step();  // the wait is not rewound
    EXPECT_TRUE(f.resetButton->activeSelf());
}

TEST(Points, SpawnPointsOnlyWhileRacingAndKeepsOnePopUp) {
    LevelFixture f;
    SceneObject* popup = SceneObject::createTemplate("TextFeedBack");
    popup->addComponent<LevelText>();
    // Must be set before build, which calls it once just ahead of the first frame.
    f.beforeStart = [&](DaveDevudiLevelControl& l) {
        l.PointFeedBack = popup;
        l.canvas = SceneObject::find("Canvas");
    };
    f.build(5);
    // The race has not begun, so these points are dropped rather than saved for later.
    f.level->SpawnPoints("stunt", 10, 2);
    EXPECT_EQ(f.level->Points, 0);
    f.startRace();
    f.level->SpawnPoints("stunt", 10, 2);
    f.level->SpawnPoints("coin", 5, 1);
    // The second number multiplies the first: 10 * 2 + 5 * 1 = 25.
    EXPECT_EQ(f.level->Points, 25);
    int copies = 0;
    // Two awards were made but only one copy of the template may remain, so pop-ups do not pile up
    // on the canvas.
    for (SceneObject* o : SceneObject::allObjects(true)) copies += o->name() == "TextFeedBack(Clone)" ? 1 : 0;
    EXPECT_EQ(copies, 1);
    f.level->PointCollect(5);
    EXPECT_EQ(f.pointText->text, "30 Points");
}
