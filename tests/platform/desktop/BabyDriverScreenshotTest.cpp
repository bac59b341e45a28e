// The baby driver drawn in each car model: its head and helmet show above the seat, its hands
// rest on the wheel, and its eyelids close when it blinks. With CC_SHOT_DIR set, every picture is
// also written there as a PNG.
#include <cstdlib>

#include "content/BabyDriver.h"
#include "content/CarCatalogue.h"
#include "content/CarDesigns.h"
#include "game/driver/DriverAnimation.h"
#include "game/driver/RaziVoduIK.h"
#include "game/level/RaceCar.h"
#include "platform/physics/BoxCollider.h"
#include "game/driver/Eye_Twinker.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageWrite.h"
#include "platform/render/Light.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

namespace {

// Tests call scene() once a window is open, place the camera, step some frames and then read
// pixels through at(). A pixel read before a step would still show the previous picture.
class BabyDriverShot : public WindowTest {
protected:
    // Frames advance a fixed 1/60 s, so poses and blinks reach the same point whatever the load.
    void SetUp() override { open(480, 360, kFrame); }
    static constexpr double kFrame = 1.0 / 60.0;

    // Does nothing unless the variable is set, so the checks never depend on a picture being
    // written. It writes the backend's last frame, so step first.
    void save(const std::string& name) {
        const char* dir = std::getenv("CC_SHOT_DIR");
        if (!dir) return;
        int w = 0, h = 0;
        const auto& f = backend->lastFrame(w, h);
        ImageWrite::writePng(std::string(dir) + "/" + name + ".png", w, h, f);
    }
    // Builds sun, car and camera, and leaves `cam` for the test to place. The model is chosen
    // through the prefs, which are written before the catalogue is installed on the car. Paint
    // numbers run on from car to car: model 2 gets 2 * kPaintsPerCar.
    SceneObject* scene(int model, game::RaceCar** raceCar = nullptr) {
        Prefs::setInt("carcaro", model);
        Prefs::setInt("currentpaint", model * content::kPaintsPerCar);
        SceneObject* sun = SceneObject::create("Sun");
        sun->addComponent<Light>()->intensity = 1.1f;
        sun->transform().setLocalEulerAngles(Vector3(50.0f, -30.0f, 0.0f));
        SceneObject* car = SceneObject::create("Car");
        // A RaceCar is added only for callers that pass a pointer to receive it; otherwise the
        // catalogue gets null and the car is only for show.
        game::RaceCar* driven = raceCar ? car->addComponent<game::RaceCar>() : nullptr;
        if (raceCar) *raceCar = driven;
        content::installCarCatalogue(car, false, driven);
        SceneObject* camObj = SceneObject::create("Camera");
        cam = camObj->addComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.5f, 0.75f, 0.95f);
        cam->fieldOfView = 40.0f;
        return car;
    }
    // Screen pixel of a world point.
    Px at(const Vector3& world) {
        Vector3 s = cam->worldToScreenPoint(world);
        // Screen points count y from the bottom and pixel rows from the top, so the row is flipped
        // with the height given to open(): y 0 becomes row 359.
        return pixel(static_cast<int>(s.x), 360 - 1 - static_cast<int>(s.y));
    }
    // The camera's background in bytes: 0.5, 0.75 and 0.95 of 255 are about 128, 191 and 242. The
    // last argument is the tolerance. Changing the background colour in scene() means changing
    // these too.
    bool isSky(Px p) { return near(p, 128, 191, 242, 12); }
    // Set by scene(), so at() must not be used before it. After a harness reset it is stale until
    // scene() runs again.
    Camera* cam = nullptr;
};

