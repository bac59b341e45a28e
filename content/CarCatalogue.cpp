#include "content/CarCatalogue.h"

#if defined(CC_HAS_CONTENT_BABYDRIVER)
#include "content/BabyDriver.h"  // optional
#include "game/level/RaceCar.h"   // optional
#endif

#include <memory>
#include <optional>

#include "content/CarDesigns.h"
#include "content/ExhaustFlame.h"
#include "game/cars/CarMatChanger.h"
#include "game/cars/CarMats.h"
#include "game/cars/CarMeshHandler.h"
#include "game/cars/WheelLook.h"
#include "game/props/EngineFX.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

namespace {
// A race banks some 6 to 16 coins: a new paint every two or three races, the next model after
// a few levels more.
std::vector<int> pricesFrom(int first, int step, bool firstOwned) {
    std::vector<int> p;
    for (int i = 0; i < kPaintsPerCar; ++i) p.push_back(i == 0 && firstOwned ? 0 : first + step * i);
    return p;
}

std::shared_ptr<Material> trimMaterial(bool glass) {
    auto m = std::make_shared<Material>(glass ? "Transparent/Vertex Color" : "Vertex Color");
    m->setColor(Color::white());
    return m;
}

SceneObject* marker(const std::string& name, SceneObject* parent, const Vector3& at, const Vector3& scale = Vector3(1.0f)) {
    SceneObject* o = SceneObject::create(name, parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(scale);
    return o;
}

// One model body: its mesh with paint, trim and glass (the race's lighter level of detail outside
// the garage), and the points the catalogue fits the seat, exhausts and wheels to. Without a
// generated mesh a plain box stands in.
SceneObject* addModel(SceneObject* car, const CarDesign& d, game::CarMeshHandler& h, game::CarMatChanger& changer) {
    SceneObject* body = SceneObject::create(d.name, car);
    auto mesh = Assets::load<Mesh>(std::string("meshes/car_") + d.name + (h.mainscene ? "" : kRaceDetail));
    auto* renderer = body->addComponent<MeshRenderer>();
    auto paint = std::make_shared<Material>();
    if (mesh) {
        renderer->setSharedMaterials({paint, trimMaterial(false), trimMaterial(true)});
    } else {
        mesh = MeshShapes::cube(Vector3(2.0f * d.trackHalf, 0.8f, d.frontAxleZ - d.rearAxleZ + 1.2f));
        renderer->setSharedMaterial(paint);
    }
    body->addComponent<MeshFilter>()->setMesh(mesh);
    auto* mats = body->addComponent<game::CarMats>();
    mats->carrenderer = renderer;
    mats->currentcar = d.name;
    mats->carmatchanger = &changer;

    h.CockpitPositions.push_back(marker("Seat", car, d.seat));
    marker("SteeringWheel", body, d.steering);
    h.ExhusiastL.push_back(marker("ExhaustL", car, d.exhaust));
    h.ExhusiastR.push_back(marker("ExhaustR", car, Vector3(-d.exhaust.x, d.exhaust.y, d.exhaust.z)));
    // Wheel templates: place and size (the wheel mesh has radius 1 and width 1).
    auto wheel = [&](const char* name, float x, float z, float r) {
        return marker(name, car, Vector3(x, r, z), Vector3(d.tyreWidth, r, r));
    };
    h.FrontWheelL.push_back(wheel("FrontWheelL", -d.trackHalf, d.frontAxleZ, d.frontRadius));
    h.FrontWheelR.push_back(wheel("FrontWheelR", d.trackHalf, d.frontAxleZ, d.frontRadius));
    h.RearWheelL.push_back(wheel("RearWheelL", -d.trackHalf, d.rearAxleZ, d.rearRadius));
    h.RearWheelR.push_back(wheel("RearWheelR", d.trackHalf, d.rearAxleZ, d.rearRadius));
    // The templates and points ride with their model, so only the shown model's are found.
    for (auto* list : {&h.CockpitPositions, &h.ExhusiastL, &h.ExhusiastR, &h.FrontWheelL, &h.FrontWheelR,
                       &h.RearWheelL, &h.RearWheelR})
        list->back()->transform().setParent(&body->transform(), true);
    return body;
}

// The four wheels every model shares; in a race each follows its physics wheel's roll and steer.
void addWheels(SceneObject* car, game::CarMeshHandler& h) {
    auto mesh = Assets::load<Mesh>(std::string("meshes/car_wheel") + (h.mainscene ? "" : kRaceDetail));
    const bool generated = mesh != nullptr;
    if (!generated) mesh = MeshShapes::cylinder(1.0f, 1.0f, 16);
    auto mat = generated ? trimMaterial(false) : std::make_shared<Material>();
    struct Corner {
        const char* name;
        const char* physics;  // the physics wheel under "Wheels", when the car has them
        Ref<SceneObject> game::CarMeshHandler::*slot;
        bool steers;
    };
    const Corner corners[4] = {
        {"WheelFL", "Wheels/FrontLeft", &game::CarMeshHandler::FrontLWheel, true},
        {"WheelFR", "Wheels/FrontRight", &game::CarMeshHandler::FrontRWheel, true},
        {"WheelRL", "Wheels/RearLeft", &game::CarMeshHandler::RearLWheel, false},
        {"WheelRR", "Wheels/RearRight", &game::CarMeshHandler::RearRWheel, false},
    };
    for (const Corner& c : corners) {
        SceneObject* w = SceneObject::create(c.name, car);
        w->addComponent<MeshFilter>()->setMesh(mesh);
        w->addComponent<MeshRenderer>()->setSharedMaterial(mat);
        Transform* physics = car->transform().find(c.physics);
        if (auto* collider = physics ? physics->sceneObject().getComponent<WheelCollider>() : nullptr) {
            auto* look = w->addComponent<game::WheelLook>();
            look->wheel = collider;
            look->steers = c.steers;
        }
        h.*(c.slot) = w;
    }
}

// Engine flames at the exhaust tips of a race car: idle flickers at a standstill, none while
// cruising, long flames while something else drives the car fast.
void addFlames(SceneObject* car, game::CarMeshHandler& h) {
    constexpr float kIdleLength = 0.3f;
    for (SceneObject* exhaust : {h.ExhuL.get(), h.ExhuR.get()})
        if (exhaust)
            makeExhaustFlame(exhaust == h.ExhuL.get() ? "EngineEffectL" : "EngineEffectR", *exhaust, Vector3(0.0f),
                             {kIdleLength, 1.0f, false});
    auto* fx = car->addComponent<game::EngineFX>();
    fx->StartScale = kIdleLength;
    fx->MaxScale = 0.02f;
    fx->Divider = 2.0f;
}

// The flames of a car on the move, hidden until the boost control shows them: one sputtering jet
// on each pipe (the handler moves FireL and FireR onto the shown model's exhausts at its start).
void addDrivingFlames(SceneObject* car, game::CarMeshHandler& h) {
    SceneObject* holder = SceneObject::create(kDrivingFlames, car);
    const FlameLook driving{0.7f, 1.3f, true};
    h.FireL = makeExhaustFlame("DrivingFlameL", *holder, Vector3(0.0f), driving);
    h.FireR = makeExhaustFlame("DrivingFlameR", *holder, Vector3(0.0f), driving);
    holder->setActive(false);
}

// A soft shadow under the car where the sun draws no shadow map; on the ground below it in a
// race (found by a ray that skips the car itself), on the stand in the garage.
void addShadow(SceneObject* car, bool mainscene) {
    auto* blob = car->addComponent<BlobShadow>();
    blob->size = 3.6f;
    blob->opacity = 0.5f;
    if (mainscene) return;
    blob->fadeHeight = 8.0f;
    blob->groundAt = [](const Vector3& p) -> std::optional<float> {
        RaycastHit hit;
        if (PhysicsWorld::current().raycast(p + Vector3(0.0f, 0.6f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit, 30.0f,
                                            kDefaultRaycastLayers, QueryTriggerInteraction::Ignore))
            return hit.point.y;
        return std::nullopt;
    };
}
}  // namespace

const std::vector<CarModelSpec>& carModels() {
    static const std::vector<CarModelSpec> models = {
        {"buggy", "Coconut Buggy", 900.0f, 90.0f, 3000.0f, 3000.0f, pricesFrom(10, 5, true)},
        {"jeep", "Jungle Jeep", 1500.0f, 110.0f, 4500.0f, 3800.0f, pricesFrom(60, 5, false)},
        {"car", "Beach Roadster", 1100.0f, 150.0f, 6000.0f, 4600.0f, pricesFrom(110, 5, false)},
        {"truck", "Lava Truck", 2400.0f, 130.0f, 8000.0f, 5200.0f, pricesFrom(160, 5, false)},
    };
    return models;
}

const std::vector<std::string>& paintNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const CarPaint& p : carPaints()) n.emplace_back(p.name);
        return n;
    }();
    return names;
}

