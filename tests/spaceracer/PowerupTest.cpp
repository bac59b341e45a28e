/*
 * Follows power-up rings from spawning through pick-up to the end of their effect, checking
 * credits, the craft's speed multiplier and what happens to the pooled ring. Most tests run on an
 * endless open road and call OnCollected directly, so timing does not depend on flying into a
 * ring; one test lets the craft touch rings itself. A ring goes back to its pool at pick-up while
 * its effect runs on, so ring and effect have separate lifetimes. Credits and the active power-up
 * are read through static calls, and each scenario builds its own harness.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/kits/ObjectPool.h"
#include "spaceracer/PowerupCollectable.h"
#include "spaceracer/PowerupManager.h"
#include "spaceracer/PowerupSpawner.h"
#include "spaceracer/SpacerRacerPowerup.h"
#include "tests/spaceracer/RunFixture.h"

using namespace cc;
using namespace cc::spaceracer;
using cc::test::RunScene;

namespace {
// The open block has no collider and the section does not end, so the craft meets no wall while a
// test waits for an effect to run out.
test::SectionMaker openRoad() {
    return [](SceneObject& gen, const RunScene& run) {
        auto* c = SceneObject::create("Road", &gen)->addComponent<ConstantSection>();
        c->block = run.open;
        c->isInfinite = true;
    };
}

// A ring of kind T out on a spawn point of its own, as the spawner puts them.
template <class T>
PowerupCollectable* ringOut(SceneObject* ringTemplate) {
    // The kind comes from the template passed in; T just labels the call. At z 500 the ring is far
    // ahead of the craft at z 0, so it is collected when the test says so and not by touch.
    SceneObject* point = SceneObject::create("Point");
    SceneObject* ring = ObjectPool::spawn("Rings", *ringTemplate, Vector3(0, 1, 500), Quat::identity(), point);
    return ring->getComponent<PowerupCollectable>();
}

template <class T>
T* kindOf(PowerupCollectable* ring) {
    // Gives null if the ring carries another kind of power-up.
    return dynamic_cast<T*>(ring->powerup.get());
}
}  // namespace

TEST(Powerups, ABoostRaisesTheSpeedForItsTimeThenEndsAndPaysItsCredits) {
    Harness h;
    RunScene s = test::buildRunScene(openRoad());
    SceneObject* boostRing = test::ringTemplateOf<SpeedBoost>("Boost");
    test::startRun(h, s);
    PowerupCollectable* ring = ringOut<SpeedBoost>(boostRing);
    ring->OnCollected();
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 500);
    // The ring is already back in its pool here, although the boost it started has just begun.
    EXPECT_FALSE(ObjectPool::isSpawned(&ring->sceneObject()));
    h.stepSeconds(1.0f);  // faded in over 0.5 s
    EXPECT_NEAR(s.craft->Speed(), 80.0f * 1.3f, 0.5f);
    EXPECT_NE(PowerupManager::ActivePowerup(), nullptr);
    // The boost lasts 0.5 + 2 + 1 = 3.5 s in all, and 4 s have passed by the end of this step.
    h.stepSeconds(3.0f);  // held 2 s, back over 1 s
    EXPECT_FLOAT_EQ(s.craft->SpeedMultiplier(), 1.0f);
    EXPECT_EQ(PowerupManager::ActivePowerup(), nullptr);
}

TEST(Powerups, ABoostDuringSlowMotionEndsTheSlowMotionAtOnce) {
    Harness h;
    RunScene s = test::buildRunScene(openRoad());
    SceneObject* slowRing = test::ringTemplateOf<SlowMotion>("Slow");
    SceneObject* boostRing = test::ringTemplateOf<SpeedBoost>("Boost");
    test::startRun(h, s);
    ringOut<SlowMotion>(slowRing)->OnCollected();
    h.stepSeconds(1.0f);
    EXPECT_NEAR(s.craft->SpeedMultiplier(), 0.4f, 1e-3f);
    PowerupCollectable* boost = ringOut<SpeedBoost>(boostRing);
    boost->OnCollected();
    EXPECT_FLOAT_EQ(s.craft->SpeedMultiplier(), 1.0f);  // the slow motion's cancel
    // Cancelling the slow motion must not clear the slot the new boost has just taken.
    EXPECT_EQ(PowerupManager::ActivePowerup(), boost->powerup.get());
    h.stepSeconds(1.0f);
    EXPECT_NEAR(s.craft->SpeedMultiplier(), 1.3f, 1e-3f);
    // The boost is now 2.2 s old and holds until 2.5 s, so the multiplier must still be 1.3. A
    // leftover fade from the slow motion would show up as a different value.
    h.stepSeconds(1.2f);  // past the time the slow motion would have gone back to 1
    EXPECT_NEAR(s.craft->SpeedMultiplier(), 1.3f, 1e-3f);
    // Cancelling an effect does not take back the credits paid at its pick-up.
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 200 + 500);
}

TEST(Powerups, AReturnedRingIsNeverReturnedAgainAndItsReuseIsANewPickup) {
    Harness h;
    RunScene s = test::buildRunScene(openRoad());
    SceneObject* slowRing = test::ringTemplateOf<SlowMotion>("Slow");
    test::startRun(h, s);
    PowerupCollectable* ring = ringOut<SlowMotion>(slowRing);
    SceneObject* firstPoint = ring->transform().parent() ? &ring->transform().parent()->sceneObject() : nullptr;
    ring->OnCollected();
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 200);
    ring->OnCollected();  // the same pick-up reported twice
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 200);
    // Detached: the block it was on can go back to its pool without taking the ring along.
    EXPECT_NE(ring->transform().parent(), firstPoint ? &firstPoint->transform() : nullptr);

    // The pool hands the same ring out again while its slow motion still runs: collected
    // there, it is a new pick-up with its own credits.
    SceneObject* point = SceneObject::create("LaterPoint");
    SceneObject* again = ObjectPool::spawn("Rings", *slowRing, Vector3(0, 1, 300), Quat::identity(), point);
    // The rest of the test depends on getting the same object back: it checks that state from the
    // first pick-up does not leak into the next use.
    ASSERT_EQ(again, &ring->sceneObject());
    h.stepSeconds(0.5f);
    ring->OnCollected();
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 400);
    EXPECT_FALSE(ObjectPool::isSpawned(again));

    // Out a third time; game over cancels the running effect: that must not pull the ring off
    // its new point.
    SceneObject* third = SceneObject::create("ThirdPoint");
    ObjectPool::spawn("Rings", *slowRing, Vector3(0, 1, 200), Quat::identity(), third);
    h.stepSeconds(0.5f);
    PowerupManager::CancelAllPowerups();
    EXPECT_FLOAT_EQ(s.craft->SpeedMultiplier(), 1.0f);
    // The cancelled effect still belongs to a ring that has since been spawned again. Ending the
    // effect must leave that later use alone, both its spawned state and its parent.
    EXPECT_TRUE(ObjectPool::isSpawned(again));
    EXPECT_EQ(again->transform().parent(), &third->transform());
    // Long enough for the slow motion to have ended by itself, so a late finish that returned the
    // ring would be caught as well.
    h.stepSeconds(4.0f);
    EXPECT_TRUE(ObjectPool::isSpawned(again));
    EXPECT_EQ(PowerupManager::ActivePowerup(), nullptr);
}

TEST(Powerups, ALifeRingAddsLivesToTheRunAndTheCraft) {
    Harness h;
    RunScene s = test::buildRunScene(openRoad());
    SceneObject* lifeRing = test::ringTemplateOf<LifeCollect>("Life");
    test::startRun(h, s);
    PowerupCollectable* ring = ringOut<LifeCollect>(lifeRing);
    // Set on the spawned ring, not on the template, so it applies to this pick-up.
    kindOf<LifeCollect>(ring)->lifesplus = 2;
    ring->OnCollected();
    // A run begins with one continue, so 1 + 2 = 3. The run manager and the craft each hold the
    // count and must agree.
    EXPECT_EQ(GameSpaceRacerManager::amountContinue(), 3);
    EXPECT_EQ(s.craft->continueamount, 3);
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 500);
}

TEST(Powerups, TheCraftCollectsARingItTouchesEvenWhileInvincible) {
    Harness h;
    RunScene s = test::buildRunScene(openRoad());
    test::startRun(h, s);
    ASSERT_TRUE(s.craft->isInvincible);
    // The ring's collider has a radius of 1.5, so from z 2.5 it reaches back to z 1, just in front
    // of the craft.
    SceneObject* ring = ObjectPool::spawn("Rings", *s.ring, Vector3(0, 1, 2.5f), Quat::identity());
    h.step(3);
    EXPECT_FALSE(ObjectPool::isSpawned(ring));
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 500);
    h.stepSeconds(1.0f);  // no longer invincible
    SceneObject* another = ObjectPool::spawn("Rings", *s.ring, Vector3(0, 1, 2.5f), Quat::identity());
    h.step(3);
    EXPECT_FALSE(ObjectPool::isSpawned(another));
    // Rings have colliders too, but touching one must not count as a crash, even after the
    // invincible time is over.
    EXPECT_EQ(s.craft->crashCount(), 0);
    EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), 1000);
}

TEST(Powerups, CreditsPassThroughTheRunsMultiplierRoundedUp) {
    struct Case {
        float multiplier;
        float credit;
        int awarded;
    };
    // The third case gives 1.5 x 333 = 499.5, paid as 500; the last gives 1.2, paid as 2.
    const Case cases[] = {{1.0f, 500, 500}, {2.0f, 500, 1000}, {1.5f, 333, 500}, {1.2f, 1, 2}};
    for (const Case& c : cases) {
        Harness h;
        RunScene s = test::buildRunScene(openRoad());
        test::startRun(h, s);
        GameSpaceRacerManager::SetCreditMultiplier(c.multiplier);
        GameSpaceRacerManager::AwardCredits(c.credit, 0);
        EXPECT_EQ(GameSpaceRacerManager::CreditsThisRace(), c.awarded) << c.multiplier << " x " << c.credit;
    }
}

TEST(Powerups, TheSpawnerPutsAtMostOneRingOnABlockByItsFrequency) {
    struct Case {
        float frequency;
        int blocks;
        int ringsMin, ringsMax;
    };
    // At 0.25 over 400 blocks about 100 rings are expected with a standard deviation near 8.7, so
    // 70 to 130 leaves more than three deviations on either side.
    const Case cases[] = {{0.0f, 40, 0, 0}, {1.0f, 40, 40, 40}, {0.25f, 400, 70, 130}};
    for (const Case& c : cases) {
        Harness h;
        SceneObject* ring = test::ringTemplateOf<BonusCredits>("Bonus");
        SceneObject* block = SceneObject::createTemplate("Block");
        // Three points per block make the limit of one ring meaningful: a separate draw for each
        // point could put several rings on a block.
        for (int i = 0; i < 3; ++i) SceneObject::create("Point", block)->addComponent<PowerupSpawnPoint>();
        auto* spawner = SceneObject::create("Section")->addComponent<PowerupSpawner>();
        spawner->powerupFrequency = c.frequency;
        spawner->powerupTemplates = {ring};
        int rings = 0;
        for (int i = 0; i < c.blocks; ++i) {
            SceneObject* b = ObjectPool::spawn("Blocks", *block, Vector3(0), Quat::identity());
            spawner->SpawnPowerups(*b);
            const int here = static_cast<int>(b->getComponentsInChildren<PowerupCollectable>().size());
            EXPECT_LE(here, 1);
            rings += here;
            // The ring must leave before the block is despawned. Otherwise it would go into the
            // pool with the block and be counted again when that block is reused.
            PowerupSpawner::ReturnPowerups(*b);
            ObjectPool::despawn(b);
        }
        EXPECT_GE(rings, c.ringsMin) << c.frequency;
        EXPECT_LE(rings, c.ringsMax) << c.frequency;
    }

    Harness h;
    LogCapture log;
    SceneObject* bare = SceneObject::create("Bare");
    auto* spawner = SceneObject::create("Section")->addComponent<PowerupSpawner>();
    spawner->SpawnPowerups(*bare);
    spawner->SpawnPowerups(*bare);
    // The message is logged on both calls, not just the first, and names the block.
    EXPECT_EQ(log.count("Attempting to spawn powerup, but no spawn points found in block Bare"), 2);
}
