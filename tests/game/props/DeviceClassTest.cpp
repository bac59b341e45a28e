// What each device class gets: how far the camera sees and where the fog closes in, the sun's
// shadows, and a prop's own shadows or its blob.
#include <gtest/gtest.h>

#include "game/props/RaziVoduDisableLigthShadow.h"
#include "game/props/RaziVoduDisableShadow.h"
#include "game/props/RaziVoduViewControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

using namespace cc;

namespace {
struct Case {
    const char* what;
    int processors, memory;
    float farClip, fogEnd;
    LightShadows sun;
    bool propShadows;  // the prop casts and receives shadows (else its blob shows)
};
// The rows sit around the class borders. Two cores give the shortest view however much memory
// there is; with four cores, 512 MB gives the middle view and 768 MB the longest. The last two
// rows share their distances and differ in the sun: hard shadows for the smaller device, soft for
// the larger.
const Case kCases[] = {
    {"2 cores, lots of memory", 2, 4096, 150, 120, LightShadows::None, false},
    {"2 cores, little memory", 2, 512, 150, 120, LightShadows::None, false},
    {"4 cores, 512 MB", 4, 512, 300, 220, LightShadows::None, false},
    {"4 cores, 768 MB", 4, 768, 600, 450, LightShadows::Hard, true},
    {"8 cores, 2048 MB", 8, 2048, 600, 450, LightShadows::Soft, true},
};

// Overwrites the device data of the running engine, so it must be called after the Harness exists
// and before the first step, when the components under test read it.
void useDevice(int processors, int memory) {
    Engine::get().state().device.processorCount = processors;
    Engine::get().state().device.systemMemorySize = memory;
}
}  // namespace

TEST(DeviceClasses, ViewDistanceFogAndShadowsFollowTheDevice) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Harness h;
        useDevice(c.processors, c.memory);
        SceneObject* camObj = SceneObject::create("Main Camera");
        auto* cam = camObj->addComponent<Camera>();
        auto* view = SceneObject::create("ViewControl")->addComponent<game::RaziVoduViewControl>();
        view->gamecam = cam;
        // Ordered from the weakest class to the strongest, like the fog distances below, and both
        // use the same index: 4 cores with 512 MB take the middle entries, 300 and 220.
        view->farviewportclipping = {150, 300, 600};
        view->fogdensity = {120, 220, 450};
        auto* sun = SceneObject::create("Sun")->addComponent<Light>();
        // Starts at the best setting, so None and Hard in the table can only come from the
        // component, while Soft shows that it left the light alone.
        sun->shadows = LightShadows::Soft;
        SceneObject::create("SunShadows")->addComponent<game::RaziVoduDisableLigthShadow>()->ligthtoset = sun;
        SceneObject* prop = SceneObject::create("crate");
        auto* renderer = prop->addComponent<MeshRenderer>();
        SceneObject* blob = SceneObject::create("crate blob");
        auto* shadow = prop->addComponent<game::RaziVoduDisableShadow>();
        shadow->thisrenderer = renderer;
        shadow->BlobShadow = blob;
        h.step();
        EXPECT_EQ(cam->farClipPlane, c.farClip);
        EXPECT_EQ(RenderSettings::fogEndDistance(), c.fogEnd);
        EXPECT_EQ(sun->shadows, c.sun);
        EXPECT_EQ(renderer->shadowCastingMode == ShadowCastingMode::On, c.propShadows);
        EXPECT_EQ(renderer->receiveShadows, c.propShadows);
        // The blob stands in for real shadows, so exactly one of the two is present in every row.
        EXPECT_EQ(blob->activeSelf(), !c.propShadows);
        EXPECT_FALSE(renderer->useLightProbes);
    }
}

TEST(DeviceClasses, DevicePresetsCoverAllThreeClasses) {
    struct Preset {
        const char* name;
        float farClip;
    };
    // Here the processor and memory figures come from the named preset and not from useDevice(),
    // which ties the presets to the same three view distances.
    for (const Preset& p : {Preset{"phone-low", 150}, Preset{"phone-mid", 300}, Preset{"phone", 600}}) {
        Harness h(EngineConfig{.devicePreset = p.name});
        auto* cam = SceneObject::create("Main Camera")->addComponent<Camera>();
        auto* view = SceneObject::create("ViewControl")->addComponent<game::RaziVoduViewControl>();
        view->gamecam = cam;
        view->farviewportclipping = {150, 300, 600};
        h.step();
        EXPECT_EQ(cam->farClipPlane, p.farClip) << p.name;
    }
}

TEST(DeviceClasses, DirtOnAStrongDeviceKeepsItsLookAndEffectsCanBeSwitchedOff) {
    Harness h;
    useDevice(8, 4096);
    SceneObject* dirt = SceneObject::create("dirt");
    auto* renderer = dirt->addComponent<MeshRenderer>();
    // Set before the first frame because this is the look that has to survive. The crate on a
    // strong device ends up casting shadows with its blob hidden; the dirt must keep casting off
    // and its blob visible.
    renderer->shadowCastingMode = ShadowCastingMode::Off;
    SceneObject* blob = SceneObject::create("dirt blob");
    SceneObject* sparks = SceneObject::create("sparks");
    SceneObject* smoke = SceneObject::create("smoke");
    auto* shadow = dirt->addComponent<game::RaziVoduDisableShadow>();
    shadow->thisrenderer = renderer;
    shadow->BlobShadow = blob;
    shadow->haseffect = true;
    shadow->EffectsToDeactivate = {sparks, smoke};
    h.step();
    EXPECT_EQ(renderer->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_TRUE(blob->activeSelf());
    // The listed effects go off even on this strong device, so hiding them does not depend on a
    // weak device class.
    EXPECT_FALSE(sparks->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
}
