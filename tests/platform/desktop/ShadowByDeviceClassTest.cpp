// What the sun's shadow looks like on each class of device, read back from a real window: the
// device-class component picks none, a small map read one texel at a time, or the larger map
// with its soft filter.
#include "content/DeviceClassLooks.h"
#include "game/props/RaziVoduDisableLigthShadow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;
using cc::testing::model;

namespace {

// A white ground lit straight from above with a box hanging over it; the sun's shadows are
// left to the device-class component.
void garden() {
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    SceneObject* camObj = SceneObject::create("Camera");
    camObj->transform().setPosition(Vector3(0, 10, -10));
    camObj->transform().lookAt(Vector3(0));
    auto* cam = camObj->addComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    SceneObject* sunObj = SceneObject::create("Sun");
    sunObj->transform().setRotation(Quat::Euler(90, 0, 0));
    auto* sun = sunObj->addComponent<Light>();
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 1.0f;
    SceneObject::create("SunShadows")->addComponent<game::RaziVoduDisableLigthShadow>()->ligthtoset = sun;
    auto white = std::make_shared<Material>("Diffuse");
    model("ground", MeshShapes::plane(40), white, Vector3(0), Vector3(1));
    model("box", MeshShapes::cube(), white, Vector3(3, 3, 0), Vector3(2));
}

struct Edge {
    int lit = 0, shaded = 0, between = 0;  // ground pixels along the line through the shadow
};

}  // namespace

TEST_F(WindowTest, EachDeviceClassGetsItsOwnShadowMapAndFilter) {
    // The widest shadow box, so a map texel spans a few screen pixels and the filter shows.
    QualitySettings::setQualityLevel(5);
    Scenes::setBuildSettings({{0, "Garden", garden}});
    struct Case {
        const char* what;
        int processors, memory;
        int mapSize;       // texels of the map drawn (0: none)
        bool soft;         // the shadow's edges fade over several pixels
    };
    const Case cases[] = {
        {"weak: two cores", 2, 4096, 0, false},
        {"medium: 768 MB", 4, 768, game::RaziVoduDisableLigthShadow::kHardShadowMapSize, false},
        {"strong: 2048 MB", 8, 2048, game::RaziVoduDisableLigthShadow::kSoftShadowMapSize, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness->engine().state().device.processorCount = c.processors;
        harness->engine().state().device.systemMemorySize = c.memory;
        Scenes::load(0);
        harness->step(3);
        Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        // Along the ground line z = 0 across the box's shadow (x from 2 to 4), one sample a pixel.
        Edge e;
        int lastX = -1;
        for (float x = 0.0f; x <= 6.0f; x += 0.01f) {
            const Vector3 s = cam->worldToScreenPoint(Vector3(x, 0, 0));
            const int px = static_cast<int>(s.x), py = Screen::height() - 1 - static_cast<int>(s.y);
            if (px == lastX) continue;
            lastX = px;
            const int r = pixel(px, py).r;
            if (r > 230) ++e.lit;
            else if (r < 60) ++e.shaded;
            else ++e.between;
        }
        EXPECT_EQ(backend->renderer().stats().shadowMapSize, c.mapSize);
        EXPECT_GT(e.lit, 10);
        if (c.mapSize == 0) {
            EXPECT_EQ(e.shaded + e.between, 0) << "a weak device draws no shadow";
            continue;
        }
        EXPECT_GT(e.shaded, 10);
        if (c.soft) EXPECT_GE(e.between, 4) << "both edges fade";
        else EXPECT_EQ(e.between, 0) << "every pixel is in the shadow or out of it";
    }
}

// The race wires its device-class settings as it builds: the scene loads with the shadows of the
// device's class, is prepared in them, and its first frame compiles and uploads nothing whatever
// the class (a medium device's hard shadows included).
TEST_F(WindowTest, ARaceSceneLoadsWithItsClasssShadowsSoItsFirstFrameBuildsNothing) {
    Scenes::setBuildSettings({{0, "Plain", [] {}},
                              {1, "Island", [] {
                                   SceneObject* camObj = SceneObject::create("Camera");
                                   camObj->transform().setPosition(Vector3(0, 10, -10));
                                   camObj->transform().lookAt(Vector3(0));
                                   auto* cam = camObj->addComponent<Camera>();
                                   SceneObject* sunObj = SceneObject::create("Sun");
                                   sunObj->transform().setRotation(Quat::Euler(90, 0, 0));
                                   content::addDeviceClassLooks(cam, sunObj->addComponent<Light>());
                                   auto white = std::make_shared<Material>("Diffuse");
                                   model("ground", MeshShapes::plane(40), white, Vector3(0), Vector3(1));
                                   model("box", MeshShapes::cube(), std::make_shared<Material>("Custom/Track"),
                                         Vector3(3, 3, 0), Vector3(2));
                               }}});
    const struct {
        const char* what;
        int processors, memory, mapSize;
    } cases[] = {
        {"weak", 2, 4096, 0},
        {"medium", 4, 768, game::RaziVoduDisableLigthShadow::kHardShadowMapSize},
        {"strong", 8, 2048, game::RaziVoduDisableLigthShadow::kSoftShadowMapSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        harness->engine().state().device.processorCount = c.processors;
        harness->engine().state().device.systemMemorySize = c.memory;
        Scenes::load(0);
        harness->step(2);
        Scenes::load(1);
        harness->step();  // loads and prepares the island
        harness->step();
        const RenderStats& first = backend->renderer().stats();
        EXPECT_EQ(first.variantsBuilt, 0);
        EXPECT_EQ(first.uploads, 0);
        EXPECT_EQ(first.shadowMapSize, c.mapSize);
    }
}
