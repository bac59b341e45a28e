#include "content/RaceRoad.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/Mesh.h"

namespace cc::content {

namespace {

constexpr float kCornerRadius = 12.0f;   // wished radius of a rounded corner, metres
constexpr float kStraightStep = 1.5f;    // sample spacing on straights
constexpr float kArcStepDegrees = 7.5f;  // sample spacing on arcs
constexpr float kKerbSlope = 0.3f;       // steepest kerb a raised road gets (rise per metre)
constexpr int kStripeSamples = 2;        // kerb stripe length, in samples
// Behind its lip a ramp stays level for a little more than a car's wheelbase, then slopes down to
// the road. A crest sharper than about 22 degrees holds a slow car on its belly with its wheels
// off the ground; each of these two crests stays under that on its own, and the car never
// spans both at once.
constexpr float kRampPlateau = 1.3f;
constexpr float kBackSlopeDegrees = 20.0f;
// A jump ramp's toe: over its first metres it bends up from the ground to its slope, so a car's
// nose (0.65 m ahead of the front wheels, 0.25 m up) stays clear of it until the front wheels,
// which feel the ground only under their axles, have climbed on. A straight slope of more than
// about 13 degrees meets the nose first.
constexpr float kRampToe = 2.4f;
// How far a ramp's edges reach below the ground it stands on, so no edge stands proud of it.
constexpr float kRampSink = 0.05f;
// A ramp's sides slope down to the ground at this angle, from a running surface this much
// narrower than the ramp's width on each side: gentle enough for a car that meets them at a
// slant to drive up and over (or down off the top) without its nose or belly catching.
constexpr float kRampFlankDegrees = 20.0f;
constexpr float kRampFlankInset = 1.2f;
constexpr float kKickerFlankDegrees = 70.0f;
constexpr float kKickerFlankInset = 0.2f;

// Track material colour channels: road, first and second kerb stripe.
const Color kRoadColour(1, 0, 0, 1), kStripeA(0, 1, 0, 1), kStripeB(0, 0, 1, 1);

Vector3 flat(Vector3 v) {
    v.y = 0;
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0, 0, 1);
}

Vector3 rightOf(const Vector3& forward) { return Vector3(forward.z, 0.0f, -forward.x); }

// A point of the centreline before the ground is known: x, z and the least height the layout
// asks there.
struct Path {
    Vector3 at;  // y = layout height
    Vector3 forward;
    bool inCorner;
};

}  // namespace

IslandGround::IslandGround(std::vector<Vector3> v, const std::vector<int>& tris) {
    if (v.empty() || tris.size() < 3) return;
    float minX = v[0].x, maxX = v[0].x, minZ = v[0].z, maxZ = v[0].z;
    for (const Vector3& p : v) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    cell_ = std::max(2.0f, std::max(maxX - minX, maxZ - minZ) / 48.0f);
    x0_ = minX, z0_ = minZ;
    nx_ = static_cast<int>((maxX - minX) / cell_) + 1;
    nz_ = static_cast<int>((maxZ - minZ) / cell_) + 1;
    cells_.assign(static_cast<size_t>(nx_ * nz_), {});
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const int ia = tris[i], ib = tris[i + 1], ic = tris[i + 2];
        const int n = static_cast<int>(v.size());
        if (ia < 0 || ib < 0 || ic < 0 || ia >= n || ib >= n || ic >= n) continue;
        Triangle t{v[static_cast<size_t>(ia)], v[static_cast<size_t>(ib)], v[static_cast<size_t>(ic)], 0, 0, 0, 0};
        t.minX = std::min({t.a.x, t.b.x, t.c.x}), t.maxX = std::max({t.a.x, t.b.x, t.c.x});
        t.minZ = std::min({t.a.z, t.b.z, t.c.z}), t.maxZ = std::max({t.a.z, t.b.z, t.c.z});
        const int id = static_cast<int>(triangles_.size());
        triangles_.push_back(t);
        const int cx0 = static_cast<int>((t.minX - x0_) / cell_), cx1 = static_cast<int>((t.maxX - x0_) / cell_);
        const int cz0 = static_cast<int>((t.minZ - z0_) / cell_), cz1 = static_cast<int>((t.maxZ - z0_) / cell_);
        for (int cz = std::max(0, cz0); cz <= std::min(nz_ - 1, cz1); ++cz)
            for (int cx = std::max(0, cx0); cx <= std::min(nx_ - 1, cx1); ++cx)
                cells_[static_cast<size_t>(cz * nx_ + cx)].push_back(id);
    }
}

