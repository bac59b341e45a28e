#include "tools/makeassets/CarFlame.h"

#include <cmath>
#include <iterator>

#include "content/CarDesigns.h"
#include "platform/render/Mesh.h"

namespace cc::makeassets {

namespace {

// The flame is a few nested shells, each a rounded cone reaching back from the pipe's mouth. The
// inner ones are shorter, narrower and hotter; every shell is see-through and fades out towards
// its tip, so together they glow white-yellow at the mouth, orange round it and red further out.
constexpr int kShells = 3;
constexpr int kSegments = 6;  // round a ring
// Where the rings sit along a shell (0 the mouth, 1 the tip): close together near the mouth,
// where the flame swells, wider apart where it only narrows. In a race a flame covers a few
// dozen pixels, so six sides and a few rings read as round and tapering.
constexpr float kRingAt[] = {0.0f, 0.15f, 0.5f, 0.85f, 1.0f};
constexpr int kRings = static_cast<int>(std::size(kRingAt));
constexpr int kPictureHeight = 64;
constexpr float kMouthGap = 0.004f;  // metres between the pipe's end and the flame's root

// Shell k's share of the flame's length and radius (0 innermost).
float shellShare(int k, float inner) {
    return Mathf::Lerp(inner, 1.0f, static_cast<float>(k) / static_cast<float>(kShells - 1));
}

// Radius along a shell (t 0 at the mouth, 1 at the tip), in pipe radii: the flame leaves the pipe
// a little narrower than it, swells as it leaves and closes in a rounded point.
float profile(float t) {
    const float swell = Mathf::Lerp(0.9f, 1.25f, Mathf::SmoothStep(0.0f, 1.0f, t / 0.18f));
    return swell * std::pow(std::max(0.0f, 1.0f - std::pow(t, 1.8f)), 0.7f);
}

// Fire from its hottest (1) to its coolest (0).
Color fire(float heat) {
    static const Color stops[5] = {rgb(190, 30, 10), rgb(235, 80, 20), rgb(255, 150, 40), rgb(255, 225, 120),
                                   rgb(255, 255, 230)};
    const float x = Mathf::Clamp01(heat) * 4.0f;
    const int i = std::min(3, static_cast<int>(x));
    return makeassets::mix(stops[i], stops[i + 1], x - static_cast<float>(i));
}

// Shell k's colour at t along it: the inner cone stays white-hot all along (so it shows through
// the tip of a flame seen from behind); the outer shells are cooler, and cool further towards
// their tips; every shell fades out there.
Color shellColour(int k, float t) {
    const float q = static_cast<float>(k) / static_cast<float>(kShells - 1);
    Color c = fire(1.0f - 0.45f * q - (0.2f + 0.25f * q) * t);
    c.a = Mathf::Lerp(0.9f, 0.25f, q) * (1.0f - std::pow(Mathf::Clamp01(t), 2.5f));
    return c;
}

float column(int k) { return (static_cast<float>(k) + 0.5f) / static_cast<float>(kShells); }

}  // namespace

std::shared_ptr<Mesh> carFlameMesh() {
    auto mesh = std::make_shared<Mesh>();
    std::vector<std::vector<uint32_t>> outside(kShells);  // each shell's faces, outwards
    const float radius = content::kExhaustPipeRadius;
    for (int k = 0; k < kShells; ++k) {
        const float length = shellShare(k, 0.45f), width = shellShare(k, 0.6f);
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        // Ring 0 closes the shell in a flat disc just behind the pipe's capped end, so the hottest
        // part is in front of the chrome; rings 1.. run from the mouth to the tip, whose ring is a
        // point. The disc and the tip are fans, so no face is a sliver of zero area.
        for (int ring = 0; ring <= kRings; ++ring) {
            const float t = ring == 0 ? 0.0f : kRingAt[ring - 1];
            const float back = ring == 0 ? kMouthGap : kMouthGap + 0.002f + t * (length - kMouthGap);
            const float r = ring == 0 ? 0.0f : std::max(radius * width * profile(t), 1e-4f);
            for (int j = 0; j < kSegments; ++j) {
                // Each shell is turned a little against the one inside it, so their corners do
                // not line up and the nested shells read as one round jet.
                const float a = (static_cast<float>(j) + static_cast<float>(k) / static_cast<float>(kShells)) /
                                static_cast<float>(kSegments) * 2.0f * Mathf::PI;
                // Turned as the car's lathed parts are, so the faces point outwards.
                mesh->vertices.emplace_back(-r * std::cos(a), r * std::sin(a), -back);
                mesh->uv.emplace_back(column(k), t);
            }
        }
        const auto n = static_cast<uint32_t>(kSegments);
        auto& faces = outside[static_cast<size_t>(k)];
        for (uint32_t i = 0; i < static_cast<uint32_t>(kRings); ++i)
            for (uint32_t j = 0; j < n; ++j) {
                const uint32_t a = base + i * n + j, b = base + i * n + (j + 1) % n, c = base + (i + 1) * n + (j + 1) % n,
                               d = base + (i + 1) * n + j;
                if (i > 0) faces.insert(faces.end(), {a, b, c});  // ring 0 is one point
                if (i + 1 < static_cast<uint32_t>(kRings)) faces.insert(faces.end(), {a, c, d});  // so is the tip
            }
    }
    std::vector<uint32_t> all;
    for (const auto& faces : outside) all.insert(all.end(), faces.begin(), faces.end());
    mesh->setTriangles(all);
    mesh->recalculateNormals();
    // See-through, the far side of every shell shows too: seen from behind, the hot mouth glows
    // through the cooler tip. Drawn far to near: the far sides from the outer shell in, then the
    // near sides from the inner shell out.
    all.clear();
    for (size_t k = outside.size(); k-- > 0;)
        for (size_t t = 0; t + 2 < outside[k].size(); t += 3) all.insert(all.end(), {outside[k][t], outside[k][t + 2], outside[k][t + 1]});
    for (const auto& faces : outside) all.insert(all.end(), faces.begin(), faces.end());
    mesh->setTriangles(all);
    mesh->setName("car_flame");
    return mesh;
}

Image carFlamePicture() {
    Image img(kShells, kPictureHeight);
    for (int row = 0; row < kPictureHeight; ++row) {
        // The picture's top row is its last in texture space: the mouth is the bottom row.
        const float t = static_cast<float>(row) / static_cast<float>(kPictureHeight - 1);
        for (int k = 0; k < kShells; ++k) img.set(k, kPictureHeight - 1 - row, shellColour(k, t));
    }
    return img;
}

}  // namespace cc::makeassets
