// Air time, rotation tricks and hits, on bodies moved by the physics.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "game/level/LevelAudio.h"
#include "game/pickups/LerpTransform.h"
#include "game/stunts/BackFlipCounter.h"
#include "game/stunts/RaziVoduStuntManager.h"
#include "game/stunts/StuntBoostContol.h"
#include "game/stunts/StuntCollisionHandler.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TrackPieces.h"

using namespace cc;
using namespace cc::game;
using cc::game::testing::RaceFixture;

namespace {

// A race with the flip counter and collision handler on the car and the stunt manager on its own
// object. The callback captures this, so a StuntRace must stay where it was constructed.
struct StuntRace {
    explicit StuntRace(RaceFixture::Options o = {}) : f(o) {
        f.equipCar = [this](SceneObject& car) {
            flipCounter = car.addComponent<BackFlipCounter>();
            handler = car.addComponent<StuntCollisionHandler>();
        };
        f.build();
        SceneObject* ui = SceneObject::create("StuntUI");
        SceneObject* manager = SceneObject::create("StuntManager");
        stunts = manager->addComponent<RaziVoduStuntManager>();
        stunts->carcontrol = f.car;
        stunts->levelmanager = f.level;
        stunts->StuntUI = ui;
        stunts->Feedback = ui->addComponent<LevelText>();
        stunts->SpeakerVoice = manager->addComponent<LevelAudio>();
        stunts->SpeakerVoices = {{"v0", 0.5f}, {"v1", 0.5f}, {"v2", 0.5f}, {"angry", 0.5f}};
        // The manager is wired after build(), so one step is needed for it to start with its
        // references in place. It is also what hides StuntUI before a test begins.
        f.h.step();
    }
    RaceFixture f;
    RaziVoduStuntManager* stunts = nullptr;
    BackFlipCounter* flipCounter = nullptr;
    StuntCollisionHandler* handler = nullptr;
};

// 1/64 is exact in binary, so 96 frames add up to exactly 1.5 s. With 1/60 the sum could fall just
// beside the half, and the rounding test would prove nothing.
RaceFixture::Options sixtyFourthFrames() {
    RaceFixture::Options o;
    o.frameTime = 1.0 / 64.0;  // frame times that add up exactly
    return o;
}

// Turns the body in the air by a scripted amount about a world axis, then holds it.
class AirSpin : public Component {
public:
    struct Turn {
        Vector3 axis;
        float degrees;
    };
    // Worked through from the front, one turn after another; degrees counts down to zero as the
    // turn is carried out.
    std::vector<Turn> turns;
    float rate = 720.0f;  // degrees a second
    void onFixedUpdate() override {
        if (turns.empty()) return;
        auto* rb = getComponent<Rigidbody>();
        // Clears any spin from the physics, so the body turns by the scripted amount and nothing
        // more.
        rb->setAngularVelocity(Vector3(0.0f));
        Turn& t = turns.front();
        // The step is capped at what is left, so a turn never overshoots. With a fixed step of
        // 0.02 s, 720 degrees a second gives 14.4 degrees, and a 365 degree turn ends on a shorter
        // step of 5.
        const float step = std::min(std::abs(t.degrees), rate * Time::fixedDeltaTime());
        const float signedStep = t.degrees < 0.0f ? -step : step;
        // Multiplying from the left turns about the world axis. From the right it would be the
        // car's own axis, which moves with the first turn in a two-turn script.
        transform().setRotation(Quat::AngleAxis(signedStep, t.axis) * transform().rotation());
        t.degrees -= signedStep;
        // Uses a tolerance because repeated subtraction may leave a tiny remainder. Erasing
        // invalidates the reference t, so this has to come last.
        if (std::abs(t.degrees) < 1e-3f) turns.erase(turns.begin());
    }
};

}  // namespace