float IslandGround::heightAt(float x, float z, float fallback) const {
    if (cells_.empty()) return fallback;
    const int cx = static_cast<int>(std::floor((x - x0_) / cell_)), cz = static_cast<int>(std::floor((z - z0_) / cell_));
    if (cx < 0 || cz < 0 || cx >= nx_ || cz >= nz_) return fallback;
    bool found = false;
    float best = fallback;
    for (int id : cells_[static_cast<size_t>(cz * nx_ + cx)]) {
        const Triangle& t = triangles_[static_cast<size_t>(id)];
        if (x < t.minX || x > t.maxX || z < t.minZ || z > t.maxZ) continue;
        // Barycentric weights in the ground plane.
        const float d = (t.b.z - t.c.z) * (t.a.x - t.c.x) + (t.c.x - t.b.x) * (t.a.z - t.c.z);
        if (std::abs(d) < 1e-9f) continue;
        const float wa = ((t.b.z - t.c.z) * (x - t.c.x) + (t.c.x - t.b.x) * (z - t.c.z)) / d;
        const float wb = ((t.c.z - t.a.z) * (x - t.c.x) + (t.a.x - t.c.x) * (z - t.c.z)) / d;
        const float wc = 1.0f - wa - wb;
        constexpr float kEdge = -1e-4f;
        if (wa < kEdge || wb < kEdge || wc < kEdge) continue;
        const float y = wa * t.a.y + wb * t.b.y + wc * t.c.y;
        if (!found || y > best) best = y, found = true;
    }
    return best;
}

float IslandSurfaces::top(float x, float z, float fallback) const {
    return std::max(solid.heightAt(x, z, fallback), seen.heightAt(x, z, fallback));
}

float IslandSurfaces::bottom(float x, float z, float fallback) const {
    return std::min(solid.heightAt(x, z, fallback), seen.heightAt(x, z, fallback));
}

RoadShape roadShape(const LevelLayout& layout, const IslandSurfaces& ground) {
    RoadShape road;
    road.halfWidth = layout.trackWidth * 0.5f;
    road.kerbWidth = kRoadKerb;
    const size_t n = layout.track.size();
    if (n < 3) return road;
    auto corner = [&](size_t i) { return Vector3(layout.track[i % n].x, layout.track[i % n].y, layout.track[i % n].z); };
    // Each corner becomes an arc from `enter` to `leave`; the straights join them.
    struct Arc {
        Vector3 enter, leave, centre;
        float radius = 0, start = 0, sweep = 0;  // radians about the centre, ground plane
    };
    std::vector<Arc> arcs(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 prev = corner(i + n - 1), at = corner(i), next = corner(i + 1);
        const Vector3 d0 = flat(at - prev), d1 = flat(next - at);
        const float len0 = glm::length(Vector3(at.x - prev.x, 0, at.z - prev.z));
        const float len1 = glm::length(Vector3(next.x - at.x, 0, next.z - at.z));
        const float turn = std::acos(std::clamp(glm::dot(d0, d1), -1.0f, 1.0f));
        Arc& a = arcs[i];
        a.enter = a.leave = at;
        if (turn < glm::radians(2.0f)) continue;
        const float t = std::tan(turn * 0.5f);
        const float cut = std::min({kCornerRadius * t, 0.45f * len0, 0.45f * len1});
        a.radius = cut / t;
        a.enter = at - d0 * cut;
        a.leave = at + d1 * cut;
        a.enter.y = a.leave.y = at.y;
        const float side = d0.x * d1.z - d0.z * d1.x > 0 ? 1.0f : -1.0f;
        a.centre = a.enter + Vector3(-d0.z, 0, d0.x) * (a.radius * side);
        a.start = std::atan2(a.enter.z - a.centre.z, a.enter.x - a.centre.x);
        a.sweep = turn * side;
    }
    std::vector<Path> path;
    for (size_t i = 0; i < n; ++i) {
        const Arc& a = arcs[i];
        if (a.radius > 0) {
            const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(a.sweep) / glm::radians(kArcStepDegrees))));
            for (int k = 0; k < steps; ++k) {
                const float ang = a.start + a.sweep * static_cast<float>(k) / static_cast<float>(steps);
                const Vector3 p = a.centre + Vector3(std::cos(ang), 0, std::sin(ang)) * a.radius;
                // The tangent turns with the sweep.
                const Vector3 tangent = flat(Vector3(-std::sin(ang), 0, std::cos(ang)) * (a.sweep > 0 ? 1.0f : -1.0f));
                path.push_back({Vector3(p.x, a.enter.y, p.z), tangent, k > 0});
            }
        }
        const Vector3 from = a.leave, to = arcs[(i + 1) % n].enter;
        const float len = glm::length(Vector3(to.x - from.x, 0, to.z - from.z));
        const int steps = std::max(1, static_cast<int>(std::ceil(len / kStraightStep)));
        for (int k = 0; k < steps; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(steps);
            path.push_back({from + (to - from) * f, flat(to - from), false});
        }
    }
    for (const Path& p : path) {
        RoadSample s;
        s.forward = p.forward;
        s.right = rightOf(p.forward);
        s.inCorner = p.inCorner;
        s.centre = Vector3(p.at.x, std::max(ground.top(p.at.x, p.at.z, 0.0f), p.at.y) + kRoadLift, p.at.z);
        road.samples.push_back(s);
    }
    return road;
}

