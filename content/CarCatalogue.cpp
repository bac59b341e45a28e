#include "content/CarCatalogue.h"

#include <memory>

#include "game/cars/CarMatChanger.h"
#include "game/cars/CarMats.h"
#include "game/cars/CarMeshHandler.h"
#include "platform/engine/SceneObject.h"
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

struct BodyShape {
    Vector3 size;
    Vector3 offset;
};
const BodyShape kShapes[] = {
    {{1.6f, 0.6f, 2.4f}, {0.0f, 0.5f, 0.0f}},
    {{1.9f, 1.0f, 3.0f}, {0.0f, 0.7f, 0.0f}},
    {{1.7f, 0.5f, 3.4f}, {0.0f, 0.45f, 0.0f}},
    {{2.2f, 1.3f, 3.8f}, {0.0f, 0.9f, 0.0f}},
};
// Four dark wheels under the body's corners (looks only: the car binding has its own wheels).
void addWheels(SceneObject* body, const BodyShape& shape) {
    static const auto wheelMat = [] {
        auto m = std::make_shared<Material>();
        m->setColor(Color(0.12f, 0.12f, 0.14f, 1.0f));
        return m;
    }();
    const float r = 0.25f + 0.1f * shape.size.y;
    for (int i = 0; i < 4; ++i) {
        SceneObject* w = SceneObject::create(i < 2 ? "FrontWheel" : "RearWheel", body);
        const float x = (i % 2 == 0 ? -0.5f : 0.5f) * shape.size.x;
        const float z = (i < 2 ? 0.32f : -0.32f) * shape.size.z;
        w->transform().setLocalPosition(Vector3(x, r - shape.offset.y, z));
        w->transform().setLocalEulerAngles(Vector3(0.0f, 0.0f, 90.0f));
        w->addComponent<MeshFilter>()->setMesh(MeshShapes::cylinder(r, 0.3f, 16));
        w->addComponent<MeshRenderer>()->setSharedMaterial(wheelMat);
    }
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
    // In the order of the generated paint textures 1 to 10.
    static const std::vector<std::string> names = {"Blue",  "Yellow", "Green", "Orange", "Purple",
                                                   "Snow",  "Night",  "Red",   "Sky",    "Sun"};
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
    const auto& models = carModels();
    for (size_t i = 0; i < models.size(); ++i) {
        SceneObject* body = SceneObject::create(models[i].textureName, car);
        body->transform().setLocalPosition(kShapes[i].offset);
        body->addComponent<MeshFilter>()->setMesh(MeshShapes::cube(kShapes[i].size));
        auto* renderer = body->addComponent<MeshRenderer>();
        renderer->setSharedMaterial(std::make_shared<Material>());
        auto* mats = body->addComponent<game::CarMats>();
        mats->carrenderer = renderer;
        mats->currentcar = models[i].textureName;
        mats->carmatchanger = changer;
        addWheels(body, kShapes[i]);
        handler->CarMeshes.push_back(body);
        body->setActive(i == 0);
    }
    return handler;
}

}  // namespace cc::content