TEST(AirTime, OnlyJumpsOverASecondScoreAndTheBannerRoundsHalvesToEven) {
    struct Case {
        int frames;  // of 1/64 s in the air
        const char* banner;
        int points;
        float extraTime;
    };
    // 58 frames are 0.91 s, too short to score. 96 are 1.5 s: the banner rounds to 2, but points
    // use whole seconds, 1 x 20. 160 are 2.5 s: the half rounds to the even 2, not 3, and points
    // are 2 x 20. The clock gains one second in both scoring cases.
    const Case cases[] = {{58, "", 0, 0.0f}, {96, "+2 sec \nAir", 20, 1.0f}, {160, "+2 sec \nAir", 40, 1.0f}};
    for (const Case& c : cases) {
        StuntRace r(sixtyFourthFrames());
        r.f.startRace();
        // Without this the fixture would work out grounded by itself and overwrite the values set
        // below.
        r.f.car->probe = false;  // the test holds the reading
        r.f.car->grounded = false;
        r.f.h.step(c.frames);
        // Read before the landing step. That step adds the bonus but also runs the clock down by
        // one frame, hence the "- dt" in the check below.
        const float clock = r.f.level->GameTime;
        r.f.car->grounded = true;
        r.f.h.step();
        const float dt = 1.0f / 64.0f;
        EXPECT_EQ(r.stunts->Feedback->text, c.banner) << c.frames;
        EXPECT_EQ(r.f.level->Points, c.points) << c.frames;
        EXPECT_EQ(r.stunts->pointsGiven, c.points) << c.frames;
        EXPECT_NEAR(r.f.level->GameTime, clock + c.extraTime - dt, 1e-4f) << c.frames;
        EXPECT_EQ(r.stunts->StuntUI->activeSelf(), c.points > 0) << c.frames;
        // The level's airtime is written only for a jump that scores; the manager's own count
        // returns to zero either way.
        EXPECT_FLOAT_EQ(r.f.level->airtime, c.points ? c.frames * dt : 0.0f) << c.frames;
        EXPECT_FLOAT_EQ(r.stunts->airtime, 0.0f);
        if (c.points) {
            EXPECT_EQ(r.f.pointText->text, std::to_string(c.points) + " Points");
        }
    }
}

TEST(AirTime, JumpsWhileTheBannerShowsAreNotTimed) {
    StuntRace r(sixtyFourthFrames());
    r.f.startRace();
    r.f.car->probe = false;
    // Puts the banner up by hand. The 1.2 s passed in rounds to "+1 sec".
    r.stunts->ShowStuntUI("Air", 1.2f);
    EXPECT_EQ(r.stunts->Feedback->text, "+1 sec \nAir");
    r.f.car->grounded = false;
    // 128 frames are two seconds in the air, enough for 40 points if the jump were timed.
    r.f.h.step(128);
    r.f.car->grounded = true;
    r.f.h.step();
    EXPECT_EQ(r.f.level->Points, 0);
    // Brings the time since the banner appeared to about 3.1 s, by which point it has closed.
    r.f.h.stepSeconds(1.1f);
    EXPECT_FALSE(r.stunts->showing);
    EXPECT_FALSE(r.stunts->StuntUI->activeSelf());
}

TEST(AirTime, ARampJumpOfTheRealCarIsTimedOnLanding) {
    RaceFixture::Options o;
    o.realCar = true;
    StuntRace r(o);
    TrackPieces::ramp("Ramp", Vector3(0, 0, 30), 0.0f, 12.0f, 3.0f, 6.0f);
    auto* car = r.f.carObj->getComponent<CarController>();
    r.f.startRace();
    car->externalInputs = true;
    car->gasInput = 1.0f;
    // The level's airtime stays zero until a scoring jump has landed, so waiting for it to rise is
    // waiting for the landing. The limit is 20 s at 60 steps a second.
    ASSERT_TRUE(r.f.h.stepUntil([&] { return r.f.level->airtime > 0.0f; }, 60 * 20));
    const float air = r.f.level->airtime;
    EXPECT_GT(air, 1.0f);
    EXPECT_LT(air, 3.0f);
    // The cast drops the fraction: a jump of 1.7 s would give 1 x 20 points.
    EXPECT_EQ(r.f.level->Points, static_cast<int>(air) * 20);
    EXPECT_EQ(r.stunts->Feedback->text, RaziVoduStuntManager::bannerText("Air", air));
}

