// The hazards in built race levels with the real car on its wheels: a mine throws it (once per
// touch, again on the next), a catapult launches it, a totem drops one coin on its +Z side and
// pulses, a falling box turns into one item, a wreck is crushed stage by stage and the car
// drives on, a prop bursts into its triangles; and the bot's levels carry them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/LevelLayout.h"
#include "content/RaceHazards.h"
#include "framework/core/GlobalVariables.h"
#include "game/hazards/CarDamageHandler.h"
#include "game/hazards/CatapultControl.h"
#include "game/hazards/HazardHits.h"
#include "game/hazards/MineHandler.h"
#include "game/hazards/RaziVoduTotem.h"
#include "game/hazards/RaziVoduWheelColliderDamage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/RaceCar.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshFilter.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using namespace cc::content;
using cc::game::DaveDevudiLevelControl;

namespace {

int activeNamed(const std::string& name) {
    int n = 0;
    for (SceneObject* o : SceneObject::allObjects(false))
        if (o->isAlive() && o->activeInHierarchy() && o->name() == name) ++n;
    return n;
}

// A race level with the race under way and the car under the test's control.
struct Race : cc::test::RaceLevelRun {
    Rigidbody* body = nullptr;

    explicit Race(int n) {
        AudioSystem::get().setMixesWhenHeadless(true);  // what the player hears is counted
        SceneObject::create(kGlobalObjectName)->addComponent<GlobalVariables>();
        dontDestroyOnLoad(SceneObject::find(kGlobalObjectName));
        open(n);
        body = car->getComponent<Rigidbody>();
        startRace(30);  // settled on its wheels
    }
    int hits() const { return game::HazardHits::inScene(car->sceneHandle()); }
    // A point on the ground `metres` straight ahead of the car.
    Vector3 ahead(float metres) const {
        const Vector3 f = car->transform().forward();
        Vector3 p = car->transform().position() + Vector3(f.x, 0, f.z) * metres;
        RaycastHit hit;
        if (Physics::raycast(p + Vector3(0, 10, 0), Vector3(0, -1, 0), hit, 30.0f, kDefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore))
            p.y = hit.point.y;
        return p;
    }
    // Puts the car back where it is now, facing the same way, at rest.
    struct Pose {
        Vector3 p;
        Quaternion q;
    };
    Pose pose() const { return {car->transform().position(), car->transform().rotation()}; }
    void reset(const Pose& at) {
        car->transform().setPositionAndRotation(at.p, at.q);
        body->setVelocity(Vector3(0.0f));
        body->setAngularVelocity(Vector3(0.0f));
        h.step(20);
    }
    // Gas held for `seconds`; returns the highest the car rose above where it started and the
    // fastest it went upwards.
    struct Drive {
        float rise = 0, upSpeed = 0;
        int mostSeen = 0;  // most active objects named `watch` at once
    };
    Drive drive(float seconds, float throttle = 1.0f, const std::string& watch = {}) {
        Drive d;
        const float y0 = car->transform().position().y;
        level->currentCar->throttleInput = throttle;
        level->currentCar->steerInput = 0.0f;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            h.step();
            d.rise = std::max(d.rise, car->transform().position().y - y0);
            d.upSpeed = std::max(d.upSpeed, body->velocity().y);
            if (!watch.empty()) d.mostSeen = std::max(d.mostSeen, activeNamed(watch));
        }
        level->currentCar->throttleInput = 0.0f;
        return d;
    }
    // A second collider on the car, as cars with bumpers have.
    void addBumper() {
        SceneObject* bumper = SceneObject::create("Bumper", car);
        bumper->transform().setLocalPosition(Vector3(0, 0.6f, 2.0f));
        bumper->addComponent<BoxCollider>()->setSize(Vector3(1.6f, 0.4f, 0.4f));
    }
};

}  // namespace