void fillCarCatalogue(game::CarMeshHandler& h) {
    h.texturespercar = kPaintsPerCar;
    h.locked.clear();
    h.price.clear();
    h.cartypename.clear();
    h.CarMass.clear();
    h.CarMaxEnginePower.clear();
    h.CarMaxSpeed.clear();
    h.CarHighRPM.clear();
    h.carnames.clear();
    for (const CarModelSpec& m : carModels()) {
        h.carnames.push_back(m.textureName);
        for (int p = 0; p < kPaintsPerCar; ++p) {
            h.locked.push_back(!h.locked.empty() || p != 0);
            h.price.push_back(m.prices[p]);
            h.cartypename.push_back(m.displayName + " " + paintNames()[p]);
            // Paints of one model drive alike, with a touch more speed for the dearer ones.
            h.CarMass.push_back(m.mass);
            h.CarMaxEnginePower.push_back(m.enginePower);
            h.CarMaxSpeed.push_back(m.maxSpeed + static_cast<float>(p));
            h.CarHighRPM.push_back(m.highRPM);
        }
    }
}

game::CarMeshHandler* installCarCatalogue(SceneObject* car, bool mainscene, Component* tuning) {
    if (!car) return nullptr;
    auto* changer = car->addComponent<game::CarMatChanger>();
    auto* handler = car->addComponent<game::CarMeshHandler>();
    handler->mainscene = mainscene;
    changer->maxtextures = kPaintsPerCar + 1;
    handler->carmathandler = changer;
    changer->carmeshhandler = handler;
    if (tuning) {
        handler->carcontrol = tuning;
        handler->CarRigid = tuning;
    }
    fillCarCatalogue(*handler);
    // The driver sits on the seat point; the exhaust points carry the engine flames.
    handler->CockpitPosition = SceneObject::create("DriverSeat", car);
    handler->ExhuL = SceneObject::create(kExhaustPointL, car);
    handler->ExhuR = SceneObject::create(kExhaustPointR, car);
    handler->ChangeExhusiastPos = true;
    handler->changewheel = true;
    const auto& designs = carDesigns();
    for (size_t i = 0; i < designs.size() && i < carModels().size(); ++i) {
        SceneObject* body = addModel(car, designs[i], *handler, *changer);
        handler->CarMeshes.push_back(body);
        body->setActive(i == 0);
    }
    addWheels(car, *handler);
    addShadow(car, mainscene);
    // The engine flames ride on the exhaust points, which the handler moves to the shown model's.
    if (!mainscene) {
        addFlames(car, *handler);
        addDrivingFlames(car, *handler);
    }
#if defined(CC_HAS_CONTENT_BABYDRIVER)
    // The baby sits on the driver seat; its suit and helmet come from the stored outfit.
    installBabyDriver(*car, *handler->CockpitPosition, dynamic_cast<game::RaceCar*>(tuning), mainscene);
#endif
    return handler;
}

}  // namespace cc::content
