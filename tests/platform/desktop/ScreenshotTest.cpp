// Pixels read back from a real window: fog, 2D quads, depth order, shadows and the default
// look of missing resources.
#include <SDL2/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/ImageWrite.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::LateCall;
using cc::testing::WindowTest;
using cc::testing::model;

namespace {

Camera* camera(Vector3 pos, Color background = Color::black()) {
    SceneObject* o = SceneObject::create("Camera");
    o->transform().setPosition(pos);
    Camera* c = o->addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = background;
    return c;
}

std::shared_ptr<Material> unlit(Color c, const char* shader = "Unlit/Color") {
    auto m = std::make_shared<Material>(shader);
    m->setColor(c);
    return m;
}

}  // namespace

// These two come first: once a window has started SDL video it stays up for the process.
TEST(WindowOpenTest, NoDisplayIsReportedAsSuchSoTheAppCanRunHeadless) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    std::string saved = before ? before : "";
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Harness h;
    DesktopOpen result = DesktopOpen::Ok;
    std::string error;
    auto b = DesktopBackend::open(DesktopConfig{}, &result, &error);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(result, DesktopOpen::NoDisplay);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    // No display at all: SDL would pick its invisible driver, which only counts when asked for.
    ::unsetenv("SDL_VIDEODRIVER");
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    b = DesktopBackend::open(DesktopConfig{}, &result, &error);
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    if (before) ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(result, DesktopOpen::NoDisplay);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

// Mesa reads the version override once per process, so the refusal is checked in a child.
TEST(WindowOpenTest, AContextOlderThanGl33IsRefusedWithAClearReason) {
    if (std::getenv("CC_OLD_GL_CHILD")) {
        Harness h;
        DesktopOpen result = DesktopOpen::Ok;
        std::string error;
        auto b = DesktopBackend::open(DesktopConfig{}, &result, &error);
        EXPECT_EQ(b, nullptr);
        EXPECT_EQ(result, DesktopOpen::NoGlContext);
        EXPECT_NE(error.find("3.3"), std::string::npos) << error;
        return;
    }
    char self[4096] = {0};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string cmd = std::string("CC_OLD_GL_CHILD=1 MESA_GL_VERSION_OVERRIDE=3.0 SDL_VIDEODRIVER=offscreen '") + self +
                      "' --gtest_filter=WindowOpenTest.AContextOlderThanGl33IsRefusedWithAClearReason >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(WindowTest, FarAwayGeometryTakesTheFogColourAndNearGeometryKeepsItsOwn) {
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(Color(0.2f, 0.6f, 0.4f));
    RenderSettings::setFogStartDistance(5);
    RenderSettings::setFogEndDistance(50);
    Camera* cam = camera(Vector3(0), Color(1, 0, 1));
    cam->farClipPlane = 100;
    // A wall just inside the far plane fills the view; a white card stands close on the left.
    model("far wall", MeshShapes::quad(), unlit(Color::white()), Vector3(0, 0, 95), Vector3(400));
    model("near card", MeshShapes::quad(), unlit(Color::white()), Vector3(-1.2f, 0, 3), Vector3(1));
    harness->step(2);
    EXPECT_TRUE(near(pixel(300, 120), 51, 153, 102)) << pixel(300, 120);
    EXPECT_TRUE(near(pixel(10, 10), 51, 153, 102)) << pixel(10, 10);
    EXPECT_TRUE(near(pixel(60, 120), 255, 255, 255)) << pixel(60, 120);
    // Without fog the same wall is white and the picture background never shows through.
    RenderSettings::setFog(false);
    harness->step();
    EXPECT_TRUE(near(pixel(300, 120), 255, 255, 255)) << pixel(300, 120);
}

