/*
 * Builds a complete small race in code and offers the moves the tests make in it. build() creates
 * the ground, display, checkpoints, templates and car first and the level controller last, since
 * the controller's fields point at what came before, and then runs one frame. After that a test
 * calls startRace(), adds volumes and moves the car into them with driveTo(), which steps the
 * engine so that the pickup code can react. The results are read from the level, the counters and
 * the flying texts still alive. The fixture keeps plain pointers to scene objects, so they are of
 * use only while those objects exist.
 */
#include "RaceFixture.h"

#include "game/level/LevelAudio.h"
#include "game/level/LevelImage.h"
#include "game/level/LevelSlider.h"
#include "game/pickups/DaveDevudiTextFeedBack.h"
#include "game/pickups/DaveDevudiTextTranslate.h"
#include "game/pickups/FollowTarget.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"

namespace cc::game::testing {

void ProbeCar::onFixedUpdate() {
    auto* rb = getComponent<Rigidbody>();
    if (rb) {
        velocity = rb->velocity();
        // Converts metres per second to kilometres per hour: 10 m/s reads as 36.
        speed = Vec::magnitude(velocity) * 3.6f;
    }
    // Velocity and speed are refreshed even with the probe off; only `grounded` is then left as
    // the test set it.
    if (!probe) return;
    // With no vehicle controller the ray decides. A body centre at 0.5 above the ground's top at 0
    // is within the 0.7 reach, so the car counts as grounded; above 0.7 it does not.
    if (auto* cc = getComponent<CarController>()) grounded = cc->isGrounded;
    else grounded = Physics::raycast(transform().position(), Vector3(0, -1, 0), probeLength);
}

namespace {
EngineConfig config(double frameTime) {
    EngineConfig c;
    c.frameTime = frameTime;
    return c;
}
// Both anchors sit in the parent's top-right corner, so `at` is an offset from there and negative
// values lead inwards.
SceneObject* anchor(const std::string& name, SceneObject* parent, Vector2 at) {
    SceneObject* o = SceneObject::create(name, parent);
    auto* r = o->addComponent<ui::RectTransform>();
    r->anchorMin = r->anchorMax = Vector2(1, 1);
    r->anchoredPosition = at;
    return o;
}
}  // namespace

RaceFixture::RaceFixture() : RaceFixture(Options{}) {}
RaceFixture::RaceFixture(Options o) : opt(o), h(config(o.frameTime)) {}

void RaceFixture::build() {
    SceneObject* ground = SceneObject::create("Ground");
    ground->transform().setPosition(Vector3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->setSize(Vector3(400, 1, 400));
    SceneObject::create("SpawnPosition")->transform().setPosition(Vector3(0, 0.5f, -20));
    SceneObject::create("island_empty");

    // The display: anchors with their own positions in the canvas.
    SceneObject* canvas = SceneObject::create("Canvas");
    SceneObject* gameUI = SceneObject::create("GameUI", canvas);
    timeTarget = anchor("TimeText", gameUI, Vector2(-100, -40));
    coinTarget = anchor("CoinText", gameUI, Vector2(-100, -80));
    pointsTarget = anchor("PointText", gameUI, Vector2(-100, -120));
    specialTarget = anchor("Special", gameUI, Vector2(-300, -40));
    timeText = timeTarget->addComponent<LevelText>();
    coinText = coinTarget->addComponent<LevelText>();
    pointText = pointsTarget->addComponent<LevelText>();

    checkpointRoot = SceneObject::create("CheckpointManager");
    waypoints = checkpointRoot->addComponent<WayPointManager>();
    for (int i = 0; i < 3; ++i) {
        SceneObject* c = volume("checkpoint" + std::to_string(i), "checkpoint", Vector3(0, 1, 20.0f * (i + 1)),
                                Vector3(8, 3, 0.5f), checkpointRoot);
        checkpoints.push_back(c);
        // Order matters here: the position in this list is the checkpoint's index, with z = 20, 40
        // and 60 for 0, 1 and 2.
        waypoints->CheckPoints.emplace_back(c);
    }
    // Not put in the list by hand. It is last in CheckPoints once build() is done, and the
    // checkpoint test relies on that.
    trackEnd = volume("trackend", "trackend", Vector3(0, 1, -5), Vector3(8, 3, 0.5f));

    // The flying-text template, the pickup effect and the splash.
    SceneObject* carCanvas = SceneObject::createTemplate("CarCanvas");
    // A copy needs both flying-text components, because flyingTexts() reads the words from one and
    // flyingTargets() the anchor from the other. The template itself does not show up in those
    // lists.
    carCanvas->addComponent<ui::RectTransform>();
    carCanvas->addComponent<LevelText>();
    carCanvas->addComponent<DaveDevudiTextTranslate>();
    carCanvas->addComponent<DaveDevudiTextFeedBack>();
    effectTemplate = SceneObject::createTemplate("CoinPickUpEffect");
    splashTemplate = SceneObject::createTemplate("WaterSplash");

    if (opt.realCar) {
        // The built car brings its own body and colliders, so dynamicCar has no effect on this
        // branch.
        carObj = CarBuilder::build("PlayerCar", Vector3(0, 0.2f, -20), Quaternion(1, 0, 0, 0));
        body = carObj->getComponent<Rigidbody>();
    } else {
        carObj = SceneObject::create("PlayerCar");
        carObj->setTag("Player");
        carObj->transform().setPosition(Vector3(0, 0.5f, -20));
        body = carObj->addComponent<Rigidbody>();
        body->setMass(800.0f);
        // Kinematic by default, so the car stays where driveTo() puts it and does not fall or get
        // pushed away.
        body->setIsKinematic(!opt.dynamicCar);
        carObj->addComponent<BoxCollider>()->setSize(Vector3(1.8f, 0.8f, 3.6f));
    }
    car = carObj->addComponent<ProbeCar>();
    magnet = carObj->addComponent<CoinMagnet>();
    magnet->carcenter = carObj;
    magnet->ActiveTime = 2.0f;
    arrow = SceneObject::create("Arrow", carObj);
    arrow->addComponent<FollowTarget>();
    coins = carObj->addComponent<DaveDevudiCoinManager>();
    coins->CarCanvas = carCanvas;
    coins->CoinPickUpEffect = effectTemplate;
    coins->WaterSplash = splashTemplate;
    coins->CoinCollectSound = {"coin", 0.3f};
    coins->ClockCollectSound = {"clock", 0.3f};
    coins->HelmetCollectSound = {"helmet", 0.3f};
    // Runs once the standard parts are on the car but before the first frame, so extra colliders
    // are there from the start.
    if (equipCar) equipCar(*carObj);

    SceneObject* manager = SceneObject::create("Manager");
    level = manager->addComponent<DaveDevudiLevelControl>();
    level->CarControl = car;
    level->currentCar = car;
    level->GameUI = gameUI;
    level->CoinText = coinText;
    level->PointText = pointText;
    level->TimeText = timeText;
    level->TimeTarget = timeTarget;
    level->CoinTarget = coinTarget;
    level->PointsTarget = pointsTarget;
    level->SpecialTarget = specialTarget;
    level->canvas = canvas;
    level->SpeakerVoice = SceneObject::create("Speaker")->addComponent<LevelAudio>();
    level->Counting = {{"count3", 0.5f}, {"count2", 0.5f}, {"count1", 0.5f}, {"go", 0.5f}, {"count4", 0.5f}};
    level->GameStartTimeSeconds = 60.0f;
    level->CountDownTime = 5.0f;
    level->waitmodetime = 4.0f;
    // Has to stay last: the first frame must find every reference above already filled in.
    h.step();
}

void RaceFixture::startRace() {
    level->SetMediumStabilisation();
    // Choosing a stabilisation mode leaves the mode window and lets the countdown begin. The limit
    // of 2000 frames is about 33 s at the default frame time, well above the 4 s and 5 s set in
    // build().
    h.stepUntil([&] { return level->GameStartet; }, 2000);
}

SceneObject* RaceFixture::volume(const std::string& name, const std::string& tag, const Vector3& at,
                                 const Vector3& size, SceneObject* parent) {
    SceneObject* o = SceneObject::create(name, parent);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
    return o;
}

// Moves the car in one jump, so volumes between the old and the new place are not touched. The
// tests subtract exactly three frames of race time per call; another step count here would shift
// their expected clocks.
void RaceFixture::driveTo(const Vector3& at) {
    carObj->transform().setPosition(at);
    h.step(3);
}

std::vector<std::string> RaceFixture::flyingTexts() const {
    std::vector<std::string> out;
    for (auto* f : SceneObject::findObjectsOfType<DaveDevudiTextFeedBack>()) out.push_back(f->TextToType);
    return out;
}

// A text without a target gives an empty name and is not skipped, so this list keeps the same
// length as flyingTexts().
std::vector<std::string> RaceFixture::flyingTargets() const {
    std::vector<std::string> out;
    for (auto* t : SceneObject::findObjectsOfType<DaveDevudiTextTranslate>())
        out.push_back(t->target ? t->target->name() : std::string());
    return out;
}

}  // namespace cc::game::testing