TEST(RaceHazards, MineThrowsTheCarOncePerTouchAndAgainOnTheNext) {
    Race r(1);
    r.addBumper();
    SceneObject* mine = makeMine(r.ahead(14.0f), 6);
    const float strength = mine->getComponent<game::MineHandler>()->ExplosionStrength;
    const Race::Pose start = r.pose();
    const Race::Drive first = r.drive(3.0f, 1.0f, "MineExplosion(Clone)");
    EXPECT_GT(first.rise, 0.5f) << "thrown up into the air";
    EXPECT_LE(first.upSpeed, strength + 1.0f) << "one throw, not one per collider";
    EXPECT_EQ(r.hits(), 1);
    EXPECT_EQ(first.mostSeen, 1) << "one explosion effect";
    r.h.stepSeconds(1.6f);
    EXPECT_EQ(activeNamed("MineExplosion(Clone)"), 0) << "the effect has gone again";

    r.reset(start);
    const Race::Drive second = r.drive(3.0f);
    EXPECT_GT(second.rise, 0.5f) << "the mine stays armed";
    EXPECT_EQ(r.hits(), 2);
    ASSERT_TRUE(mine->isAlive());
    const auto* handler = mine->getComponent<game::MineHandler>();
    ASSERT_TRUE(handler->ExplosionSound);
    EXPECT_GT(mine->getComponent<AudioSource>()->mixedFrames(handler->ExplosionSound->name()), 0) << "the bang was heard";
}

// Level 11 has a catapult piece with its volume: driving on it launches the car.
TEST(RaceHazards, CatapultLaunchesTheCarAndItsArmSwingsUpAndBack) {
    const LevelLayout layout = loadLevelLayout(levelLayoutPath(11));
    auto it = std::find_if(layout.pieces.begin(), layout.pieces.end(), [](const LayoutPiece& p) { return p.kind == "catapult"; });
    ASSERT_NE(it, layout.pieces.end());
    Race r(11);
    r.addBumper();
    SceneObject* piece = nullptr;
    for (SceneObject* o : SceneObject::findObjectsWithTag("catapult"))
        if (o->getComponent<Animator>()) piece = o;
    ASSERT_TRUE(piece) << "the piece has its arm and animator";
    auto* animator = piece->getComponent<Animator>();
    // 14 m before the piece along its heading, at rest.
    const Quaternion facing = glm::angleAxis(glm::radians(it->at.heading), Vector3(0, 1, 0));
    const Vector3 at = piece->transform().position();
    r.reset({Vector3(at.x, r.car->transform().position().y + 0.3f, at.z) - facing * Vector3(0, 0, 14), facing});
    bool wentUp = false;
    float rise = 0;
    const float y0 = r.car->transform().position().y;
    r.level->currentCar->throttleInput = 0.8f;
    for (int f = 0; f < 4 * 60; ++f) {
        r.h.step();
        wentUp |= animator->getCurrentAnimatorStateInfo(0).isName("Base Layer.up");
        rise = std::max(rise, r.car->transform().position().y - y0);
    }
    EXPECT_TRUE(wentUp);
    EXPECT_GT(rise, 3.0f) << "launched";
    EXPECT_TRUE(animator->getCurrentAnimatorStateInfo(0).isName("idle")) << "the arm came back down";
    EXPECT_FALSE(animator->getBool("Do"));
    EXPECT_EQ(r.hits(), 1) << "one launch, whatever the car's colliders";
}

