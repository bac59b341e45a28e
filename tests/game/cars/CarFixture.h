/*
 * Supplies the shared ground for the car tests: a temporary asset tree, a car assembled by hand
 * and helpers that read back what it shows. SetUp writes the paints and points Assets at them
 * before a test body runs; buildCar then wires the components together, but their start runs only
 * at the next h.step(), so a test can store preferences or change fields in between. An entry is
 * one model in one paint, numbered model * 4 + paint - 1 with paints counted from 1.
 */
#pragma once
// A small catalogue on a headless engine: 3 models ("m0".."m2") with 4 paints each, paint
// textures written as real PNG files into a temporary asset tree.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/cars/CarMatChanger.h"
#include "game/cars/CarMats.h"
#include "game/cars/CarMeshHandler.h"
#include "game/cars/VehicleTuning.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ImageWrite.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace cc::test {

// Stands in for the car's physics and keeps the last value passed to each setter. The -1 marks a
// value that was never set, since the catalogue holds only positive numbers. Control is counted,
// not stored, so a test sees how often it was handed over but not with which value.
struct FakeTuning : Component, game::VehicleTuning {
    float maxSpeed = -1, torque = -1, maxRpm = -1, mass = -1;
    bool mobile = false;
    int canControlCalls = 0;
    void setMaxSpeed(float v) override { maxSpeed = v; }
    void setEngineTorque(float v) override { torque = v; }
    void setMaxEngineRPM(float v) override { maxRpm = v; }
    void setMass(float v) override { mass = v; }
    void setMobileControls(bool m) override { mobile = m; }
    void setCanControl(bool) override { ++canControlCalls; }
};

// The name may carry a folder, so its parent directories are made first. Each byte of the 4 x 4
// picture, at four bytes per pixel, is the shade.
inline void writePaint(const std::string& root, const std::string& name, uint8_t shade) {
    const std::filesystem::path p = std::filesystem::path(root) / (name + ".png");
    std::filesystem::create_directories(p.parent_path());
    std::vector<uint8_t> px(4 * 4 * 4, shade);
    ImageWrite::writePng(p.string(), 4, 4, px);
}

class CarFixture : public ::testing::Test {
public:
    static constexpr int kModels = 3;
    static constexpr int kPaints = 4;

    void SetUp() override {
        // Process id and test name keep test processes running side by side out of each other's
        // folders.
        assets = std::filesystem::temp_directory_path() / ("cc_cars_" + std::to_string(::getpid()) + "_" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(assets);
        // Ten paints are written although the catalogue uses four, so a test can also wear a
        // higher one such as m2_t_5. The shades 20 * m + p don't overlap between models: 1 to 10,
        // 21 to 30, 41 to 50.
        for (int m = 0; m < kModels; ++m)
            for (int p = 1; p <= 10; ++p)
                writePaint(assets.string(), game::carPaintPath("m" + std::to_string(m), p),
                           static_cast<uint8_t>(20 * m + p));
        Assets::setRoot(assets.string());
    }
    void TearDown() override { std::filesystem::remove_all(assets); }

    // Builds the car; call h.step() to run the start callbacks.
    game::CarMeshHandler* buildCar(bool mainscene, bool withTuning = false) {
        car = SceneObject::create("Car");
        changer = car->addComponent<game::CarMatChanger>();
        // This takes 5 for four paints numbered from 1, while texturespercar below takes the plain
        // 4.
        changer->maxtextures = kPaints + 1;
        handler = car->addComponent<game::CarMeshHandler>();
        handler->mainscene = mainscene;
        handler->texturespercar = kPaints;
        // Without this flag tuning stays null. With it, one fake serves as both car control and
        // rigid body, so mass and engine values land in one place.
        if (withTuning) {
            tuning = car->addComponent<FakeTuning>();
            handler->carcontrol = tuning;
            handler->CarRigid = tuning;
        }
        // These lists run in parallel, one element per entry, and must stay equally long. Adding e
        // to each value shows which entry was read: entry 6 has price 600, mass 1006 and speed
        // 106. Only entry 0 starts unlocked.
        for (int e = 0; e < kModels * kPaints; ++e) {
            handler->locked.push_back(e != 0);
            handler->price.push_back(100 * e);
            handler->cartypename.push_back("car" + std::to_string(e));
            handler->CarMass.push_back(1000.0f + e);
            handler->CarMaxSpeed.push_back(100.0f + e);
            handler->CarMaxEnginePower.push_back(4000.0f + e);
            handler->CarHighRPM.push_back(3000.0f + e);
        }
        for (int m = 0; m < kModels; ++m) {
            SceneObject* body = SceneObject::create("m" + std::to_string(m), car);
            auto* r = body->addComponent<MeshRenderer>();
            // Each body gets its own material, so a paint put on one model can't show up on
            // another.
            r->setSharedMaterial(std::make_shared<Material>());
            auto* mats = body->addComponent<game::CarMats>();
            mats->carrenderer = r;
            mats->currentcar = "m" + std::to_string(m);
            handler->CarMeshes.push_back(body);
            handler->carnames.push_back("m" + std::to_string(m));
        }
        return handler;
    }

    // Reads the body at currentmesh whether or not it is active, and gives null while no paint has
    // been applied.
    std::shared_ptr<Texture2D> shownTexture() const {
        SceneObject* body = handler->CarMeshes[handler->currentmesh].get();
        return body->getComponent<MeshRenderer>()->sharedMaterial()->mainTexture();
    }
    // Tests compare this with shownTexture() by pointer, which relies on Assets returning the same
    // object for the same path. Two nulls are equal too, hence the separate null checks in some
    // tests.
    std::shared_ptr<Texture2D> paint(int model, int p) const {
        return Assets::load<Texture2D>(game::carPaintPath("m" + std::to_string(model), p));
    }
    int activeModels() const {
        int n = 0;
        for (auto& m : handler->CarMeshes) n += m->activeSelf() ? 1 : 0;
        return n;
    }

    Harness h;
    std::filesystem::path assets;
    // These pointers are filled by buildCar and not deleted here. They are null before it, and a
    // second call replaces them.
    SceneObject* car = nullptr;
    game::CarMatChanger* changer = nullptr;
    game::CarMeshHandler* handler = nullptr;
    FakeTuning* tuning = nullptr;
};

}  // namespace cc::test
