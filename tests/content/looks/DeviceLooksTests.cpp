// A race island on each device class: how far the camera sees, where the fog ends and whether
// the sun casts shadows.
#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;

TEST(RaceLooks, EachDeviceClassSeesAsFarAsItCanAfford) {
    struct Case {
        const char* preset;
        float farClip, fogEnd;
        LightShadows sun;
    };
    // Each row must keep fogEnd below farClip, or the later comparison fails: 220 against 260, 300
    // against 420, 300 against 2000.
    for (const Case& c : {Case{"phone-low", 260, 220, LightShadows::None}, Case{"phone-mid", 420, 300, LightShadows::None},
                          Case{"tablet", 2000, 300, LightShadows::Soft}}) {
        // The preset is given at construction, before the level opens, and each case gets its own
        // run, destroyed at the end of its iteration.
        test::RaceLevelRun r(c.preset);
        r.open(4);
        SceneObject* cam = SceneObject::findWithTag("MainCamera");
        // A failed assertion returns from the whole test, so the remaining presets are not tried
        // either.
        ASSERT_NE(cam, nullptr);
        // Exact comparison works because whole numbers this small have exact float values.
        EXPECT_EQ(cam->getComponent<Camera>()->farClipPlane, c.farClip) << c.preset;
        EXPECT_TRUE(RenderSettings::fog());
        EXPECT_EQ(RenderSettings::fogEndDistance(), c.fogEnd) << c.preset;
        EXPECT_LT(RenderSettings::fogEndDistance(), cam->getComponent<Camera>()->farClipPlane) << "the world fades before it ends";
        EXPECT_EQ(SceneObject::find("Directional Light")->getComponent<Light>()->shadows, c.sun) << c.preset;
    }
}