TEST(RaceHazards, TotemDropsOneCoinOnItsPlusZSideAndPulses) {
    Race r(1);
    SceneObject* totem = makeTotem(r.ahead(12.0f), 0.0f);
    auto* t = totem->getComponent<game::RaziVoduTotem>();
    const Race::Pose start = r.pose();
    float smallest = 1.0f;
    r.level->currentCar->throttleInput = 0.7f;
    for (int f = 0; f < 3 * 60; ++f) {
        r.h.step();
        smallest = std::min(smallest, totem->transform().localScale().x);
        if (t->used) r.level->currentCar->throttleInput = 0.0f;
    }
    ASSERT_TRUE(t->used) << "the car hit the totem";
    EXPECT_LT(smallest, 0.8f) << "it shrinks towards its end size and back";
    r.h.stepSeconds(2.5f);
    EXPECT_FLOAT_EQ(totem->transform().localScale().x, 1.0f) << "back to its size after the pulse";
    auto coins = std::vector<SceneObject*>{};
    for (SceneObject* o : SceneObject::findObjectsWithTag("Coin"))
        if (o->name() == "TotemCoin(Clone)") coins.push_back(o);
    ASSERT_EQ(coins.size(), 1u);
    const Vector3 c = coins[0]->transform().position(), centre = t->center;
    EXPECT_NEAR(std::hypot(c.x - centre.x, c.z - centre.z), 5.0f, 0.01f);
    EXPECT_GE(c.z, centre.z - 1e-3f) << "on the +Z half";
    EXPECT_EQ(r.hits(), 1);

    r.reset(start);
    r.drive(3.0f, 0.7f);
    int after = 0;
    for (SceneObject* o : SceneObject::findObjectsWithTag("Coin")) after += o->name() == "TotemCoin(Clone)";
    EXPECT_LE(after, 1) << "one coin per totem";
    EXPECT_EQ(r.hits(), 1);
}