// Looks for a child of the baby with that name first, then for a human bone that the avatar maps
// to it. Returns null when neither exists, which is why callers assert on the result before using
// it.
Transform* bone(SceneObject* car, const char* name) {
    SceneObject* baby = SceneObject::find("Baby");
    if (!baby) return nullptr;
    for (Transform* t = &baby->transform(); t;) {
        (void)car;
        if (Transform* f = t->find(name)) return f;
        break;
    }
    auto* a = baby->getComponent<Animator>();
    for (int b = 0; b < kHumanBoneCount; ++b)
        if (a->avatar.boneNames[static_cast<size_t>(b)] == name)
            if (SceneObject* o = a->getBoneTransform(static_cast<HumanBodyBones>(b))) return &o->transform();
    return nullptr;
}

}  // namespace

TEST_F(BabyDriverShot, TheBabySitsInEveryModelWithItsHandsOnTheWheel) {
    for (int model = 0; model < static_cast<int>(content::carDesigns().size()); ++model) {
        SCOPED_TRACE(content::carDesigns()[static_cast<size_t>(model)].name);
        // Each model starts in a fresh engine and window, so the lookup of "Baby" by name cannot
        // find the previous model's driver.
        harness.reset();
        open(480, 360, kFrame);
        SceneObject* car = scene(model);
        const auto& d = content::carDesigns()[static_cast<size_t>(model)];
        // Placed relative to the seat, since the seat differs between designs. The camera ends up
        // about 4 units from the point it looks at, whichever car is shown.
        cam->transform().setPosition(d.seat + Vector3(2.2f, 1.3f, 3.2f));
        cam->transform().lookAt(d.seat + Vector3(0, 0.35f, 0));
        harness->step(3);
        save(std::string("driver_") + d.name);
        Transform* head = bone(car, "Head");
        ASSERT_TRUE(head);
        // The big round head (under its helmet) is drawn where the rig puts it.
        EXPECT_FALSE(isSky(at(head->position() + Vector3(0, 0.2f, 0)))) << at(head->position() + Vector3(0, 0.2f, 0));
        // Both hands on the grips of this model's wheel (the models' wheels sit apart).
        const Transform* wheel = car->transform().find(std::string(d.name) + "/SteeringWheel");
        ASSERT_TRUE(wheel);
        for (float side : {-1.0f, 1.0f}) {
            Transform* h = bone(car, side < 0 ? "LeftHand" : "RightHand");
            ASSERT_TRUE(h);
            // The grip is given in the wheel's own space, so it follows the wheel's place and
            // tilt. Side -1 puts it at x = -0.14 for the left hand, side 1 at 0.14 for the right.
            EXPECT_LT(glm::length(h->position() - wheel->transformPoint({0.14f * side, -0.03f, -0.05f})), 0.01f) << side;
        }
    }
}

TEST_F(BabyDriverShot, BlinkingClosesTheEyelidsOverTheEyes) {
    SceneObject* car = scene(0);
    const auto& d = content::carDesigns()[0];
    harness->step(2);
    Transform* eye = bone(car, "LeftEye");
    ASSERT_TRUE(eye);
    cam->transform().setPosition(eye->position() + Vector3(0.1f, 0.05f, 0.9f));
    cam->transform().lookAt(eye->position());
    auto* twinkle = SceneObject::find("Baby")->getComponent<game::Eye_Twinker>();
    twinkle->OpenEyes();
    // The two long timers keep the component from blinking by itself during the four frames that
    // follow, about 0.07 s, so only the explicit calls move the lids.
    twinkle->TwinkerInterval = 100.0f;
    twinkle->waittime = 100.0f;
    harness->step(2);
    save("driver_eyes_open");
    // A point slightly in front of the eye, on the camera's side. The closed picture is sampled at
    // the same offset, so a change in colour comes from the lid.
    const Px open = at(eye->position() + Vector3(0, 0, 0.06f));
    twinkle->CloseEyes();
    harness->step(2);
    save("driver_eyes_closed");
    const Px closed = at(eye->position() + Vector3(0, 0, 0.06f));
    // An open eye shows its dark pupil; a closed one the lid's skin.
    EXPECT_LT(open.r, 120) << open;
    EXPECT_GT(closed.r, 150) << closed;
    (void)d;
}