std::shared_ptr<Mesh> roadMesh(const RoadShape& road, const IslandSurfaces& ground) {
    auto mesh = std::make_shared<Mesh>();
    const size_t n = road.samples.size();
    if (n < 3) return mesh;
    const float hw = road.halfWidth;
    const float across[] = {-hw, -hw * 0.5f, 0.0f, hw * 0.5f, hw};
    constexpr int kAcross = 5;
    std::vector<uint32_t> tris;
    // The surface: rows of five points that keep the road's least height and lie just above
    // the ground they cover.
    auto surface = [&](const RoadSample& s, float o) {
        const Vector3 p = s.centre + s.right * o;
        const float base = s.centre.y - kRoadLift;
        return Vector3(p.x, std::max(ground.top(p.x, p.z, base), base - 0.5f) + kRoadLift, p.z);
    };
    for (size_t j = 0; j < n; ++j)
        for (int k = 0; k < kAcross; ++k) {
            mesh->vertices.push_back(surface(road.samples[j], across[k]));
            mesh->colors.push_back(kRoadColour);
            mesh->uv.emplace_back(static_cast<float>(k) / (kAcross - 1), static_cast<float>(j) * 0.25f);
        }
    for (size_t j = 0; j < n; ++j) {
        const auto row = static_cast<uint32_t>(j * kAcross), next = static_cast<uint32_t>(((j + 1) % n) * kAcross);
        for (uint32_t k = 0; k + 1 < kAcross; ++k)
            tris.insert(tris.end(), {row + k, next + k, row + k + 1, row + k + 1, next + k, next + k + 1});
    }
    // Kerbs: from the road's edge down to a little below the ground outside, never steeper than
    // a car climbs; striped, each stripe its own vertices so its colour stays whole.
    auto kerbPoint = [&](const RoadSample& s, float side) {
        const Vector3 edge = surface(s, side * hw);
        float width = road.kerbWidth;
        Vector3 out = edge + s.right * (side * width);
        float low = ground.bottom(out.x, out.z, edge.y - kRoadLift) - kRoadLift;
        if (edge.y - low > width * kKerbSlope) {
            width = std::min((edge.y - low) / kKerbSlope, 8.0f);
            out = edge + s.right * (side * width);
            low = ground.bottom(out.x, out.z, edge.y - kRoadLift) - kRoadLift;
        }
        return std::pair<Vector3, Vector3>(edge, Vector3(out.x, low, out.z));
    };
    for (float side : {-1.0f, 1.0f})
        for (size_t j = 0; j < n; ++j) {
            const auto [e0, o0] = kerbPoint(road.samples[j], side);
            const auto [e1, o1] = kerbPoint(road.samples[(j + 1) % n], side);
            const Color c = (j / kStripeSamples) % 2 == 0 ? kStripeA : kStripeB;
            const auto base = static_cast<uint32_t>(mesh->vertices.size());
            for (const Vector3& p : {e0, o0, e1, o1}) {
                mesh->vertices.push_back(p);
                mesh->colors.push_back(c);
                mesh->uv.emplace_back(0.5f, 0.5f);
            }
            // Front faces up, whichever side the kerb lies on.
            if (side > 0) tris.insert(tris.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
            else tris.insert(tris.end(), {base + 1, base + 3, base, base, base + 3, base + 2});
        }
    mesh->setTriangles(tris);
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    mesh->setName("road");
    return mesh;
}

RampShape rampShape(float width, float length, float height, bool kicker) {
    RampShape r;
    // A kicker stands in a lane beside the racing line: its sides are steeper, to keep it there.
    r.flankDegrees = kicker ? kKickerFlankDegrees : kRampFlankDegrees;
    r.top = std::max(0.5f, width * 0.5f - (kicker ? kKickerFlankInset : kRampFlankInset));
    // A jump ramp bends up from the ground over its toe to the slope its lip keeps; the toe adds
    // half its own length (and what the sink takes) in front of the straight slope.
    const float slope = height / std::max(0.1f, length);
    r.front = kicker ? -length * 0.5f : -length * 0.5f - kRampToe * 0.5f - kRampSink / slope;
    r.lip = length * 0.5f;
    r.plateau = r.lip + kRampPlateau;
    r.back = r.plateau + height / std::tan(glm::radians(kBackSlopeDegrees));
    r.height = height;
    r.kicker = kicker;
    return r;
}

float RampShape::surface(float z) const {
    if (z <= front || z >= back) return -kRampSink;
    if (z >= plateau) return height * (back - z) / (back - plateau);
    if (z >= lip) return height;
    const float length = lip - (kicker ? front : -lip);  // the straight slope's own length
    const float d = z - front;
    if (kicker) {
        // A circle that starts flat and ends at twice the angle of its chord.
        const float endAngle = 2.0f * std::atan2(height, length), radius = length / std::sin(endAngle);
        return radius - std::sqrt(std::max(0.0f, radius * radius - d * d));
    }
    const float slope = height / length;
    if (d < kRampToe) return -kRampSink + slope * d * d / (2.0f * kRampToe);
    return height - slope * (lip - z);
}

float RampShape::footprint(float z) const {
    return top + (surface(z) + kRampSink) / std::tan(glm::radians(flankDegrees));
}

std::shared_ptr<Mesh> rampMesh(float width, float length, float height, bool kicker) {
    auto mesh = std::make_shared<Mesh>();
    const RampShape shape = rampShape(width, length, height, kicker);
    std::vector<uint32_t> tris;
    // A face of four corners in order round its rim, turned to face `facing`; a triangle without
    // area (where a side meets the ground) is left out.
    auto face = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Vector3& facing, const Color& col) {
        if (glm::dot(glm::cross(c - a, b - a) + glm::cross(d - a, c - a), facing) < 0.0f) std::swap(b, d);
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (const Vector3& p : {a, b, c, d}) {
            mesh->vertices.push_back(p);
            mesh->colors.push_back(col);
            mesh->uv.emplace_back(0.5f, 0.5f);
        }
        for (const std::array<uint32_t, 3>& t : {std::array<uint32_t, 3>{0, 2, 1}, std::array<uint32_t, 3>{0, 3, 2}}) {
            const Vector3 &p = mesh->vertices[base + t[0]], &q = mesh->vertices[base + t[1]], &r = mesh->vertices[base + t[2]];
            if (glm::length(glm::cross(q - p, r - p)) > 1e-6f) tris.insert(tris.end(), {base + t[0], base + t[1], base + t[2]});
        }
    };
    // Stations along the ramp: the toe in short steps (it bends), the slope, the lip, the level
    // top behind it and the back.
    std::vector<float> at;
    const int steps = kicker ? 8 : 12;
    for (int i = 0; i <= steps; ++i) at.push_back(shape.front + (shape.lip - shape.front) * static_cast<float>(i) / static_cast<float>(steps));
    at.push_back(shape.plateau);
    at.push_back(shape.back);
    const float t = shape.top;
    for (size_t i = 0; i + 1 < at.size(); ++i) {
        const float z0 = at[i], z1 = at[i + 1];
        const float h0 = shape.surface(z0), h1 = shape.surface(z1);
        // The running surface in bands of alternating colour, so a ramp is seen from afar.
        const Color& band = (i / 3) % 2 == 0 ? kStripeA : kStripeB;
        face(Vector3(-t, h0, z0), Vector3(-t, h1, z1), Vector3(t, h1, z1), Vector3(t, h0, z0), Vector3(0, 1, 0), band);
        // The sides slope down to below the ground, striped like a kerb.
        const float b0 = shape.footprint(z0), b1 = shape.footprint(z1);
        const Color& stripe = i % 2 == 0 ? kStripeA : kStripeB;
        for (float side : {-1.0f, 1.0f})
            face(Vector3(side * t, h0, z0), Vector3(side * t, h1, z1), Vector3(side * b1, -kRampSink, z1),
                 Vector3(side * b0, -kRampSink, z0), Vector3(side, 1, 0), stripe);
    }
    // The toe's front edge, below the ground.
    const float h = shape.surface(shape.front);
    face(Vector3(-t, -kRampSink - 0.05f, shape.front), Vector3(-t, h, shape.front), Vector3(t, h, shape.front),
         Vector3(t, -kRampSink - 0.05f, shape.front), Vector3(0, 0, -1), kStripeA);
    mesh->setTriangles(tris);
    mesh->recalculateNormals();
    mesh->recalculateBounds();
    mesh->setName("ramp");
    return mesh;
}

}  // namespace cc::content