// Vertex-coloured and plain lit materials share one program, and so do the sky and unlit ones:
// each still looks as its own kind, side by side in one frame.
TEST_F(WindowTest, EachMaterialKindKeepsItsLookWhereKindsShareAProgram) {
    RenderSettings::setAmbientLight(Color(1, 1, 1));
    RenderSettings::setFog(true);
    RenderSettings::setFogColor(Color(0.2f, 0.6f, 0.4f));
    RenderSettings::setFogStartDistance(5);
    RenderSettings::setFogEndDistance(50);
    Camera* cam = camera(Vector3(0), Color(1, 0, 1));
    cam->farClipPlane = 100;
    auto red = std::make_shared<Texture2D>(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) red->setPixel(x, y, Color(1, 0, 0));
    auto coloured = [](Color c) {
        auto mesh = MeshShapes::quad();
        mesh->colors.assign(mesh->vertices.size(), c);
        mesh->apply();
        return mesh;
    };
    // A vertex-coloured card shows its mesh's green and not the texture its material names; a lit
    // card shows its red texture and not its mesh's blue.
    auto painted = std::make_shared<Material>("Vertex Color");
    painted->setMainTexture(red);
    auto textured = std::make_shared<Material>("Diffuse");
    textured->setMainTexture(red);
    model("painted card", coloured(Color(0, 1, 0)), painted, Vector3(-1.2f, 0, 3));
    model("textured card", coloured(Color(0, 0, 1)), textured, Vector3(1.2f, 0, 3));
    // Far away, the sky on the left keeps its white and an unlit wall on the right takes the fog.
    model("sky", MeshShapes::quad(), unlit(Color::white(), "Skybox/Unlit"), Vector3(-50, 0, 95), Vector3(100, 400, 1));
    model("far wall", MeshShapes::quad(), unlit(Color::white()), Vector3(50, 0, 95), Vector3(100, 400, 1));
    harness->step(2);
    EXPECT_TRUE(near(pixel(60, 120), 0, 255, 0)) << pixel(60, 120);
    EXPECT_TRUE(near(pixel(260, 120), 255, 0, 0)) << pixel(260, 120);
    EXPECT_TRUE(near(pixel(30, 20), 255, 255, 255)) << pixel(30, 20);
    EXPECT_TRUE(near(pixel(290, 20), 51, 153, 102)) << pixel(290, 20);
}

TEST_F(WindowTest, QuadsOfThe2DListLandOnTheirRectsInOrderWithTexturesUprightAndClipped) {
    camera(Vector3(0), Color(0, 0, 1));
    // Left column black, right column white; top row red so "up" can be seen.
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->filterMode = FilterMode::Point;
    tex->setPixel(0, 0, Color::black());
    tex->setPixel(1, 0, Color::white());
    tex->setPixel(0, 1, Color::red());
    tex->setPixel(1, 1, Color::red());
    auto* painter = SceneObject::create("Painter")->addComponent<LateCall>();
    painter->fn = [&] {
        DrawList2D& dl = DrawList2D::current();
        dl.addRect(Rect(40, 30, 100, 50), Color::green());
        dl.addRect(Rect(90, 55, 100, 50), Color(1, 1, 0, 1));  // over the green one
        dl.addRect(Rect(200, 100, 80, 80), Color::white(), tex);
        DrawQuad q;
        q.corners[0] = {10, 200};
        q.corners[1] = {110, 200};
        q.corners[2] = {110, 230};
        q.corners[3] = {10, 230};
        q.color = Color::red();
        q.clip = Rect(10, 200, 50, 30);  // only the left half shows
        dl.add(q);
        dl.addRect(Rect(300, 0, 20, 20), Color(1, 1, 1, 0.5f));  // half transparent over blue
    };
    harness->step(2);
    EXPECT_TRUE(near(pixel(41, 31), 0, 255, 0)) << pixel(41, 31);
    EXPECT_TRUE(near(pixel(139, 54), 0, 255, 0)) << pixel(139, 54);
    EXPECT_TRUE(near(pixel(100, 60), 255, 255, 0)) << pixel(100, 60);
    EXPECT_TRUE(near(pixel(39, 31), 0, 0, 255)) << pixel(39, 31);
    EXPECT_TRUE(near(pixel(41, 29), 0, 0, 255)) << pixel(41, 29);
    EXPECT_TRUE(near(pixel(210, 110), 255, 0, 0)) << pixel(210, 110);   // top of the texture
    EXPECT_TRUE(near(pixel(210, 170), 0, 0, 0)) << pixel(210, 170);     // bottom left
    EXPECT_TRUE(near(pixel(270, 170), 255, 255, 255)) << pixel(270, 170);
    EXPECT_TRUE(near(pixel(30, 215), 255, 0, 0)) << pixel(30, 215);
    EXPECT_TRUE(near(pixel(80, 215), 0, 0, 255)) << pixel(80, 215);
    EXPECT_TRUE(near(pixel(310, 10), 128, 128, 255, 6)) << pixel(310, 10);
    EXPECT_EQ(backend->renderer().stats().quads2D, 5);
}

