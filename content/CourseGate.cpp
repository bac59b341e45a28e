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

// A box of `cols` x 2 squares in alternating colours, one mesh, so the track end's banner is
// one draw like any other.
std::shared_ptr<Mesh> checkeredBox(const Vector3& size, int cols) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    const Vector3 cell(size.x / static_cast<float>(cols), size.y * 0.5f, size.z);
    const std::shared_ptr<Mesh> one = MeshShapes::cube(cell);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < cols; ++col) {
            const Vector3 offset((static_cast<float>(col) + 0.5f) * cell.x - size.x * 0.5f,
                                 (static_cast<float>(row) + 0.5f) * cell.y - size.y * 0.5f, 0.0f);
            const Color c = (row + col) % 2 == 0 ? Color(0.97f, 0.97f, 0.97f, 1) : Color(0.1f, 0.1f, 0.12f, 1);
            const auto base = static_cast<uint32_t>(mesh->vertices.size());
            for (size_t v = 0; v < one->vertices.size(); ++v) {
                mesh->vertices.push_back(one->vertices[v] + offset);
                if (!one->normals.empty()) mesh->normals.push_back(one->normals[v]);
                if (!one->uv.empty()) mesh->uv.push_back(one->uv[v]);
                mesh->colors.push_back(c);
            }
            for (uint32_t i : one->triangles()) tris.push_back(base + i);
        }
    mesh->setTriangles(tris);
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> gatePane(float trackWidth) { return MeshShapes::cube(Vector3(trackWidth, kPaneHeight, 0.3f)); }

GateMaterials gateMaterials() {
    // Orange posts and a pink banner read against sand, jungle, asphalt, ice and every sky.
    return {material("Diffuse", rgb(255, 130, 40)), material("Diffuse", rgb(245, 70, 150)),
            material("Vertex Color", Color(1, 1, 1))};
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
