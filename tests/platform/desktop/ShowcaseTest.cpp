// The showcase scene in a real window, with the generated assets.
#include "content/ShowcaseScene.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Light.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

class ShowcaseTest : public WindowTest {
    void SetUp() override { open(640, 360); }
};

TEST_F(ShowcaseTest, DrawsEveryKindOfObjectWithItsAssetsAndTheOverlay) {
    LogCapture log;
    content::buildShowcaseScene();
    harness->step(30);
    EXPECT_EQ(log.count("missing"), 0) << log.text();
    EXPECT_EQ(log.count("not found"), 0) << log.text();
    const RenderStats& s = backend->renderer().stats();
    EXPECT_GT(s.drawCalls, 40);
    EXPECT_GT(s.particles, 20);
    EXPECT_GE(s.shadowCasters, 10);  // those inside the sun's shadow box around the view
    EXPECT_GE(s.quads2D, 12);
    // The coin panel of the overlay (top left) is light, the sea below the horizon is not sky.
    auto panel = pixel(80, 14);
    EXPECT_GT(panel.r + panel.g + panel.b, 600) << panel;
}

TEST_F(ShowcaseTest, TheShadowButtonCyclesTheSunsShadowsOnAClick) {
    content::buildShowcaseScene();
    harness->step(2);
    Light* sun = SceneObject::find("Directional Light")->getComponent<Light>();
    ASSERT_EQ(sun->shadows, LightShadows::Soft);
    // The button sits at the bottom right; input counts pixels from the bottom-left corner.
    harness->click(Vector2(640 - 60, 30));
    harness->step(2);
    EXPECT_EQ(sun->shadows, LightShadows::None);
    harness->click(Vector2(100, 300));  // elsewhere: nothing changes
    harness->step(2);
    EXPECT_EQ(sun->shadows, LightShadows::None);
}
