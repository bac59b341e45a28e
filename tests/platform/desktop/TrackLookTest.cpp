// The track material as a player sees it in a real window: the road and kerb colours its vertices
// pick, lit by the sun and the ambient light, darkened where a caster's shadow falls and faded
// into the fog with distance; and the race's road over the ground it lies on.
#include <algorithm>
#include <cmath>

#include "content/RaceRoad.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;
using cc::testing::model;

namespace {

// Three strips side by side along x (4 m wide, 8 m deep), each weighted to one colour channel of
// the track material, as the road (channel 1) and its two kerb stripes are. In half-metre cells,
// so the distance the fog reads (from the vertices) is close to the true one at every pixel.
std::shared_ptr<Mesh> threeStrips() {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    const Color weights[] = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    constexpr int kAcross = 8, kAlong = 16;
    for (int s = 0; s < 3; ++s) {
        const auto base = static_cast<uint32_t>(m->vertices.size());
        for (int j = 0; j <= kAlong; ++j)
            for (int i = 0; i <= kAcross; ++i) {
                m->vertices.emplace_back(-6.0f + 4.0f * static_cast<float>(s) + 0.5f * static_cast<float>(i), 0.0f,
                                         -4.0f + 0.5f * static_cast<float>(j));
                m->normals.emplace_back(0, 1, 0);
                m->uv.emplace_back(0.5f, 0.5f);
                m->colors.push_back(weights[s]);
            }
        for (uint32_t j = 0; j < kAlong; ++j)
            for (uint32_t i = 0; i < kAcross; ++i) {
                const uint32_t a = base + j * (kAcross + 1) + i, up = a + kAcross + 1;
                idx.insert(idx.end(), {a, up, a + 1, a + 1, up, up + 1});
            }
    }
    m->setTriangles(idx);
    m->recalculateBounds();
    return m;
}

}  // namespace

TEST_F(WindowTest, TheTrackShowsTheColoursItsVerticesPickLitShadowedAndFogged) {
    QualitySettings::setQualityLevel(5);
    const Color ambient(0.2f, 0.2f, 0.2f), fogColour(0.1f, 0.9f, 0.5f);
    RenderSettings::setAmbientLight(ambient);
    SceneObject* camObj = SceneObject::create("Camera");
    camObj->transform().setPosition(Vector3(0, 10, -0.01f));
    camObj->transform().lookAt(Vector3(0));
    Camera* cam = camObj->addComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Light* sun = SceneObject::create("Sun")->addComponent<Light>();
    sun->transform().setRotation(Quat::Euler(45, 0, 0));
    sun->shadowStrength = 1.0f;
    sun->shadows = LightShadows::Hard;
    const Color road(0.5f, 0.3f, 0.1f), stripeA(0.1f, 0.6f, 0.2f), stripeB(0.7f, 0.1f, 0.6f);
    auto track = std::make_shared<Material>("Custom/Track");
    track->setColor("_color1", road);
    track->setColor("_color2", stripeA);
    track->setColor("_color3", stripeB);
    // Tinted by twice "_Color": mid grey keeps a colour as it is, this one takes some blue out.
    const Color tint(0.5f, 0.5f, 0.35f);
    track->setColor("_Color", tint);
    model("strips", threeStrips(), track, Vector3(0));
    // A box over the middle strip, its shadow falling on the strip to one side of it (where the
    // eye above sees the ground past the box); the other samples lie on the other side.
    const Vector3 box(0, 3, 0), toSun = -Vec::normalized(sun->transform().forward());
    model("caster", MeshShapes::cube(), std::make_shared<Material>("Diffuse"), box);
    const Vector3 shadow = box - toSun * (box.y / toSun.y);
    const float open = shadow.z > 0 ? -2.5f : 2.5f;

    auto at = [&](Vector3 p) {
        const Vector3 s = cam->worldToScreenPoint(p);
        return pixel(static_cast<int>(s.x), Screen::height() - 1 - static_cast<int>(s.y));
    };
    const float lit = ambient.r + toSun.y, shaded = ambient.r;  // the sun on a level ground
    const struct {
        const char* what;
        Vector3 where;
        Color colour;
        float light;
    } cases[] = {
        {"road", Vector3(-4, 0, open), road, lit},
        {"first stripe", Vector3(0, 0, open), stripeA, lit},
        {"second stripe", Vector3(4, 0, open), stripeB, lit},
        {"first stripe in the box's shadow", shadow, stripeA, shaded},
    };
    // Without fog, then with a fog whose end lies a little beyond the strips: the farther a point
    // is from the eye, the more of the fog's colour it shows.
    for (bool fog : {false, true}) {
        RenderSettings::setFog(fog);
        RenderSettings::setFogColor(fogColour);
        RenderSettings::setFogStartDistance(2.0f);
        RenderSettings::setFogEndDistance(14.0f);
        harness->step(2);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fog ? " in fog" : ""));
            const float clear = fog ? std::clamp((14.0f - glm::length(c.where - camObj->transform().position())) / 12.0f, 0.0f, 1.0f) : 1.0f;
            auto channel = [&](float colour, float tinted, float fogged) {
                return static_cast<int>(std::lround(255.0f * (fogged + (colour * 2.0f * tinted * c.light - fogged) * clear)));
            };
            EXPECT_TRUE(near(at(c.where), channel(c.colour.r, tint.r, fogColour.r), channel(c.colour.g, tint.g, fogColour.g),
                             channel(c.colour.b, tint.b, fogColour.b), 6))
                << at(c.where);
        }
    }
}