TEST_F(BabyDriverShot, AHardCrashThrowsTheBabyUpAndOutOfTheCar) {
    game::RaceCar* driven = nullptr;
    SceneObject* car = scene(1, &driven);
    SceneObject* ground = SceneObject::create("Ground");
    // The box is 1 high and centred at -0.5, which puts the ground's surface at y = 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({60, 1, 60});
    SceneObject* wall = SceneObject::create("Wall");
    // With a depth of 0.3 round z = 2.6, the wall's near face stands at z = 2.45, across the car's
    // way along +Z.
    wall->transform().setPosition({0, 1, 2.6f});
    wall->addComponent<BoxCollider>()->setSize({4, 2, 0.3f});
    cam->transform().setPosition({5.5f, 2.8f, 1.5f});
    cam->transform().lookAt({0, 1.6f, 0.3f});
    harness->step(3);
    SceneObject* baby = SceneObject::find("Baby");
    ASSERT_TRUE(baby);
    // Copied after the rig has settled and before the crash, as the height that the thrown baby is
    // measured against.
    const Vector3 seated = baby->transform().position();
    driven->canControl = true;
    driven->speed = 70.0f;
    driven->velocity = {0, 0, 4};
    // The crash has to be noticed within this single step, because `crashed` is asserted before
    // another frame runs. At velocity 4 the car covers only about 0.07 in it.
    harness->step(1);
    driven->speed = 0.0f;
    auto* driver = SceneObject::findObjectOfType<game::DriverAnimation>();
    ASSERT_TRUE(driver->crashed);
    // About 0.23 s of flight, enough for the baby to have left its seat and risen.
    harness->step(14);
    save("driver_crash");
    // Out of its seat, above the car, drawn in the air, and the car held.
    EXPECT_NE(baby->transform().parent(), &driver->transform());
    EXPECT_GT(baby->transform().position().y, seated.y + 0.5f);
    const Transform* head = bone(car, "Head");
    ASSERT_TRUE(head);
    // Taken in the head's own space, so the point stays inside the head however the body turns in
    // the air.
    const Vector3 headCentre = head->transformPoint({0, 0.2f, 0.02f});
    EXPECT_GT(headCentre.y, seated.y + 0.8f);
    EXPECT_FALSE(isSky(at(headCentre))) << at(headCentre);
    EXPECT_FALSE(driven->canControl);
    harness->step(20);
    save("driver_crash_later");
    (void)car;
}

TEST_F(BabyDriverShot, StuntPosesShowTheBabyOutOfItsDrivingPose) {
    for (int stunt : {1, 2}) {
        SCOPED_TRACE(stunt);
        harness.reset();
        open(480, 360, kFrame);
        SceneObject* car = scene(0);
        const auto& d = content::carDesigns()[0];
        cam->transform().setPosition(d.seat + Vector3(2.4f, 1.6f, 2.6f));
        cam->transform().lookAt(d.seat + Vector3(0, 0.35f, 0.2f));
        harness->step(3);
        // Read before the stunt is switched on, as the pose to compare with. This car has no
        // RaceCar to drive it, so a later difference in world position comes from the arm.
        const Vector3 driving = bone(car, "RightHand")->position();
        auto* poses = SceneObject::findObjectOfType<game::RaziVoduIK>();
        poses->CurrentStunt = stunt;
        poses->StuntActive = true;
        poses->isLerping = true;
        poses->stuntTime = 10.0f;
        // 50 frames, about 0.83 s, give the blend time to carry the hand away from the wheel
        // before it is measured.
        harness->step(50);
        save("driver_stunt" + std::to_string(stunt));
        const Vector3 hand = bone(car, "RightHand")->position();
        EXPECT_GT(glm::length(hand - driving), 0.2f);
        EXPECT_FALSE(isSky(at(bone(car, "Head")->transformPoint({0, 0.2f, 0.02f}))));
    }
}
