#include "content/CourseGate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/RaceLevelParts.h"
#include "content/RaceRoad.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

namespace {

constexpr float kPaneHeight = 4.0f;
constexpr float kPostRadius = 0.3f;
constexpr float kBannerHeight = 0.9f;
constexpr float kBannerDepth = 0.3f;
// The banner's underside, this far over the pane's top, clears a car flying off a ramp lip.
constexpr float kBannerLift = 0.4f;
// How far beyond the kerb a post may stand to find ground clear of the road.
constexpr float kPostSearch = 4.0f;

constexpr int kCheckerTexels = 16;  // texels across one square of the checker picture

// Two squares by two in the finish's white and black, repeated over the banner: a few texels per
// square keep the edges sharp up close and let far ones blend to grey rather than flicker.
std::shared_ptr<Texture2D> checkerPicture() {
    auto t = std::make_shared<Texture2D>(2 * kCheckerTexels, 2 * kCheckerTexels);
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            t->setPixel(x, y, (x / kCheckerTexels + y / kCheckerTexels) % 2 == 0 ? Color(0.97f, 0.97f, 0.97f, 1)
                                                                                   : Color(0.1f, 0.1f, 0.12f, 1));
    t->apply();
    return t;
}

// A box of `cols` x 2 squares in alternating colours: one box of 12 triangles whose faces wear
// the checker picture, each side face showing the squares of the row or column along it.
std::shared_ptr<Mesh> checkeredBox(const Vector3& size, int cols) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 h = size * 0.5f;
    // Picture coordinates of a point: one repeat of the picture is two squares each way.
    auto u = [&](float x) { return (x + h.x) / size.x * static_cast<float>(cols) * 0.5f; };
    auto v = [&](float y) { return (y + h.y) / size.y; };
    const float lastCol = u(h.x) - 0.25f, firstCol = 0.25f, topRow = 0.75f, bottomRow = 0.25f;
    std::vector<uint32_t> tris;
    // One face: four corners in the order the engine's own cube gives them (their normal by the
    // right-hand rule points out), with their picture places.
    auto face = [&](const Vector3 (&c)[4], const Vector2 (&t)[4], const Vector3& n) {
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (int i = 0; i < 4; ++i) {
            mesh->vertices.push_back(c[i]);
            mesh->normals.push_back(n);
            mesh->uv.push_back(t[i]);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    const float x0 = -h.x, x1 = h.x, y0 = -h.y, y1 = h.y, z0 = -h.z, z1 = h.z;
    face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, {{u(x0), v(y0)}, {u(x1), v(y0)}, {u(x1), v(y1)}, {u(x0), v(y1)}},
         {0, 0, 1});
    face({{x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}}, {{u(x1), v(y0)}, {u(x0), v(y0)}, {u(x0), v(y1)}, {u(x1), v(y1)}},
         {0, 0, -1});
    face({{x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}}, {{u(x0), topRow}, {u(x1), topRow}, {u(x1), topRow}, {u(x0), topRow}},
         {0, 1, 0});
    face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
         {{u(x0), bottomRow}, {u(x1), bottomRow}, {u(x1), bottomRow}, {u(x0), bottomRow}}, {0, -1, 0});
    face({{x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}},
         {{lastCol, v(y0)}, {lastCol, v(y0)}, {lastCol, v(y1)}, {lastCol, v(y1)}}, {1, 0, 0});
    face({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
         {{firstCol, v(y0)}, {firstCol, v(y0)}, {firstCol, v(y1)}, {firstCol, v(y1)}}, {-1, 0, 0});
    mesh->setTriangles(tris);
    mesh->recalculateTangents();
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> gatePane(float trackWidth) { return MeshShapes::cube(Vector3(trackWidth, kPaneHeight, 0.3f)); }

GateMaterials gateMaterials() {
    // Orange posts and a pink banner read against sand, jungle, asphalt, ice and every sky.
    auto checkered = material("Diffuse", Color(1, 1, 1));
    checkered->setMainTexture(checkerPicture());
    return {material("Diffuse", rgb(255, 130, 40)), material("Diffuse", rgb(245, 70, 150)), checkered};
}

namespace {

// How far `p` (on the ground plane) lies outside the road and its kerbs, anywhere along the loop.
float clearance(const RoadShape& road, const Vector3& p) {
    float nearest = 1e9f;
    const size_t n = road.samples.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 a = road.samples[i].centre, b = road.samples[(i + 1) % n].centre;
        const Vector3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-6f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, glm::length(ap - ab * t));
    }
    return nearest - road.halfWidth - road.kerbWidth;
}

}  // namespace

void addGateLook(SceneObject& gate, const RoadShape& road, const IslandSurfaces& ground, const GateMaterials& mats,
                 bool finish) {
    const float bannerBottom = kPaneHeight * 0.5f + kBannerLift;
    const float postTop = bannerBottom + kBannerHeight;
    const Vector3 centre = gate.transform().position();
    // Each post stands just beyond the kerb, or a little further where a corner's kerb or the
    // next stretch of road is there. Where another stretch runs kerb to kerb with this one
    // there is no room on that side: the banner reaches over from the other post alone.
    const float edge = road.halfWidth + road.kerbWidth;
    float reach[2] = {edge, edge};
    for (int s = 0; s < 2; ++s) {
        const float side = s == 0 ? -1.0f : 1.0f;
        for (float x = edge + kPostRadius + 0.4f; x < edge + kPostSearch; x += 0.25f) {
            const Vector3 foot = gate.transform().transformPoint(Vector3(side * x, 0, 0));
            if (clearance(road, foot) < kPostRadius + 0.3f) continue;
            const float footY = ground.bottom(foot.x, foot.z, centre.y - kPaneHeight * 0.5f) - 0.2f - centre.y;
            const float height = postTop - footY;
            SceneObject* post = meshObject(s == 0 ? "PostLeft" : "PostRight", MeshShapes::cylinder(kPostRadius, height, 12),
                                           mats.post, &gate);
            post->transform().setLocalPosition(Vector3(side * x, footY + height * 0.5f, 0));
            reach[s] = x + kPostRadius;
            break;
        }
    }
    const Vector3 bannerSize(reach[0] + reach[1], kBannerHeight, kBannerDepth);
    SceneObject* banner = finish ? meshObject("Banner", checkeredBox(bannerSize, 2 * static_cast<int>(bannerSize.x / 0.9f)),
                                              mats.checkered, &gate)
                                 : meshObject("Banner", MeshShapes::cube(bannerSize), mats.banner, &gate);
    banner->transform().setLocalPosition(Vector3((reach[1] - reach[0]) * 0.5f, bannerBottom + kBannerHeight * 0.5f, 0));
}

}  // namespace cc::content
