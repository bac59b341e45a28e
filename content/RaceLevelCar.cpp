#include "content/RaceLevelCar.h"

#if defined(CC_HAS_CONTENT_RACECARBINDING)
#include "content/RaceCarBinding.h"  // optional
#endif
#if defined(CC_HAS_CONTENT_CARCATALOGUE)
#include "content/CarCatalogue.h"  // optional
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/RaceLevelParts.h"
#include "game/level/CarStabilizer.h"
#include "game/level/RaceCar.h"
#include "game/props/CarCamScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshShapes.h"
#include "platform/vehicle/SkidMarkManager.h"

namespace cc::content {

using namespace cc::game;

namespace {

// A simple arcade car for the levels until the vehicle package drives them: it takes the
// pedals, the wheel and the keys, accelerates along its heading and turns with the steering.
class StandInCar : public RaceCar {
public:
    float topSpeed = 24.0f;     // m/s
    float acceleration = 9.0f;  // m/s^2
    float turnRate = 95.0f;     // degrees a second at full lock
    float forward = 0.0f;       // m/s along the heading
    bool readKeys = true;

    void onFixedUpdate() override {
        const float dt = Time::deltaTime();
        if (isKinematic) {
            forward = 0.0f;
            return;
        }
        float throttle = throttleInput, steer = steerInput, brake = brakeInput;
        if (readKeys && controllerType == ControllerType::Keyboard) {
            throttle = std::max(throttle, Input::getAxis("Vertical"));
            if (Input::getAxis("Vertical") < 0.0f) brake = std::max(brake, -Input::getAxis("Vertical"));
            if (std::abs(Input::getAxis("Horizontal")) > std::abs(steer)) steer = Input::getAxis("Horizontal");
        }
        if (controllerType == ControllerType::Mobile && steerWithAccelerometer)
            steer = std::clamp(Input::acceleration().x * gyroSensitivity, -1.0f, 1.0f);
        if (!canControl) throttle = steer = 0.0f, brake = 1.0f;
        forward += (acceleration * std::clamp(throttle, 0.0f, 1.0f) - 14.0f * std::clamp(brake, 0.0f, 1.0f) -
                    0.15f * forward) * dt;
        forward = std::clamp(forward, 0.0f, topSpeed);
        const float grip = std::min(1.0f, forward / 6.0f);
        transform().rotate(Vector3(0, 1, 0), std::clamp(steer, -1.0f, 1.0f) * turnRate * grip * dt, Space::World);
        Vector3 ahead = transform().forward();
        ahead.y = 0;
        if (glm::length(ahead) > 1e-4f) ahead = glm::normalize(ahead);
        velocity = ahead * forward;
        transform().setPosition(transform().position() + velocity * dt);
        speed = forward * 3.6f;
        pendingTorque = Vector3(0.0f);
    }
};

// The two views of the race: the chase camera behind the car, and the driver's own view from
// the seat (the camera rides in the car). "SwitchView" toggles them and tells the car, whose
// direction arrow moves to stay in sight.
class CameraViews : public Component {
public:
    Ref<Component> follower;  // the component that keeps the camera behind the car
    Ref<SceneObject> car;
    bool firstPerson = false;
    CameraViews() { on("SwitchView", &CameraViews::SwitchView); }
    void SwitchView() {
        if (!car) return;
        firstPerson = !firstPerson;
        if (follower) follower->setEnabled(!firstPerson);
        if (firstPerson) {
            transform().setParent(&car->transform(), false);
            transform().setLocalPosition(Vector3(0.0f, 1.35f, 0.1f));
            transform().setLocalRotation(Quaternion(1, 0, 0, 0));
        } else {
            transform().setParent(nullptr, true);
        }
        car->sendMessage(firstPerson ? "SwitchViewFps" : "SwitchViewNormal");
    }
};

// Draws the skid-mark manager's marks: a mesh of their quads, rebuilt a few times a second
// while marks are being added. Nothing draws in a headless run, so nothing is built there.
class SkidMarkLook : public Component {
public:
    void onLateUpdate() override {
        if (Engine::get().backend().isHeadless()) return;
        auto* skids = getComponent<SkidMarkManager>();
        auto* filter = getComponent<MeshFilter>();
        wait_ -= Time::unscaledDeltaTime();
        if (!skids || !filter || skids->revision() == seen_ || wait_ > 0.0f) return;
        seen_ = skids->revision();
        wait_ = 0.15f;
        auto mesh = std::make_shared<Mesh>();
        std::vector<uint32_t> tris;
        for (const SkidMarkManager::Quad& q : skids->quads()) {
            const auto base = static_cast<uint32_t>(mesh->vertices.size());
            for (const Vector3& c : q.corners) {
                mesh->vertices.push_back(c);
                mesh->normals.emplace_back(0.0f, 1.0f, 0.0f);
                mesh->uv.emplace_back(0.5f, 0.5f);
            }
            // Both windings, so a mark is seen whichever way the car went.
            tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3, base, base + 2, base + 1,
                                     base, base + 3, base + 2});
        }
        mesh->setTriangles(tris);
        mesh->recalculateBounds();
        filter->setMesh(mesh);
    }

private:
    uint64_t seen_ = ~0ull;
    float wait_ = 0.0f;
};

