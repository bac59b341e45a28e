#include "content/RaceCarBinding.h"

#include <algorithm>
#include <cmath>

#include "game/cars/VehicleTuning.h"
#include "game/level/CarStabilizer.h"
#include "game/level/RaceCar.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/SkidMarkManager.h"

namespace cc::content {

using namespace cc::game;

namespace {

// The level's car model on a vehicle-package car: each physics step it hands the settings and
// the player's inputs to the controller and the body, and reads the readings back. Values the
// level writes between steps (velocities zeroed at the end of a race or on a respawn) reach the
// body because they differ from what was read back last.
class VehicleRaceCar : public RaceCar, public VehicleTuning {
public:
    // Before the controller's own step.
    int executionOrder() const override { return -20; }

    void onStart() override {
        stabilizer_ = getComponent<CarStabilizer>();
        pullReadings();
    }

    void onFixedUpdate() override {
        CarController* car = controller();
        Rigidbody* body = car ? car->body() : nullptr;
        if (!car || !body) return;
        pushMotion(*body);
        if (body->drag() != drag) body->setDrag(drag);
        if (body->angularDrag() != angularDrag) body->setAngularDrag(angularDrag);
        if (glm::length(pendingTorque) > 0.0f && !isKinematic) body->addTorque(pendingTorque);
        pendingTorque = Vector3(0.0f);

        car->canControl = canControl;
        // Tricks in the air belong to the car without a stabiliser, which keeps a car level in
        // the air: a player who chose "None" screws and flips with the wheel and the brake.
        if (trickSpin_ < 0.0f) trickSpin_ = car->airTrickSpin;
        car->airTrickSpin = stabilizer_ && stabilizer_->enabled() ? 0.0f : trickSpin_;
        car->antiRollFrontHorizontal = antiRollFrontHorizontal;
        car->antiRollRearHorizontal = antiRollRearHorizontal;
        car->externalInputs = true;
        float gas = throttleInput, brake = brakeInput, steer = steerInput;
        if (controllerType == ControllerType::Keyboard) {
            const float v = Input::getAxis("Vertical"), h = Input::getAxis("Horizontal");
            gas = std::max(gas, v);
            brake = std::max(brake, -v);
            if (std::abs(h) > std::abs(steer)) steer = h;
        } else if (steerWithAccelerometer) {
            steer = std::clamp(Input::acceleration().x * gyroSensitivity, -1.0f, 1.0f);
        }
        car->gasInput = std::clamp(gas, 0.0f, 1.0f);
        car->brakeInput = std::clamp(brake, 0.0f, 1.0f);
        car->steerInput = std::clamp(steer, -1.0f, 1.0f);
        appliedSteer = car->steerInput;
        car->handbrakeInput = 0.0f;  // a parked car holds its handbrake until told otherwise
        if (!skidsLooked_) {
            skids_ = SceneObject::findObjectOfType<SkidMarkManager>();
            skidsLooked_ = true;
        }
        if (skids_) skids_->markWidth = skidMarkWidth;
    }

    void onUpdate() override { pullReadings(); }
    // A respawn parks and moves the car after update: the body follows within the frame, so
    // nothing reads a teleported car still carrying its old speed.
    void onLateUpdate() override {
        CarController* car = controller();
        if (Rigidbody* body = car ? car->body() : nullptr) pushMotion(*body);
    }

    void resetDriver() override {
        RaceCar::resetDriver();
        if (auto* car = getComponent<CarController>()) car->resetDriver();
    }