// Each case jumps, turns and lands, then reads the flying texts. 540 degrees is 1.5 turns and pays
// for one; 725 is just over two and pays 200. A full screw followed by a full flip still names one
// trick, the screw, for 100.
TEST(Tricks, WholeTurnsInTheAirNameOneTrickOnLanding) {
    struct Case {
        const char* name;
        std::vector<AirSpin::Turn> turns;
        const char* trick;
        const char* points;
        int total;
    };
    const Vector3 right(1, 0, 0), up(0, 1, 0);
    // Whole turns are scripted a few degrees past the turn, as a landing would be: the counter
    // truncates, and an exact turn read back through the physics may fall a hair short.
    const std::vector<Case> cases = {
        {"one and a half back flips", {{right, -540.0f}}, "Back Flip", "100 Pts.", 100},
        {"two back flips", {{right, -725.0f}}, "Back Flip", "200 Pts.", 200},
        {"a front flip", {{right, 365.0f}}, "Front Flip", "100 Pts.", 100},
        {"a spin", {{Vector3(0, 0, 1), -365.0f}}, "Rigth Spin", "100 Pts.", 100},
        {"a screw and a flip", {{up, -365.0f}, {right, -365.0f}}, "Rigth Screw", "100 Pts.", 100},
        {"three quarters of a flip", {{right, -270.0f}}, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaceFixture::Options o;
        o.dynamicCar = true;
        StuntRace r(o);
        r.stunts->setEnabled(false);  // air points are not what this counts
        r.f.startRace();
        // Lets the car settle, since the jump must start from the ground.
        r.f.h.step(30);
        ASSERT_TRUE(r.f.car->grounded) << c.name;
        auto* spin = r.f.carObj->addComponent<AirSpin>();
        r.f.body->setVelocity(Vector3(0, 12, 0));
        // The car has to be clear of the ground before it turns, otherwise it would hit the road
        // and the count would start late.
        r.f.h.step(6);
        spin->turns = c.turns;
        // Waits for both conditions, because a car that touches down with part of the script left
        // would go on turning on the ground.
        r.f.h.stepUntil([&] { return r.f.car->grounded && spin->turns.empty(); }, 600);
        // The counter needs a moment after touchdown to notice the landing and send up its texts.
        r.f.h.step(2);
        std::vector<std::string> texts = r.f.flyingTexts();
        if (!c.trick) {
            EXPECT_TRUE(texts.empty()) << c.name;
            EXPECT_EQ(r.f.level->Points, 0) << c.name;
            continue;
        }
        EXPECT_EQ(texts, (std::vector<std::string>{c.trick, c.points, "+ 10"})) << c.name;
        EXPECT_EQ(r.f.flyingTargets(), (std::vector<std::string>{"Special", "PointText", "CoinText"})) << c.name;
        EXPECT_EQ(r.f.level->Points, c.total) << c.name;
        EXPECT_EQ(r.flipCounter->pointsGiven, c.total) << c.name;
        // The "+ 10" text is on its way to the coin counter, but the level's coin amount still
        // reads zero at this moment.
        EXPECT_EQ(r.f.level->CoinAmount, 0) << c.name;
        // Scoring empties the counters completely: the half turn left over from 540 degrees is
        // dropped, and the flip behind the screw is not paid later.
        EXPECT_EQ(r.flipCounter->flips, 0.0f) << c.name;
        EXPECT_EQ(r.flipCounter->screw, 0.0f) << c.name;
    }
}

TEST(Tricks, PartTurnsCarryOverUntilARespawnClearsThem) {
    RaceFixture::Options o;
    o.dynamicCar = true;
    StuntRace r(o);
    r.stunts->setEnabled(false);
    r.f.startRace();
    r.f.h.step(30);
    auto* spin = r.f.carObj->addComponent<AirSpin>();
    // One jump with a scripted turn about the sideways axis. The 20 steps at the end give the
    // landing time to be counted before the next jump.
    auto jump = [&](float degrees) {
        r.f.body->setVelocity(Vector3(0, 12, 0));
        r.f.h.step(6);
        spin->turns = {{Vector3(1, 0, 0), degrees}};
        r.f.h.stepUntil([&] { return r.f.car->grounded && spin->turns.empty(); }, 600);
        r.f.h.step(20);
    };
    jump(-200.0f);
    // It lands on its roof, a little short of 200 degrees of the turn read in the air.
    EXPECT_NEAR(r.flipCounter->flips, 200.0f / 360.0f, 0.06f);
    // Each jump adds about 0.55 of a turn. Together they pass one whole turn, so the second
    // landing pays 100 although neither jump was a full flip.
    jump(-200.0f);  // 400 degrees over two jumps
    EXPECT_EQ(r.f.level->Points, 100);

    jump(-200.0f);
    // The trick above emptied the counter, so this part turn comes from the third jump alone.
    EXPECT_GT(r.flipCounter->flips, 0.5f);
    r.f.level->ResetCar();
    // The reset doesn't take effect at once; the counter is read after the respawn has had time to
    // run.
    r.f.h.stepSeconds(1.1f);
    EXPECT_EQ(r.flipCounter->flips, 0.0f);
    EXPECT_EQ(r.flipCounter->WindupRotationflip, 0.0f);
    EXPECT_NEAR(r.flipCounter->currentRotationflip, 0.0f, 0.01f);  // the reset pose reads level
}

TEST(Hits, VolumesAndPropsReactToTheCarWhileTheRaceRuns) {
    StuntRace r;
    // Templates are copied when an effect is needed, and the copies are found below by the
    // "(Clone)" suffix.
    SceneObject* effect = SceneObject::createTemplate("SilverEffect");
    SceneObject* snowFx = SceneObject::createTemplate("SnowBurst");
    SceneObject* target = SceneObject::create("CoinCounterAnchor");
    // Placed well away from the car and the wheel, so an effect found here must have been carried
    // to it.
    target->transform().setPosition(Vector3(5, 9, 5));
    r.handler->CollectEffect = effect;
    r.handler->LerpTarget = target;
    r.handler->SnowDestuctEffect = snowFx;
    r.handler->WaterSplash = r.f.splashTemplate;
    Ref<SceneObject> wheel = r.f.volume("wheel", "silverwheel", Vector3(0, 0.5f, 5));
    Ref<SceneObject> snowman = r.f.volume("snowman", "snowman", Vector3(10, 0.5f, 5));
    // Before the race: nothing.
    r.f.driveTo(Vector3(0, 0.5f, 5));
    EXPECT_TRUE(wheel);
    // Leaves the volume again, so that driving back after the start counts as a new entry.
    r.f.driveTo(Vector3(0, 0.5f, -10));

    r.f.startRace();
    r.f.driveTo(Vector3(0, 0.5f, 5));
    EXPECT_FALSE(wheel);
    EXPECT_EQ(r.f.level->Points, 50);
    // The handler keeps its own total beside the level's, and both must receive the same 50.
    EXPECT_EQ(r.handler->pointsGiven, 50);
    SceneObject* fx = SceneObject::find("SilverEffect(Clone)");
    ASSERT_NE(fx, nullptr);
    r.f.h.step();
    EXPECT_LT(glm::distance(fx->transform().position(), target->transform().position()), 1e-3f);

    r.f.driveTo(Vector3(10, 0.5f, 5));
    EXPECT_FALSE(snowman);
    EXPECT_NE(SceneObject::find("SnowBurst(Clone)"), nullptr);

    // A water volume: splash, then the level's respawn back to the start.
    r.f.volume("pool", "water", Vector3(40, 0.5f, 5), Vector3(6, 2, 6));
    r.f.driveTo(Vector3(40, 0.5f, 5));
    EXPECT_NE(SceneObject::find("WaterSplash(Clone)"), nullptr);
    // The respawn follows the splash after a delay, so the position is checked 1.3 s later. The
    // car must then stand exactly at the start.
    r.f.h.stepSeconds(1.3f);
    EXPECT_LT(glm::distance(r.f.carObj->transform().position(), Vector3(0, 0.5f, -20)), 1e-3f);
}

// This hit is a real collision of two bodies, not a volume. The car waits near z = -20 and the
// ball rolls at it from z = -14, covering up to 7.5 units in the half second stepped. Exactly 10
// also means that lasting contact doesn't pay twice.
TEST(Hits, ABeachBallIsWorthTenPoints) {
    StuntRace r;
    r.f.startRace();
    SceneObject* ball = SceneObject::create("BeachBall");
    ball->setTag("beachball");
    ball->transform().setPosition(Vector3(0, 0.6f, -14));
    ball->addComponent<Rigidbody>()->setMass(2.0f);
    ball->addComponent<SphereCollider>()->setRadius(0.5f);
    r.f.h.step();
    ball->getComponent<Rigidbody>()->setVelocity(Vector3(0, 0, -15));
    r.f.h.step(30);
    EXPECT_EQ(r.f.level->Points, 10);
}

// The share moved per step is LerpSpeed times the frame time. 30 / 60 gives 0.5, so y goes from 0
// to 5 on the way to 10. 100 / 60 is above 1 and must be held at 1, or the mover would shoot past
// the end.
TEST(LerpTransform, AtFullSpeedItSitsOnTheMovingEnd) {
    Harness h;
    SceneObject* end = SceneObject::create("End");
    end->transform().setPosition(Vector3(0, 10, 0));
    auto* l = SceneObject::create("Mover")->addComponent<LerpTransform>();
    l->StartPosition = Vector3(0.0f);
    l->EndTransform = end;
    l->LerpSpeed = 30.0f;  // half way in a 60th of a second
    l->lerp = true;
    h.step();
    EXPECT_NEAR(l->transform().position().y, 5.0f, 1e-3f);
    l->LerpSpeed = 100.0f;
    // The end is moved between the steps to show that its position is read anew and not remembered
    // from the start.
    end->transform().setPosition(Vector3(4, 4, 4));
    h.step();
    EXPECT_LT(glm::distance(l->transform().position(), Vector3(4, 4, 4)), 1e-4f);
}

// After a respawn the counter measures from the heading the car was set down with: a part turn
// on the next jump is no trick, however the start faces.
TEST(RotationTricks, ARespawnHeadingIsNoTurnOfTheNextJump) {
    RaceFixture::Options o;
    o.dynamicCar = true;
    StuntRace r(o);
    r.stunts->setEnabled(false);
    r.f.startRace();
    r.f.h.step(30);
    auto* spin = r.f.carObj->addComponent<AirSpin>();
    // The numbers are chosen to expose a stale heading: 150 degrees from the respawn plus 250 in
    // the air would be 400, a whole screw, while 250 alone is not.
    r.f.level->RespawnRotation = Quat::AngleAxis(150.0f, Vector3(0, 1, 0));
    r.f.level->RespawnAtPosition(r.f.carObj->transform(), 1);
    // Leaves time for the respawn and for the car to settle before the jump.
    r.f.h.stepSeconds(2.0f);
    ASSERT_TRUE(r.f.car->grounded);
    // Taken as the baseline, so the check concerns this jump alone.
    const int points = r.f.level->Points;
    r.f.body->setVelocity(Vector3(0, 12, 0));
    r.f.h.step(6);
    spin->turns = {{Vector3(0, 1, 0), 250.0f}};  // two thirds of a screw
    r.f.h.stepUntil([&] { return r.f.car->grounded && spin->turns.empty(); }, 600);
    r.f.h.step(20);
    EXPECT_EQ(r.f.level->Points, points) << "no screw was turned";
}