// The pulse of a totem for start and end sizes either way round.
TEST(RaceHazards, TotemPingPongRunsBetweenStartAndEndEitherWay) {
    const struct {
        float from, to;
    } cases[] = {{1.0f, 0.7f}, {0.7f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        float lo = 10, hi = -10;
        for (float v = 0; v < 2.0f; v += 0.01f) {
            const float s = game::RaziVoduTotem::PingPong(v, c.from, c.to);
            ASSERT_TRUE(std::isfinite(s));
            lo = std::min(lo, s), hi = std::max(hi, s);
        }
        EXPECT_NEAR(lo, std::min(c.from, c.to), 0.02f);
        EXPECT_NEAR(hi, std::max(c.from, c.to), 0.02f);
        EXPECT_FLOAT_EQ(game::RaziVoduTotem::PingPong(0.0f, c.from, c.to), c.from);
    }
}

// The coin's place for any draw of the random stream: 5 m out, on the +Z half.
TEST(RaceHazards, TotemCoinPlaceIsOnThePlusZHalfCircle) {
    Harness h;
    auto* t = SceneObject::create("Totem")->addComponent<game::RaziVoduTotem>();
    const Vector3 centre(3, 1, -2);
    float leftmost = 0, rightmost = 0;
    for (int i = 0; i < 400; ++i) {
        const Vector3 p = t->RandomCircle(centre, 5.0f);
        EXPECT_NEAR(std::hypot(p.x - centre.x, p.z - centre.z), 5.0f, 1e-3f);
        EXPECT_GE(p.z, centre.z - 1e-3f);
        EXPECT_FLOAT_EQ(p.y, centre.y + t->groundoffset);
        leftmost = std::min(leftmost, p.x - centre.x), rightmost = std::max(rightmost, p.x - centre.x);
    }
    EXPECT_LT(leftmost, -4.0f) << "the whole half circle, both sides";
    EXPECT_GT(rightmost, 4.0f);
}

// Landing across two pieces of ground at once still gives one item.
TEST(RaceHazards, FallingBoxTurnsIntoOneItemWhereItLands) {
    Race r(1);
    const Vector3 at = r.ahead(20.0f);
    for (float side : {-0.5f, 0.5f}) {
        SceneObject* slab = SceneObject::create("Slab");
        slab->setTag("Ground");
        slab->transform().setPosition(at + Vector3(side, 0.25f, 0));
        slab->addComponent<BoxCollider>()->setSize(Vector3(1.0f, 0.5f, 2.0f));
    }
    SceneObject* box = makeItemBox(at);
    Ref<SceneObject> alive(box);
    r.h.stepSeconds(3.0f);
    EXPECT_FALSE(alive) << "the box is gone";
    std::vector<SceneObject*> items;
    for (SceneObject* o : SceneObject::findObjectsWithTag("Helmet"))
        if (o->name().ends_with("(Clone)")) items.push_back(o);
    ASSERT_EQ(items.size(), 1u);
    const Vector3 p = items[0]->transform().position();
    EXPECT_LT(std::hypot(p.x - at.x, p.z - at.z), 1.5f) << "where it landed";
    EXPECT_LT(p.y, at.y + 3.0f) << "on the ground, not in the air";
}

// Three stages: the wheels crush it twice, at least a second apart, then it says so and stays;
// the car drives over it and on along the road.
TEST(RaceHazards, WreckIsCrushedStageByStageAndTheCarDrivesOn) {
    Race r(1);
    SceneObject* wreck = makeWreck(r.ahead(12.0f), glm::degrees(std::atan2(r.car->transform().forward().x,
                                                                           r.car->transform().forward().z)));
    auto* damage = wreck->getComponent<game::CarDamageHandler>();
    std::vector<std::pair<int, float>> stages;  // stage and when it was reached
    bool saidSo = false;
    r.level->currentCar->throttleInput = 0.35f;
    for (int f = 0; f < 6 * 60; ++f) {
        r.h.step();
        if (stages.empty() || stages.back().first != damage->ID) {
            stages.push_back({damage->ID, Time::time()});
            // Reaching the last stage is when the wreck speaks.
            auto* a = wreck->getComponent<AudioSource>();
            if (damage->ID == 2)
                saidSo = a->isPlaying() && std::find(damage->DamagedVoice.begin(), damage->DamagedVoice.end(), a->clip) !=
                                               damage->DamagedVoice.end();
        }
        // Creep back and forth over it, as a child does.
        if (f == 3 * 60) r.level->currentCar->throttleInput = -0.35f;
    }
    r.level->currentCar->throttleInput = 0.0f;
    ASSERT_GE(stages.size(), 3u) << "from stage 0 to the last";
    EXPECT_EQ(stages.back().first, 2);
    EXPECT_GE(stages[2].second - stages[1].second, 1.0f - 1e-3f) << "a second between hits";
    EXPECT_EQ(wreck->getComponent<MeshFilter>()->mesh(), damage->DamageModel[2]) << "the flattest model shows";
    int64_t voiced = 0;
    for (const auto& v : damage->DamagedVoice) voiced += wreck->getComponent<AudioSource>()->mixedFrames(v->name());
    EXPECT_GT(voiced, 0) << "its damaged voice was heard";
    EXPECT_TRUE(saidSo) << "as it reached its last stage";
    EXPECT_GE(r.hits(), 2);
    // Back on its wheels on the road, and it drives on.
    const Vector3 before = r.car->transform().position();
    r.drive(2.0f);
    EXPECT_TRUE(r.level->currentCar->grounded);
    EXPECT_GT(r.car->transform().up().y, 0.9f);
    EXPECT_GT(glm::distance(r.car->transform().position(), before), 5.0f);
}

TEST(RaceHazards, BreakablePropBurstsIntoItsTrianglesWhenHit) {
    Race r(1);
    SceneObject* prop = makeBreakable(r.ahead(12.0f), 0.0f);
    Ref<SceneObject> whole(prop);
    const int triangles = static_cast<int>(prop->getComponent<MeshFilter>()->mesh()->indexCount() / 3);
    int flying = 0;
    r.level->currentCar->throttleInput = 0.8f;
    for (int f = 0; f < 3 * 60 && flying == 0; ++f) {
        r.h.step();
        if (SceneObject* bits = SceneObject::find("Breakable (Mesh Explosion)"))
            flying = static_cast<int>(bits->getComponent<MeshFilter>()->mesh()->indexCount() / 6);
    }
    EXPECT_FALSE(whole);
    EXPECT_EQ(flying, triangles);
    EXPECT_EQ(r.hits(), 1);
    r.h.stepSeconds(2.5f);
    EXPECT_FALSE(SceneObject::find("Breakable (Mesh Explosion)")) << "the pieces fade and go";
}