// The car's looks: the catalogue's models when it is built, else a red box.
void dressCar(SceneObject& carObj, [[maybe_unused]] RaceCar& car) {
#if defined(CC_HAS_CONTENT_CARCATALOGUE)
    installCarCatalogue(&carObj, false, dynamic_cast<Component*>(&car));
#else
    meshObject("Body", MeshShapes::cube(Vector3(1.8f, 1.0f, 3.6f)), material("Diffuse", rgb(230, 40, 40)), &carObj)
        ->transform()
        .setLocalPosition(Vector3(0, 0.8f, 0));
#endif
}

// The drivable car: the vehicle package's car, or the stand-in without it.
RaceCar* makeCar(const Transform& pose, SceneObject*& root) {
#if defined(CC_HAS_CONTENT_RACECARBINDING)
    RaceCar* car = nullptr;
    root = buildVehicleRaceCar("PlayerCar", pose.position(), pose.rotation(), &car);
    dressCar(*root, *car);
    return car;
#else
    root = meshObject("PlayerCar", MeshShapes::cube(Vector3(1.8f, 1.0f, 3.6f)), material("Diffuse", rgb(230, 40, 40)));
    root->setTag("Player");
    root->transform().setPositionAndRotation(pose.position(), pose.rotation());
    return root->addComponent<StandInCar>();
#endif
}

// The chase camera, a little higher and farther back than its defaults so a child sees the
// road ahead over the car; it keeps above the sea (the object tagged "Water").
void follow(SceneObject& camera, SceneObject& car) {
    auto* chase = camera.addComponent<CarCamScript>();
    chase->car = &car;
    chase->distance = 7.5f;
    chase->height = 3.0f;
    if (SceneObject* sea = SceneObject::findWithTag("Water")) chase->clearance.waterLevel = sea->transform().position().y;
    auto* views = camera.addComponent<CameraViews>();
    views->follower = chase;
    views->car = &car;
}

}  // namespace

RaceLevelCar buildRaceLevelCar(const LevelLayout& layout, const SceneObject& spawn) {
    RaceLevelCar out;
    out.car = makeCar(spawn.transform(), out.root);
    out.root->addComponent<CarStabilizer>();
    SceneObject* camObj = SceneObject::create("FollowCamera");
    camObj->setTag("MainCamera");
    auto* camera = camObj->addComponent<Camera>();
    camera->farClipPlane = 2000.0f;
    camera->backgroundColor = layout.snow ? rgb(200, 215, 230) : rgb(130, 195, 240);
    follow(*camObj, *out.root);
    out.camera = camObj;
    // Skid marks the tyres leave (the level sets their width at its start).
    SceneObject* skids = meshObject("SkidMarks", std::make_shared<Mesh>(), material("Unlit/Transparent", Color(0.08f, 0.08f, 0.08f, 0.55f)));
    skids->addComponent<SkidMarkManager>();
    skids->addComponent<SkidMarkLook>();
    return out;
}

}  // namespace cc::content