// The race's road drawn before the island it lies on (its queue), over a rolling ground seen from a
// chase camera's height: every point of the road, from under the camera out to where the race's
// fog has closed in (300 m), shows the road and never the ground beneath it.
TEST_F(WindowTest, TheRoadShowsOverTheGroundItLiesOnNearAndFar) {
    RenderSettings::setAmbientLight(Color(1, 1, 1));  // no sun: each surface shows its own colour
    RenderSettings::setFog(false);
    auto land = MeshShapes::plane(800.0f, 80);
    for (Vector3& v : land->vertices) v.y = 0.6f * std::sin(v.x * 0.05f) * std::cos(v.z * 0.04f);
    std::vector<int> tris(land->triangles().begin(), land->triangles().end());
    content::IslandSurfaces ground;
    ground.solid = content::IslandGround(land->vertices, tris);
    ground.seen = ground.solid;
    auto grass = std::make_shared<Material>("Diffuse");
    grass->setColor(Color(0.2f, 0.8f, 0.2f));
    model("island", land, grass, Vector3(0));

    content::LevelLayout layout;
    for (auto [x, z] : {std::pair{-100.0f, -300.0f}, {-100.0f, 300.0f}, {100.0f, 300.0f}, {100.0f, -300.0f}}) {
        content::LayoutPlace p;
        p.x = x, p.z = z;
        layout.track.push_back(p);
    }
    const content::RoadShape shape = content::roadShape(layout, ground);
    auto track = std::make_shared<Material>("Custom/Track");
    track->setColor("_color1", Color(0.9f, 0.2f, 0.2f));
    track->setColor("_Color", Color(0.5f, 0.5f, 0.5f));
    track->setRenderQueue(content::kTrackRenderQueue);
    model("road", content::roadMesh(shape, ground), track, Vector3(0));

    // Behind the start of the long straight at x = -100, as high as the chase camera, looking along it.
    SceneObject* camObj = SceneObject::create("Camera");
    const float startY = ground.top(-100.0f, -280.0f, 0.0f) + content::kRoadLift;
    camObj->transform().setPosition(Vector3(-100.0f, startY + 1.6f, -286.0f));
    camObj->transform().lookAt(Vector3(-100.0f, startY, -270.0f));
    Camera* cam = camObj->addComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->farClipPlane = 2000.0f;
    harness->step(2);
    int seen = 0;
    for (const content::RoadSample& s : shape.samples) {
        const float ahead = s.centre.z - camObj->transform().position().z;
        if (std::abs(s.centre.x + 100.0f) > 0.5f || ahead < 4.0f || ahead > 300.0f) continue;
        // A point of the road across its middle half, where the road is at least a few pixels wide.
        for (float across : {-2.5f, 0.0f, 2.5f}) {
            const Vector3 p = s.centre + s.right * across;
            const Vector3 sp = cam->worldToScreenPoint(Vector3(p.x, ground.top(p.x, p.z, 0.0f) + content::kRoadLift, p.z));
            const auto px = pixel(static_cast<int>(sp.x), Screen::height() - 1 - static_cast<int>(sp.y));
            EXPECT_TRUE(near(px, 230, 51, 51, 6)) << ahead << " m ahead, " << across << " m across: " << px;
            ++seen;
        }
    }
    EXPECT_GT(seen, 300);
}