// Coverage textures (the font atlas) keep one byte a pixel and draw as the quad's colour with
// that coverage, and a changed page goes up again.
TEST_F(WindowTest, AnAlpha8TextureDrawsItsCoverageInTheQuadsColour) {
    camera(Vector3(0), Color(0, 0, 1));
    auto tex = std::make_shared<Texture2D>(2, 2, TextureFormat::Alpha8);
    tex->filterMode = FilterMode::Point;
    tex->setPixels({0, 255, 128, 255});  // bottom row: none, full; top row: half, full
    auto* painter = SceneObject::create("Painter")->addComponent<LateCall>();
    painter->fn = [&] { DrawList2D::current().addRect(Rect(100, 100, 100, 100), Color(1, 1, 0, 1), tex); };
    harness->step(2);
    EXPECT_TRUE(near(pixel(120, 180), 0, 0, 255)) << pixel(120, 180);       // bottom left: nothing covered
    EXPECT_TRUE(near(pixel(180, 180), 255, 255, 0)) << pixel(180, 180);     // bottom right
    EXPECT_TRUE(near(pixel(120, 120), 128, 128, 127, 3)) << pixel(120, 120);  // top left, half over blue
    EXPECT_TRUE(near(pixel(50, 50), 0, 0, 255)) << pixel(50, 50);
    tex->setPixel(0, 0, Color(0, 0, 0, 1));  // the colour is ignored: only the coverage counts
    tex->apply();
    harness->step();
    EXPECT_TRUE(near(pixel(120, 180), 255, 255, 0)) << pixel(120, 180);
    EXPECT_EQ(tex->getPixel(0, 0), Color(1, 1, 1, 1));
    EXPECT_NEAR(tex->getPixel(0, 1).a, 128 / 255.0f, 1e-6f);
}