    // Tuning from the car catalogue.
    void setMaxSpeed(float kmh) override {
        if (auto* c = getComponent<CarController>()) c->maxSpeed = kmh;
    }
    void setEngineTorque(float torque) override {
        if (auto* c = getComponent<CarController>()) c->engineTorque = torque;
    }
    void setMaxEngineRPM(float rpm) override {
        if (auto* c = getComponent<CarController>()) c->maxEngineRPM = rpm;
    }
    void setMass(float kg) override {
        if (auto* c = getComponent<CarController>())
            if (Rigidbody* b = c->body()) b->setMass(kg);
    }
    void setMobileControls(bool mobile) override {
        controllerType = mobile ? ControllerType::Mobile : ControllerType::Keyboard;
    }
    void setCanControl(bool can) override { canControl = can; }

private:
    CarController* controller() {
        if (!controller_) controller_ = getComponent<CarController>();
        return controller_.get();
    }
    // What the level wrote since the last reading reaches the body.
    void pushMotion(Rigidbody& body) {
        if (body.isKinematic() != isKinematic) body.setIsKinematic(isKinematic);
        if (velocity != readVelocity_) body.setVelocity(velocity);
        if (angularVelocity != readAngular_) body.setAngularVelocity(angularVelocity);
        readVelocity_ = velocity;
        readAngular_ = angularVelocity;
    }
    void pullReadings() {
        CarController* car = controller();
        Rigidbody* body = car ? car->body() : nullptr;
        if (!car || !body) return;
        // A speed the level has just zeroed stays zero until the car moves again.
        speed = car->speed;
        currentGear = car->currentGear;
        steerAngle = car->steerAngle;
        grounded = car->isGrounded;
        readVelocity_ = velocity = body->velocity();
        readAngular_ = angularVelocity = body->angularVelocity();
    }
    Ref<CarController> controller_;
    Ref<CarStabilizer> stabilizer_;
    float trickSpin_ = -1.0f;  // the controller's own trick spin, taken at the first step
    Ref<SkidMarkManager> skids_;
    bool skidsLooked_ = false;
    Vector3 readVelocity_{0.0f};
    Vector3 readAngular_{0.0f};
};

// The island's ground takes the friction material the level's theme names.
class GroundSurface : public Component {
public:
    GroundSurface() { on("SetGroundMaterial", &GroundSurface::SetGroundMaterial); }
    void SetGroundMaterial(std::string name) {
        auto* collider = getComponent<MeshCollider>();
        if (!collider) return;
        if (auto m = Assets::load<PhysicMaterial>(name)) collider->setSharedMaterial(m);
    }
};

// Lets the level point the follow camera at a respawned car.
class CameraTargetRelay : public Component {
public:
    CameraTargetRelay() { on("SetCameraTarget", &CameraTargetRelay::SetCameraTarget); }
    void SetCameraTarget(const Value& v) {
        auto* target = v.as<SceneObject>();
        if (auto* follow = getComponent<FollowCamera>(); follow && target) follow->setTarget(&target->transform());
    }
};

}  // namespace

SceneObject* buildVehicleRaceCar(const std::string& name, const Vector3& position, const Quaternion& rotation,
                                 RaceCar** car) {
    SceneObject* root = CarBuilder::build(name, position, rotation);
    root->setTag("Player");
    // In the air the level's stabiliser levels the car as strongly as the player chose (not at
    // all with "None", so flips and screws can happen): the controller's own levelling is off.
    if (auto* control = root->getComponent<CarController>()) {
        control->airStability = 0.0f;
        control->airSpinDamping = 0.0f;
    }
    auto* binding = root->addComponent<VehicleRaceCar>();
    if (car) *car = binding;
    return root;
}

void addIslandCollider(SceneObject& island, std::vector<Vector3> vertices, std::vector<int> indices) {
    auto* collider = island.addComponent<MeshCollider>();
    // A car that touches the ground with its body (a nose-first landing, the foot of a ramp's
    // side) slides over the seams of the island's triangles.
    collider->setSmooth(true);
    if (!collider->setMesh(std::move(vertices), std::move(indices)))
        Log::warning("island_empty: the island mesh makes no collider; the car falls into the sea");
    island.addComponent<GroundSurface>();
}

void addMeshCollider(SceneObject& object, std::vector<Vector3> vertices, std::vector<int> indices) {
    auto* collider = object.addComponent<MeshCollider>();
    // A car's nose that touches a ramp where its triangles join slides on instead of stopping.
    collider->setSmooth(true);
    if (!collider->setMesh(std::move(vertices), std::move(indices))) Log::warning(object.name() + ": its mesh makes no collider");
}

void addBoxCollider(SceneObject& object, const Vector3& size, bool trigger, const Vector3& center) {
    auto* box = object.addComponent<BoxCollider>();
    box->setSize(size);
    box->setCenter(center);
    box->setIsTrigger(trigger);
}

void attachFollowCamera(SceneObject& camera, SceneObject& car) {
    auto* follow = camera.addComponent<FollowCamera>();
    follow->distance = 9.0f;
    follow->height = 4.0f;
    follow->setTarget(&car.transform());
    camera.addComponent<CameraTargetRelay>();
}

}  // namespace cc::content