// Once drawn, an asset picture lives in the driver only; it still reads back, and a new window
// (a new GL context) draws it again from its file.
TEST_F(WindowTest, AnAssetPictureDrawnOnceLetsItsCpuCopyGoAndDrawsAgainInANewContext) {
    namespace fs = std::filesystem;
    // Outlives the engine (a harness removes its data directory).
    std::string dirName = (fs::temp_directory_path() / "cc-pictures-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(dirName.data()));
    const fs::path dir = dirName;
    // 2x2, top row red/green, bottom row blue/white.
    const auto png = ImageWrite::encodePng(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    std::ofstream(dir / "quads.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    Assets::setRoot(dir.string());
    std::shared_ptr<Texture2D> tex = Assets::load<Texture2D>("quads");
    ASSERT_TRUE(tex);
    tex->filterMode = FilterMode::Point;
    auto show = [&] {
        camera(Vector3(0, 0, -1), Color::black());
        auto mat = std::make_shared<Material>("Unlit/Texture");
        mat->setMainTexture(tex);
        model("picture", MeshShapes::quad(), mat, Vector3(0), Vector3(4));
        harness->step(2);
        const int w = Screen::width(), h = Screen::height();
        EXPECT_TRUE(near(pixel(w / 2 - 20, h / 2 - 20), 255, 0, 0)) << pixel(w / 2 - 20, h / 2 - 20);
        EXPECT_TRUE(near(pixel(w / 2 + 20, h / 2 - 20), 0, 255, 0)) << pixel(w / 2 + 20, h / 2 - 20);
        EXPECT_TRUE(near(pixel(w / 2 - 20, h / 2 + 20), 0, 0, 255)) << pixel(w / 2 - 20, h / 2 + 20);
        EXPECT_TRUE(near(pixel(w / 2 + 20, h / 2 + 20), 255, 255, 255)) << pixel(w / 2 + 20, h / 2 + 20);
    };
    show();
    EXPECT_FALSE(tex->pixelsResident());
    EXPECT_EQ(tex->getPixel(1, 1), Color::green());  // read back from the file
    tex->releasePixels();
    harness.reset();
    open();
    show();
    EXPECT_FALSE(tex->pixelsResident());
    fs::remove_all(dir);
}

TEST_F(WindowTest, NearerSurfacesCoverFartherOnesWhateverTheCreationOrder) {
    camera(Vector3(0));
    auto cube = MeshShapes::cube();
    // Far first on the left, near first on the right.
    model("far left", cube, unlit(Color::blue()), Vector3(-1.5f, 0, 12), Vector3(2));
    model("near left", cube, unlit(Color::red()), Vector3(-1.5f, 0, 8), Vector3(1));
    model("near right", cube, unlit(Color::red()), Vector3(1.5f, 0, 8), Vector3(1));
    model("far right", cube, unlit(Color::blue()), Vector3(1.5f, 0, 12), Vector3(2));
    // A transparent pane in front of everything tints without hiding.
    auto glass = std::make_shared<Material>("Transparent/Unlit/Color");
    glass->setColor(Color(1, 1, 1, 0.5f));
    model("pane", MeshShapes::quad(), glass, Vector3(0, 2, 4), Vector3(1));
    harness->step(2);
    int w = Screen::width(), h = Screen::height();
    Camera* cam = Camera::main();
    auto at = [&](Vector3 world) {
        Vector3 s = cam->worldToScreenPoint(world);
        return pixel(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(near(at(Vector3(-1.5f, 0, 7.5f)), 255, 0, 0)) << at(Vector3(-1.5f, 0, 7.5f));
    EXPECT_TRUE(near(at(Vector3(1.5f, 0, 7.5f)), 255, 0, 0)) << at(Vector3(1.5f, 0, 7.5f));
    EXPECT_TRUE(near(at(Vector3(-1.5f, 0.9f, 11)), 0, 0, 255)) << at(Vector3(-1.5f, 0.9f, 11));
    EXPECT_TRUE(near(at(Vector3(0, 2, 4)), 128, 128, 128, 6)) << at(Vector3(0, 2, 4));  // pane over black
    EXPECT_EQ(w, 320);
}

TEST_F(WindowTest, TheSkyShowsOnlyWhereNothingIsInFrontEvenWhatLiesBeyondItAndGlassTintsIt) {
    Camera* cam = camera(Vector3(0), Color::black());
    cam->farClipPlane = 100;
    // The sky is a wall nearer than the far box: it still stays behind it.
    model("sky", MeshShapes::quad(), unlit(Color::blue(), "Skybox/Unlit"), Vector3(0, 0, 30), Vector3(200));
    model("near box", MeshShapes::cube(), unlit(Color::red()), Vector3(-1.5f, 0, 8), Vector3(1));
    model("far box", MeshShapes::cube(), unlit(Color::green()), Vector3(1.5f, 0, 60), Vector3(8));
    auto glass = std::make_shared<Material>("Transparent/Unlit/Color");
    glass->setColor(Color(1, 1, 1, 0.5f));
    model("pane", MeshShapes::quad(), glass, Vector3(0, 2, 6), Vector3(1));
    harness->step(2);
    auto at = [&](Vector3 world) {
        Vector3 s = cam->worldToScreenPoint(world);
        return pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
    };
    const struct {
        const char* what;
        Vector3 where;
        WindowTest::Px expected;
    } cases[] = {
        {"near box", Vector3(-1.5f, 0, 7.5f), {255, 0, 0}},
        {"far box beyond the sky", Vector3(1.5f, 0, 56), {0, 255, 0}},
        {"open sky", Vector3(-3, 2, 30), {0, 0, 255}},
        {"sky through the glass", Vector3(0, 2, 6), {128, 128, 255}},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(at(c.where), c.expected.r, c.expected.g, c.expected.b, 6)) << c.what << " " << at(c.where);
}

TEST_F(WindowTest, TheSunCastsAShadowMapShadowOnlyWhenItsShadowsAreOn) {
    QualitySettings::setQualityLevel(5);
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* cam = camera(Vector3(0, 10, -10), Color::black());
    cam->transform().lookAt(Vector3(0));
    Light* sun = SceneObject::create("Sun")->addComponent<Light>();
    sun->transform().setRotation(Quat::Euler(90, 0, 0));  // straight down
    sun->shadowStrength = 1.0f;
    auto white = std::make_shared<Material>("Diffuse");
    model("ground", MeshShapes::plane(40), white, Vector3(0));
    model("box", MeshShapes::cube(), white, Vector3(3, 3, 0), Vector3(2));
    auto groundAt = [&](Vector3 p) {
        Vector3 s = cam->worldToScreenPoint(p);
        return pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
    };
    const Vector3 under(3, 0, 0), open(-3, 0, 0);
    for (LightShadows mode : {LightShadows::None, LightShadows::Hard, LightShadows::Soft}) {
        sun->shadows = mode;
        harness->step(2);
        auto lit = groundAt(open), shaded = groundAt(under);
        EXPECT_GT(lit.r, 230) << lit;
        if (mode == LightShadows::None) {
            EXPECT_TRUE(near(shaded, lit.r, lit.g, lit.b)) << shaded;
        } else {
            EXPECT_TRUE(near(shaded, 51, 51, 51, 8)) << static_cast<int>(mode) << " " << shaded;  // ambient only
        }
    }
    // A quality level without shadows turns the map off whatever the light says.
    QualitySettings::setQualityLevel(0);
    harness->step();
    EXPECT_GT(groundAt(under).r, 230);
}

// Solids send the shadow map only their faces towards the sun; a flat sheet has no far side, so
// it casts whichever way it faces.
TEST_F(WindowTest, ASheetCastsAShadowWhicheverWayItFacesAndSoDoesASolid) {
    QualitySettings::setQualityLevel(5);
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* cam = camera(Vector3(0, 14, -12), Color::black());
    cam->transform().lookAt(Vector3(0));
    Light* sun = SceneObject::create("Sun")->addComponent<Light>();
    sun->transform().setRotation(Quat::Euler(90, 0, 0));  // straight down
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1.0f;
    auto white = std::make_shared<Material>("Diffuse");
    SceneObject* ground = model("ground", MeshShapes::plane(40), white, Vector3(0));
    ground->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    const struct {
        const char* what;
        float x;
        float pitch;  // the quad faces -Z: 90 turns it to the sky, -90 to the ground
    } casters[] = {{"sheet facing the sun", -4, 90}, {"sheet facing the ground", 0, -90}, {"box", 4, 0}};
    for (const auto& c : casters) {
        SceneObject* o = c.pitch == 0 ? model(c.what, MeshShapes::cube(), white, Vector3(c.x, 3, 0), Vector3(2))
                                      : model(c.what, MeshShapes::quad(), white, Vector3(c.x, 3, 0), Vector3(2));
        o->transform().setRotation(Quat::Euler(c.pitch, 0, 0));
    }
    harness->step(2);
    auto groundAt = [&](Vector3 p) {
        Vector3 s = cam->worldToScreenPoint(p);
        return pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
    };
    for (const auto& c : casters) {
        auto under = groundAt(Vector3(c.x, 0, 0));
        EXPECT_TRUE(near(under, 51, 51, 51, 8)) << c.what << " " << under;  // ambient only
    }
    EXPECT_GT(groundAt(Vector3(0, 0, -5)).r, 230);
}

TEST_F(WindowTest, ACasterOutOfViewStillShadowsWhatTheCameraSeesAndOneBeyondTheSunsBoxIsNotDrawn) {
    QualitySettings::setQualityLevel(5);
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* cam = camera(Vector3(0, 3, 0), Color::black());
    cam->transform().lookAt(Vector3(0, 0, 10));
    Light* sun = SceneObject::create("Sun")->addComponent<Light>();
    sun->transform().setRotation(Quat::Euler(90, 0, 0));  // straight down
    sun->shadows = LightShadows::Hard;
    sun->shadowStrength = 1.0f;
    auto white = std::make_shared<Material>("Diffuse");
    SceneObject* ground = model("ground", MeshShapes::plane(400), white, Vector3(0));
    ground->getComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::Off;
    // High above the ground the camera looks at (out of its view), and far behind the camera.
    model("overhead", MeshShapes::cube(), white, Vector3(0, 12, 10), Vector3(3));
    model("behind", MeshShapes::cube(), white, Vector3(0, 2, -100), Vector3(3));
    harness->step(2);
    Vector3 s = cam->worldToScreenPoint(Vector3(0, 0, 10));
    ASSERT_GT(s.z, 0.0f);
    auto shaded = pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
    EXPECT_TRUE(near(shaded, 51, 51, 51, 8)) << shaded;  // ambient only
    EXPECT_EQ(backend->renderer().stats().shadowCasters, 1);
}

// Turns the sun's shadows on when the scene starts, as the device-class settings do.
class ShadowsOnAtStart : public Component {
public:
    Light* sun = nullptr;
    void onStart() override { sun->shadows = LightShadows::Soft; }
};

TEST_F(WindowTest, ASceneIsPreparedWhileItLoadsSoItsFirstFrameBuildsAndUploadsNothing) {
    QualitySettings::setQualityLevel(5);
    Scenes::setBuildSettings({{0, "Plain", [] { camera(Vector3(0, 0, -5), Color(1, 0, 0)); }},
                              {1, "Garden", [] {
                                   RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
                                   Camera* cam = camera(Vector3(0, 10, -10), Color(0, 0, 1));
                                   cam->transform().lookAt(Vector3(0));
                                   Light* sun = SceneObject::create("Sun")->addComponent<Light>();
                                   sun->transform().setRotation(Quat::Euler(90, 0, 0));
                                   sun->shadowStrength = 1.0f;
                                   SceneObject::create("Class")->addComponent<ShadowsOnAtStart>()->sun = sun;
                                   auto stripes = std::make_shared<Material>("Custom/Track");
                                   stripes->setMainTexture(std::make_shared<Texture2D>(8, 8));
                                   model("ground", MeshShapes::plane(40), std::make_shared<Material>("Diffuse"), Vector3(0));
                                   model("box", MeshShapes::cube(), stripes, Vector3(3, 3, 0), Vector3(2));
                               }}});
    Scenes::load(0);
    harness->step(2);
    const int w = Screen::width(), h = Screen::height();
    Scenes::load(1);
    harness->step();  // the frame that loads the garden still shows the plain scene, every pixel of it
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, h / 2}})
        EXPECT_TRUE(near(pixel(x, y), 255, 0, 0)) << x << "," << y << " " << pixel(x, y);
    harness->step();
    const RenderStats& first = backend->renderer().stats();
    EXPECT_EQ(first.variantsBuilt, 0);
    EXPECT_EQ(first.uploads, 0);
    // And it is the garden, with the box's shadow that its start turned on.
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    Vector3 under = cam->worldToScreenPoint(Vector3(3, 0, 0)), open = cam->worldToScreenPoint(Vector3(-3, 0, 0));
    EXPECT_TRUE(near(pixel(static_cast<int>(under.x), h - 1 - static_cast<int>(under.y)), 51, 51, 51, 8));
    EXPECT_GT(pixel(static_cast<int>(open.x), h - 1 - static_cast<int>(open.y)).r, 230);
}

TEST_F(WindowTest, TheSeaMovesWithTimeAndAGroundThatMeetsItHasSandAndFoamThere) {
    RenderSettings::setAmbientLight(Color(0.2f, 0.2f, 0.2f));
    Camera* cam = camera(Vector3(0, 12, -0.01f), Color::black());
    cam->transform().lookAt(Vector3(0));
    Light* sun = SceneObject::create("Sun")->addComponent<Light>();
    sun->transform().setRotation(Quat::Euler(60, 20, 0));
    sun->intensity = 0.6f;
    auto sea = std::make_shared<Material>("Custom/Water");
    sea->setColor(Color(0.3f, 0.6f, 0.9f));
    model("sea", MeshShapes::plane(2), sea, Vector3(-3, 0, 0));
    auto ground = std::make_shared<Material>("Custom/IslandGround");
    ground->setColor(Color(0.15f, 0.4f, 0.15f));  // doubled by the ground shader: green
    ground->setFloat("_ShoreLevel", 0.0f);
    ground->setFloat("_SandHeight", 0.4f);
    auto inland = std::make_shared<Material>(*ground);
    inland->setFloat("_ShoreLevel", -50.0f);  // a ground far above its sea: no beach
    model("waterline", MeshShapes::plane(1.5f), ground, Vector3(-1, 0.03f, 0));
    model("beach", MeshShapes::plane(1.5f), ground, Vector3(1, 0.12f, 0));
    model("meadow", MeshShapes::plane(1.5f), ground, Vector3(3, 0.9f, 0));
    model("low meadow", MeshShapes::plane(1.5f), inland, Vector3(0, 0.12f, 3));
    auto at = [&](Vector3 p) {
        Vector3 s = cam->worldToScreenPoint(p);
        return pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
    };
    harness->step(2);
    std::vector<Px> seaBefore;
    for (float z : {-0.6f, -0.2f, 0.2f, 0.6f}) seaBefore.push_back(at(Vector3(-3, 0, z)));
    const Px foam = at(Vector3(-1, 0.03f, 0)), sand = at(Vector3(1, 0.12f, 0)), meadow = at(Vector3(3, 0.9f, 0)),
             lowMeadow = at(Vector3(0, 0.12f, 3));
    EXPECT_GT(meadow.g, meadow.r + 40) << meadow;
    EXPECT_GT(lowMeadow.g, lowMeadow.r + 40) << lowMeadow;
    EXPECT_GT(sand.r, sand.b + 40) << sand;  // sandy yellow
    EXPECT_GT(sand.r, meadow.r + 40) << sand;
    EXPECT_GT(foam.b, sand.b + 30) << foam;  // whiter than the sand
    harness->stepSeconds(1.5f);
    int moved = 0;
    for (size_t i = 0; i < seaBefore.size(); ++i) {
        const Px now = at(Vector3(-3, 0, -0.6f + 0.4f * static_cast<float>(i)));
        moved += std::abs(now.r - seaBefore[i].r) + std::abs(now.g - seaBefore[i].g) + std::abs(now.b - seaBefore[i].b) > 6;
    }
    EXPECT_GE(moved, 2);
}

TEST_F(WindowTest, MissingTexturesAndShadersDrawTheDefaultLookAndAreLoggedOnce) {
    LogCapture log;
    camera(Vector3(0));
    auto m = std::make_shared<Material>("Custom/NoSuchShader");
    m->setMainTexture(Assets::load<Texture2D>("textures/none_here"));
    model("card", MeshShapes::quad(), m, Vector3(0, 0, 3), Vector3(4));
    RenderSettings::setAmbientLight(Color::white());
    harness->step(5);
    for (int i = 0; i < 5; ++i) m->setMainTexture(Assets::load<Texture2D>("textures/none_here"));
    harness->step(5);
    // White texture, lit by full ambient: white.
    EXPECT_TRUE(near(pixel(160, 120), 255, 255, 255)) << pixel(160, 120);
    EXPECT_EQ(log.count("textures/none_here"), 1) << log.text();
    EXPECT_EQ(log.count("Custom/NoSuchShader"), 1) << log.text();
}

TEST_F(WindowTest, WindowEventsBecomeTouchesKeysTheBackKeyAndTilt) {
    int w = 0, h = 0;
    backend->windowSize(w, h);
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 50;
    down.button.y = 40;
    push(down);
    harness->step();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    // Input is in pixels from the bottom-left corner.
    EXPECT_EQ(Input::getTouch(0).position, Vector2(50.0f * Screen::width() / w, Screen::height() - 40.0f * Screen::height() / h));
    EXPECT_EQ(Input::mousePosition(), Input::getTouch(0).position);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    harness->step();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);

    // Two fingers at once get their own ids, neither of them the mouse's.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    push(f);
    f.tfinger.fingerId = 78;
    f.tfinger.x = 0.75f;
    push(f);
    harness->step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId + Input::getTouch(1).fingerId, 3);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    harness->step();
    EXPECT_TRUE(Input::backKeyDown());

    key.key.keysym.sym = SDLK_q;  // lean left
    push(key);
    for (int i = 0; i < 30; ++i) {
        harness->step();
        SDL_Delay(5);
    }
    EXPECT_LT(Input::acceleration().x, -0.3f);
    EXPECT_NEAR(Input::acceleration().z, -1.0f, 1e-5f);
}
