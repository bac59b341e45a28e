// The four car models and their wheel, built from smooth parts: rounded boxes (a box grown by a
// sphere, welded so its normals run smoothly round every edge) that can be tapered and sheared,
// and lathed shapes (tyres, lamps, pipes). Each car mesh has three sub-meshes: 0 the paint
// (planar UVs seen from above, so the paint's stripes run nose to tail), 1 the trim in vertex
// colours (tyres of the spare, bumpers, lamps, seat, steering wheel, arches), 2 the glass.
// The wheel, seat, steering wheel and exhaust points come from content/CarDesigns.h, which the
// catalogue uses to place the moving parts on the same spots.
// Every model is built at two levels of detail from the same parts: the garage's, seen close up
// on its stand, and the race's, seen from the chase camera a few metres behind, where a car is a
// few hundred pixels wide. The race's keeps the same silhouette and parts with about half the
// segments round every curve, and plain boxes for trim whose rounding is too small to see there.
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

#include "content/CarDesigns.h"
#include "platform/render/Mesh.h"
#include "tools/makeassets/CarMeshes.h"

namespace cc::makeassets {

namespace {

using content::CarDesign;

struct Part {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
};

// How finely curves are cut at one level of detail.
struct Detail {
    float share;       // of the garage's segments round a curve
    float plainBelow;  // trim rounded less than this (metres) is a plain box
    int sides(int garage) const { return std::max(6, static_cast<int>(std::lround(static_cast<float>(garage) * share))); }
    int bands(int garage) const { return std::max(1, static_cast<int>(std::lround(static_cast<float>(garage) * share))); }
    // The divisions of a flat face only carry a part's bends (a nose that dips, a cab that
    // narrows), which a few keep.
    int flats(int garage) const { return std::max(1, static_cast<int>(static_cast<float>(garage) * share)); }
};
constexpr Detail kGarage{1.0f, 0.0f};
// In the race a centimetre is about a pixel at 1280x720, so on thin trim (glass, grilles, lamps,
// the roadster's bumpers) a rounding under 4.5 cm is a blur of a few pixels.
constexpr Detail kRace{0.5f, 0.045f};
const Detail& detailOf(CarDetail d) { return d == CarDetail::Race ? kRace : kGarage; }

// Merges vertices that share a position, so normals are averaged across the seams.
void weld(Part& p) {
    std::map<std::tuple<long, long, long>, uint32_t> seen;
    std::vector<Vector3> out;
    std::vector<uint32_t> remap(p.v.size());
    for (size_t i = 0; i < p.v.size(); ++i) {
        auto q = [](float f) { return std::lround(f * 20000.0f); };
        auto key = std::make_tuple(q(p.v[i].x), q(p.v[i].y), q(p.v[i].z));
        auto [it, fresh] = seen.emplace(key, static_cast<uint32_t>(out.size()));
        if (fresh) out.push_back(p.v[i]);
        remap[i] = it->second;
    }
    std::vector<uint32_t> idx;
    for (size_t t = 0; t + 2 < p.idx.size(); t += 3) {
        uint32_t a = remap[p.idx[t]], b = remap[p.idx[t + 1]], c = remap[p.idx[t + 2]];
        if (a != b && b != c && a != c) idx.insert(idx.end(), {a, b, c});
    }
    p.v = std::move(out);
    p.idx = std::move(idx);
}

// A box of half extents `half` with edges rounded by `r`: each face is a grid whose outer
// bands curve onto a sphere of radius r round the inner core.
Part roundedBox(Vector3 half, float r, int bands = 2, int flat = 1) {
    r = std::min({r, half.x, half.y, half.z});
    const Vector3 core = half - Vector3(r);
    auto steps = [&](int axis) {
        std::vector<float> t;
        for (int i = 0; i <= bands; ++i) t.push_back(-half[axis] + r * static_cast<float>(i) / static_cast<float>(bands));
        for (int i = 1; i < flat; ++i) t.push_back(-core[axis] + 2 * core[axis] * static_cast<float>(i) / static_cast<float>(flat));
        for (int i = 0; i <= bands; ++i) t.push_back(core[axis] + r * static_cast<float>(i) / static_cast<float>(bands));
        return t;
    };
    Part p;
    for (int a = 0; a < 3; ++a)
        for (int s : {1, -1}) {
            const int u = (a + 1) % 3, w = (a + 2) % 3;
            const std::vector<float> tu = steps(u), tw = steps(w);
            const auto base = static_cast<uint32_t>(p.v.size());
            for (float fw : tw)
                for (float fu : tu) {
                    Vector3 q(0.0f);
                    q[a] = static_cast<float>(s) * half[a];
                    q[u] = fu;
                    q[w] = fw;
                    const Vector3 c = glm::clamp(q, -core, core);
                    const Vector3 d = q - c;
                    const float len = glm::length(d);
                    p.v.push_back(len > 1e-6f ? c + d * (r / len) : q);
                }
            const auto nu = static_cast<uint32_t>(tu.size());
            for (uint32_t j = 0; j + 1 < tw.size(); ++j)
                for (uint32_t i = 0; i + 1 < nu; ++i) {
                    uint32_t i0 = base + j * nu + i, i1 = i0 + 1, i2 = i1 + nu, i3 = i0 + nu;
                    if (s > 0) p.idx.insert(p.idx.end(), {i0, i1, i2, i0, i2, i3});
                    else p.idx.insert(p.idx.end(), {i0, i2, i1, i0, i3, i2});
                }
        }
    weld(p);
    return p;
}

// A shape turned about the X axis: `profile` holds (x, radius) pairs from the left end to the
// right one; a radius of 0 closes that end in a point, reached by a fan of faces.
Part lathe(const std::vector<Vector2>& profile, int segments = 20) {
    Part p;
    const auto n = static_cast<uint32_t>(segments);
    std::vector<uint32_t> start;
    for (const Vector2& pr : profile) {
        start.push_back(static_cast<uint32_t>(p.v.size()));
        if (pr.y <= 0.0f) {
            p.v.emplace_back(pr.x, 0.0f, 0.0f);
            continue;
        }
        for (uint32_t j = 0; j < n; ++j) {
            const float a = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Mathf::PI;
            p.v.emplace_back(pr.x, pr.y * std::cos(a), pr.y * std::sin(a));
        }
    }
    auto point = [&](size_t i) { return profile[i].y <= 0.0f; };
    auto at = [&](size_t i, uint32_t j) { return point(i) ? start[i] : start[i] + j % n; };
    for (size_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            if (!point(i)) p.idx.insert(p.idx.end(), {a, b, c});
            if (!point(i + 1)) p.idx.insert(p.idx.end(), {a, c, d});
        }
    return p;
}

// A closed cross-section of (x, radius) points, clockwise with x to the right and the radius up
// (as a lathe's outer profile runs), turned about the X axis from angle a0 to a1 (degrees, 0 is
// straight up, 90 is +Z) in `steps`; flat caps close both ends.
Part sweep(const std::vector<Vector2>& section, float a0, float a1, int steps) {
    Part p;
    const auto k = static_cast<uint32_t>(section.size());
    auto ring = [&](float deg) {
        const float a = Mathf::Deg2Rad * deg;
        for (const Vector2& s : section) p.v.emplace_back(s.x, s.y * std::cos(a), s.y * std::sin(a));
    };
    for (int i = 0; i <= steps; ++i) ring(Mathf::Lerp(a0, a1, static_cast<float>(i) / static_cast<float>(steps)));
    for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i)
        for (uint32_t j = 0; j < k; ++j) {
            const uint32_t a = i * k + j, b = i * k + (j + 1) % k, c = (i + 1) * k + (j + 1) % k, d = (i + 1) * k + j;
            p.idx.insert(p.idx.end(), {a, c, b, a, d, c});
        }
    // The caps have corners of their own, so their flat faces keep a flat light.
    for (float deg : {a0, a1}) {
        const auto base = static_cast<uint32_t>(p.v.size());
        ring(deg);
        const bool first = deg == a0;
        for (uint32_t j = 1; j + 1 < k; ++j) {
            if (first) p.idx.insert(p.idx.end(), {base, base + j, base + j + 1});
            else p.idx.insert(p.idx.end(), {base, base + j + 1, base + j});
        }
    }
    return p;
}

// A plain box: flat faces with their own corners, 12 triangles.
Part box(Vector3 half) {
    Part p;
    for (int a = 0; a < 3; ++a)
        for (int s : {1, -1}) {
            const int u = (a + 1) % 3, w = (a + 2) % 3;
            const auto base = static_cast<uint32_t>(p.v.size());
            for (int corner = 0; corner < 4; ++corner) {
                Vector3 q(0.0f);
                q[a] = static_cast<float>(s) * half[a];
                q[u] = (corner == 1 || corner == 2 ? 1.0f : -1.0f) * half[u];
                q[w] = (corner >= 2 ? 1.0f : -1.0f) * half[w];
                p.v.push_back(q);
            }
            if (s > 0) p.idx.insert(p.idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            else p.idx.insert(p.idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    return p;
}

// A painted part: always rounded (the paint's light runs smoothly over every edge).
Part shell(const Detail& q, Vector3 half, float r, int bands = 2, int flat = 1) {
    return roundedBox(half, r, q.bands(bands), q.flats(flat));
}
// A part in trim or glass: rounded, or a plain box where its rounding would not show.
Part trimBox(const Detail& q, Vector3 half, float r, int bands = 2, int flat = 1) {
    if (r < q.plainBelow) return box(half);
    return roundedBox(half, r, q.bands(bands), q.flats(flat));
}

// Moves every vertex through `f` (tapers, wedges, bends).
Part deform(Part p, const std::function<Vector3(Vector3)>& f) {
    for (Vector3& v : p.v) v = f(v);
    return p;
}

// Narrows the top of a part towards `topScale` (x and z) and pushes it back by `lean` metres.
Part taper(Part p, float topScaleX, float topScaleZ, float lean) {
    float lo = 1e9f, hi = -1e9f;
    for (const Vector3& v : p.v) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
    const float span = std::max(hi - lo, 1e-4f);
    return deform(std::move(p), [=](Vector3 v) {
        const float t = (v.y - lo) / span;
        return Vector3(v.x * Mathf::Lerp(1.0f, topScaleX, t), v.y, v.z * Mathf::Lerp(1.0f, topScaleZ, t) - lean * t);
    });
}

enum Sub { kPaint = 0, kTrim = 1, kGlass = 2 };

Color rgb(int r, int g, int b, int a = 255) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
const Color kTyre = rgb(38, 38, 44);
const Color kRim = rgb(215, 218, 226);
const Color kChrome = rgb(190, 195, 205);
const Color kDark = rgb(55, 58, 68);
const Color kHeadlight = rgb(255, 248, 200);
const Color kTaillight = rgb(235, 35, 35);
const Color kSeat = rgb(70, 45, 40);
const Color kGlassTint = rgb(170, 220, 250, 90);
const Color kIndicator = rgb(255, 160, 20);

// Collects parts into one mesh with smooth normals per part.
class CarMesh {
public:
    explicit CarMesh(float length, float width) : length_(length), width_(width) {}

    void add(Part part, const Matrix4& m, Sub sub, const Color& c = Color::white()) {
        Mesh tmp;
        for (Vector3& v : part.v) v = Mat::transformPoint(m, v);
        tmp.vertices = part.v;
        tmp.setTriangles(part.idx);
        tmp.recalculateNormals();
        const auto base = static_cast<uint32_t>(mesh_->vertices.size());
        for (size_t i = 0; i < part.v.size(); ++i) {
            const Vector3& p = part.v[i];
            mesh_->vertices.push_back(p);
            mesh_->normals.push_back(tmp.normals[i]);
            mesh_->uv.emplace_back(p.x / width_ + 0.5f, p.z / length_ + 0.5f);
            mesh_->colors.push_back(c);
        }
        for (uint32_t i : part.idx) subs_[sub].push_back(base + i);
    }
    void add(Part part, const Vector3& at, Sub sub, const Color& c = Color::white()) {
        add(std::move(part), Mat::TRS(at, Quat::identity(), Vector3(1.0f)), sub, c);
    }
    // The same part on both sides (X mirrored); the mirrored copy keeps its faces outward.
    void addPair(const Part& part, const Vector3& at, Sub sub, const Color& c = Color::white()) {
        add(part, at, sub, c);
        Part m = part;
        for (Vector3& v : m.v) v.x = -v.x;
        for (size_t t = 0; t + 2 < m.idx.size(); t += 3) std::swap(m.idx[t + 1], m.idx[t + 2]);
        add(std::move(m), Vector3(-at.x, at.y, at.z), sub, c);
    }
    std::shared_ptr<Mesh> finish(const std::string& name, int subMeshes = 3) {
        mesh_->setSubMeshCount(subMeshes);
        for (int s = 0; s < subMeshes; ++s) mesh_->setTriangles(subs_[s], s);
        mesh_->recalculateTangents();
        mesh_->setName(name);
        return mesh_;
    }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    std::vector<uint32_t> subs_[3];
    float length_, width_;
};

Matrix4 at(const Vector3& p, const Vector3& euler = Vector3(0.0f)) { return Mat::TRS(p, Quat::Euler(euler), Vector3(1.0f)); }

// Turns keep faces outward: only rotations (no mirrors) map the lathe's X axis elsewhere.
Vector3 xToZ(Vector3 v) { return Vector3(v.y, v.z, v.x); }
Vector3 turnedBack(Vector3 v) { return Vector3(-v.x, v.y, -v.z); }

// A round lamp facing +Z (a flattened dome) of radius r; the race's dome has one step less.
Part lamp(const Detail& q, float r) {
    if (q.share < 1.0f)
        return deform(lathe({{-0.04f, 0.0f}, {-0.04f, r}, {0.01f, r * 0.75f}, {0.03f, 0.0f}}, q.sides(16)), xToZ);
    return deform(lathe({{-0.04f, 0.0f}, {-0.04f, r}, {0.0f, r * 0.9f}, {0.02f, r * 0.5f}, {0.03f, 0.0f}}, q.sides(16)), xToZ);
}
Part tailLamp(const Detail& q, float r) { return deform(lamp(q, r), turnedBack); }
// A pipe reaching forward (+Z) from its mouth at the origin, which faces backwards.
Part pipe(const Detail& q, float r, float len) {
    return deform(lathe({{0.0f, 0.0f}, {0.0f, r}, {len, r}, {len, r * 0.7f}, {len - 0.02f, 0.0f}}, q.sides(12)),
                  [len](Vector3 v) { return Vector3(-v.y, v.z, len - v.x); });
}
// A tube between two points (roll bars, bull bars).
Part tube(const Detail& q, Vector3 a, Vector3 b, float r) {
    const Vector3 d = b - a;
    const float len = glm::length(d);
    Part p = lathe({{0.0f, 0.0f}, {0.0f, r}, {len, r}, {len, 0.0f}}, q.sides(10));
    const Quaternion turn = Quat::FromToRotation(Vector3(1, 0, 0), d / len);
    for (Vector3& v : p.v) v = a + turn * v;
    return p;
}
// A seat with a back, facing +Z, its hips at the origin.
void seat(CarMesh& m, const Detail& q, const Vector3& hips, float width) {
    m.add(trimBox(q, {width * 0.5f, 0.07f, 0.26f}, 0.06f), hips + Vector3(0, -0.08f, 0.05f), kTrim, kSeat);
    m.add(trimBox(q, {width * 0.5f, 0.3f, 0.07f}, 0.06f), at(hips + Vector3(0, 0.22f, -0.22f), {-12, 0, 0}), kTrim, kSeat);
}
// A steering wheel on a column, facing the seat.
void steeringWheel(CarMesh& m, const Detail& q, const Vector3& c) {
    Part ring = deform(lathe({{-0.03f, 0.15f}, {0.0f, 0.18f}, {0.03f, 0.15f}, {0.0f, 0.12f}, {-0.03f, 0.15f}}, q.sides(18)), xToZ);
    m.add(ring, at(c, {-25, 0, 0}), kTrim, kDark);
    m.add(tube(q, c, c + Vector3(0, -0.25f, 0.35f), 0.03f), Vector3(0), kTrim, kDark);
}
// A dark wheel arch over a wheel at (x, r, z): a band round the top of the tyre, its edges
// rounded in the garage.
void arch(CarMesh& m, const Detail& q, const CarDesign& d, float z, float r, float extra, bool square) {
    for (int side : {1, -1}) {
        const float x = static_cast<float>(side) * d.trackHalf;
        if (square) {
            m.add(trimBox(q, {d.tyreWidth * 0.62f, 0.07f, r + 0.12f}, 0.05f, 1, 1), Vector3(x, 2 * r + extra, z), kTrim,
                  kDark);
            continue;
        }
        const float w = d.tyreWidth * 0.6f, inner = r + extra - 0.05f, outer = r + extra + 0.05f;
        constexpr float kRounding = 0.03f;
        std::vector<Vector2> section = {{-w, inner}, {-w, outer}, {w, outer}, {w, inner}};
        if (kRounding >= q.plainBelow) {
            const float c = kRounding;
            section = {{-w, inner + c}, {-w, outer - c}, {-w + c, outer}, {w - c, outer},
                       {w, outer - c},  {w, inner + c}, {w - c, inner},  {-w + c, inner}};
        }
        m.add(sweep(section, -90.0f, 90.0f, q.sides(16)), Vector3(x, r, z), kTrim, kDark);
    }
}
void exhausts(CarMesh& m, const Detail& q, const CarDesign& d, float len) {
    for (float sx : {1.0f, -1.0f}) {
        const Vector3 tip(d.exhaust.x * sx, d.exhaust.y, d.exhaust.z);
        m.add(pipe(q, content::kExhaustPipeRadius, len), tip, kTrim, kChrome);
    }
}

std::shared_ptr<Mesh> buggy(const CarDesign& d, const Detail& q) {
    CarMesh m(2.6f, 1.3f);
    // The tub: a low rounded shell, its nose narrow and sloping.
    Part tub = shell(q, {0.55f, 0.2f, 1.15f}, 0.18f, 4, 4);
    tub = deform(std::move(tub), [](Vector3 v) {
        const float front = Mathf::Clamp01((v.z - 0.2f) / 0.95f);
        return Vector3(v.x * (1.0f - 0.3f * front), v.y - (v.y > 0 ? 0.14f * front * front : 0.0f), v.z);
    });
    m.add(tub, Vector3(0, 0.55f, 0.0f), kPaint);
    // Side pods over the rear wheels.
    m.addPair(shell(q, {0.16f, 0.12f, 0.45f}, 0.1f), Vector3(0.52f, 0.62f, -0.65f), kPaint);
    seat(m, q, d.seat, 0.5f);
    steeringWheel(m, q, d.steering);
    // Roll bar behind the seat and a nose bar.
    const float hx = 0.42f, top = 1.45f, bz = d.seat.z - 0.35f;
    m.add(tube(q, {-hx, 0.7f, bz}, {-hx * 0.8f, top, bz + 0.05f}, 0.05f), Vector3(0), kTrim, kDark);
    m.add(tube(q, {hx, 0.7f, bz}, {hx * 0.8f, top, bz + 0.05f}, 0.05f), Vector3(0), kTrim, kDark);
    m.add(tube(q, {-hx * 0.8f, top, bz + 0.05f}, {hx * 0.8f, top, bz + 0.05f}, 0.05f), Vector3(0), kTrim, kDark);
    m.add(tube(q, {-hx * 0.8f, top, bz + 0.05f}, {-0.3f, 0.75f, -1.0f}, 0.04f), Vector3(0), kTrim, kDark);
    m.add(tube(q, {hx * 0.8f, top, bz + 0.05f}, {0.3f, 0.75f, -1.0f}, 0.04f), Vector3(0), kTrim, kDark);
    // Nerf bars front and back stand in for bumpers.
    m.add(tube(q, {-0.5f, 0.42f, 1.25f}, {0.5f, 0.42f, 1.25f}, 0.05f), Vector3(0), kTrim, kDark);
    m.add(tube(q, {-0.55f, 0.45f, -1.2f}, {0.55f, 0.45f, -1.2f}, 0.05f), Vector3(0), kTrim, kDark);
    // Two round headlamps on the nose, tail lamps on the pods.
    m.addPair(lamp(q, 0.09f), Vector3(0.22f, 0.6f, 1.12f), kTrim, kHeadlight);
    m.addPair(tailLamp(q, 0.06f), Vector3(0.52f, 0.64f, -1.12f), kTrim, kTaillight);
    // Small mudguards over the big rear tyres.
    arch(m, q, d, d.rearAxleZ, d.rearRadius, 0.06f, false);
    exhausts(m, q, d, 0.45f);
    return m.finish("car_buggy");
}

std::shared_ptr<Mesh> jeep(const CarDesign& d, const Detail& q) {
    CarMesh m(3.6f, 1.7f);
    // A tall box with a flat bonnet.
    m.add(shell(q, {0.8f, 0.32f, 1.65f}, 0.12f, 3, 4), Vector3(0, 0.85f, 0.0f), kPaint);
    // The cabin: a roof on four pillars over open sides, a glass windscreen in front.
    const float roofY = 1.95f, cz = -0.45f;
    m.add(shell(q, {0.78f, 0.06f, 0.8f}, 0.05f), Vector3(0, roofY, cz), kPaint);
    for (float sx : {1.0f, -1.0f})
        for (float sz : {1.0f, -1.0f})
            m.add(shell(q, {0.06f, 0.4f, 0.06f}, 0.03f), Vector3(sx * 0.72f, roofY - 0.42f, cz + sz * 0.74f), kPaint);
    m.add(trimBox(q, {0.7f, 0.38f, 0.02f}, 0.02f), at(Vector3(0, roofY - 0.42f, cz + 0.76f), {-8, 0, 0}), kGlass, kGlassTint);
    // Doors below the open windows, painted.
    m.addPair(shell(q, {0.05f, 0.16f, 0.7f}, 0.04f), Vector3(0.76f, 1.26f, cz), kPaint);
    seat(m, q, d.seat, 0.55f);
    steeringWheel(m, q, d.steering);
    // Square flares over every wheel, a bull bar, a spare wheel on the back.
    arch(m, q, d, d.frontAxleZ, d.frontRadius, 0.08f, true);
    arch(m, q, d, d.rearAxleZ, d.rearRadius, 0.08f, true);
    m.add(trimBox(q, {0.85f, 0.1f, 0.1f}, 0.05f), Vector3(0, 0.55f, 1.7f), kTrim, kDark);
    m.add(trimBox(q, {0.85f, 0.1f, 0.1f}, 0.05f), Vector3(0, 0.55f, -1.7f), kTrim, kDark);
    m.add(tube(q, {-0.45f, 0.6f, 1.8f}, {-0.35f, 1.05f, 1.78f}, 0.045f), Vector3(0), kTrim, kChrome);
    m.add(tube(q, {0.45f, 0.6f, 1.8f}, {0.35f, 1.05f, 1.78f}, 0.045f), Vector3(0), kTrim, kChrome);
    m.add(tube(q, {-0.38f, 1.0f, 1.78f}, {0.38f, 1.0f, 1.78f}, 0.045f), Vector3(0), kTrim, kChrome);
    m.add(trimBox(q, {0.35f, 0.17f, 0.02f}, 0.02f), Vector3(0, 0.92f, 1.66f), kTrim, kDark);  // grille
    Part spare = lathe({{-0.14f, 0.0f}, {-0.14f, 0.32f}, {-0.1f, 0.38f}, {0.1f, 0.38f}, {0.14f, 0.32f}, {0.14f, 0.18f},
                        {0.14f, 0.0f}},
                       q.sides(20));
    m.add(spare, at(Vector3(0, 1.05f, -1.78f), {0, 90, 0}), kTrim, kTyre);
    m.addPair(lamp(q, 0.12f), Vector3(0.55f, 0.95f, 1.66f), kTrim, kHeadlight);
    m.addPair(trimBox(q, {0.07f, 0.1f, 0.02f}, 0.02f), Vector3(0.7f, 0.95f, -1.66f), kTrim, kTaillight);
    exhausts(m, q, d, 0.3f);
    return m.finish("car_jeep");
}

std::shared_ptr<Mesh> roadster(const CarDesign& d, const Detail& q) {
    CarMesh m(4.0f, 1.6f);
    // A long low wedge: the nose dips, the tail stays high and round.
    Part body = shell(q, {0.72f, 0.2f, 1.95f}, 0.18f, 4, 5);
    body = deform(std::move(body), [](Vector3 v) {
        const float nose = Mathf::Clamp01((v.z - 0.3f) / 1.65f);
        return Vector3(v.x * (1.0f - 0.12f * nose * nose), v.y - (v.y > -0.05f ? 0.12f * nose : 0.0f), v.z);
    });
    m.add(body, Vector3(0, 0.5f, 0), kPaint);
    // Round wings over the four wheels flow into the body.
    for (float z : {d.frontAxleZ, d.rearAxleZ})
        m.addPair(shell(q, {0.2f, 0.2f, 0.52f}, 0.19f, 4, 2), Vector3(0.68f, 0.52f, z), kPaint);
    // The cockpit opening is a dark tub; a raked windscreen in a painted frame.
    m.add(trimBox(q, {0.5f, 0.05f, 0.5f}, 0.05f), Vector3(0, 0.68f, d.seat.z + 0.05f), kTrim, kSeat);
    Part screen = taper(trimBox(q, {0.58f, 0.2f, 0.02f}, 0.02f), 0.85f, 1.0f, 0.18f);
    m.add(screen, Vector3(0, 0.9f, d.steering.z + 0.25f), kGlass, kGlassTint);
    m.add(tube(q, {-0.6f, 0.72f, d.steering.z + 0.27f}, {-0.5f, 1.1f, d.steering.z + 0.07f}, 0.03f), Vector3(0), kTrim,
          kChrome);
    m.add(tube(q, {0.6f, 0.72f, d.steering.z + 0.27f}, {0.5f, 1.1f, d.steering.z + 0.07f}, 0.03f), Vector3(0), kTrim,
          kChrome);
    m.add(tube(q, {-0.5f, 1.1f, d.steering.z + 0.07f}, {0.5f, 1.1f, d.steering.z + 0.07f}, 0.03f), Vector3(0), kTrim,
          kChrome);
    // Two humps behind the seat.
    m.addPair(shell(q, {0.16f, 0.1f, 0.3f}, 0.1f), Vector3(0.25f, 0.72f, d.seat.z - 0.5f), kPaint);
    seat(m, q, d.seat + Vector3(0, 0.12f, 0), 0.5f);
    steeringWheel(m, q, d.steering);
    // Thin chrome bumpers, oval headlamps on the wings, round tail lamps.
    m.add(trimBox(q, {0.7f, 0.05f, 0.06f}, 0.04f), Vector3(0, 0.3f, 1.97f), kTrim, kChrome);
    m.add(trimBox(q, {0.7f, 0.05f, 0.06f}, 0.04f), Vector3(0, 0.33f, -1.97f), kTrim, kChrome);
    m.addPair(deform(lamp(q, 0.11f), [](Vector3 v) { return Vector3(v.x * 1.3f, v.y * 0.8f, v.z); }),
              Vector3(0.52f, 0.55f, 1.83f), kTrim, kHeadlight);
    for (float x : {0.5f, 0.3f})
        m.addPair(tailLamp(q, 0.07f), Vector3(x, 0.58f, -1.94f), kTrim, kTaillight);
    m.addPair(trimBox(q, {0.05f, 0.03f, 0.02f}, 0.015f), Vector3(0.62f, 0.4f, 1.93f), kTrim, kIndicator);
    exhausts(m, q, d, 0.3f);
    return m.finish("car_car");
}

std::shared_ptr<Mesh> truck(const CarDesign& d, const Detail& q) {
    CarMesh m(4.2f, 2.0f);
    // A chassis high above the big wheels.
    m.add(shell(q, {0.85f, 0.28f, 1.95f}, 0.12f, 3, 4), Vector3(0, 1.2f, 0), kPaint);
    m.add(trimBox(q, {0.45f, 0.12f, 1.7f}, 0.08f), Vector3(0, 0.75f, 0), kTrim, kDark);  // frame rails
    // The cab, its roof a little narrower, glass all round.
    Part cab = taper(shell(q, {0.8f, 0.36f, 0.62f}, 0.1f, 3, 3), 0.92f, 0.85f, 0.1f);
    m.add(cab, Vector3(0, 1.82f, d.seat.z - 0.05f), kPaint);
    m.add(trimBox(q, {0.66f, 0.22f, 0.02f}, 0.02f), at(Vector3(0, 1.9f, d.seat.z + 0.55f), {-15, 0, 0}), kGlass, kGlassTint);
    m.addPair(trimBox(q, {0.02f, 0.2f, 0.4f}, 0.02f), Vector3(0.79f, 1.9f, d.seat.z - 0.05f), kGlass, kGlassTint);
    // The open bed: two side walls and a tailgate.
    m.addPair(shell(q, {0.07f, 0.2f, 0.85f}, 0.05f), Vector3(0.78f, 1.62f, -1.05f), kPaint);
    m.add(shell(q, {0.85f, 0.2f, 0.07f}, 0.05f), Vector3(0, 1.62f, -1.88f), kPaint);
    seat(m, q, d.seat, 0.55f);
    steeringWheel(m, q, d.steering);
    // Big dark flares, a chrome grille and bumpers, a light bar on the roof.
    arch(m, q, d, d.frontAxleZ, d.frontRadius, 0.12f, false);
    arch(m, q, d, d.rearAxleZ, d.rearRadius, 0.12f, false);
    m.add(trimBox(q, {0.9f, 0.12f, 0.12f}, 0.06f), Vector3(0, 0.95f, 2.0f), kTrim, kChrome);
    m.add(trimBox(q, {0.9f, 0.12f, 0.12f}, 0.06f), Vector3(0, 0.95f, -2.0f), kTrim, kChrome);
    m.add(trimBox(q, {0.45f, 0.16f, 0.03f}, 0.03f), Vector3(0, 1.25f, 1.95f), kTrim, kDark);
    m.addPair(lamp(q, 0.13f), Vector3(0.6f, 1.28f, 1.95f), kTrim, kHeadlight);
    m.addPair(trimBox(q, {0.1f, 0.08f, 0.02f}, 0.02f), Vector3(0.7f, 1.3f, -1.96f), kTrim, kTaillight);
    m.add(trimBox(q, {0.55f, 0.04f, 0.06f}, 0.03f), Vector3(0, 2.19f, d.seat.z + 0.2f), kTrim, kDark);
    for (float x : {-0.39f, -0.13f, 0.13f, 0.39f}) m.add(lamp(q, 0.06f), Vector3(x, 2.25f, d.seat.z + 0.22f), kTrim, kIndicator);
    exhausts(m, q, d, 0.5f);
    return m.finish("car_truck");
}

}  // namespace

std::shared_ptr<Mesh> carModelMesh(int model, CarDetail detail) {
    const auto& designs = content::carDesigns();
    if (model < 0 || model >= static_cast<int>(designs.size())) return nullptr;
    const Detail& q = detailOf(detail);
    switch (model) {
    case 0: return buggy(designs[0], q);
    case 1: return jeep(designs[1], q);
    case 2: return roadster(designs[2], q);
    default: return truck(designs[3], q);
    }
}

std::shared_ptr<Mesh> carWheelMesh(CarDetail detail) {
    // Radius 1 and width 1 on the X axle; the catalogue scales it to each model's tyres.
    const Detail& q = detailOf(detail);
    CarMesh m(2.0f, 2.0f);
    // One sub-mesh in vertex colours: a tyre closed round its inner side, the rim inside it and
    // the hub caps. The race's wheel has fewer steps across the tread and a plain disc of a rim.
    const bool race = detail == CarDetail::Race;
    const std::vector<Vector2> tyre =
        race ? std::vector<Vector2>{{-0.5f, 0.6f}, {-0.5f, 0.88f}, {-0.4f, 1.0f}, {0.4f, 1.0f}, {0.5f, 0.88f},
                                    {0.5f, 0.6f}, {-0.5f, 0.6f}}
             : std::vector<Vector2>{{-0.5f, 0.58f}, {-0.5f, 0.86f}, {-0.42f, 0.98f}, {0.0f, 1.0f}, {0.42f, 0.98f},
                                    {0.5f, 0.86f}, {0.5f, 0.58f}, {-0.5f, 0.58f}};
    const std::vector<Vector2> rim =
        race ? std::vector<Vector2>{{-0.44f, 0.0f}, {-0.44f, 0.62f}, {0.44f, 0.62f}, {0.44f, 0.0f}}
             : std::vector<Vector2>{{-0.42f, 0.0f}, {-0.42f, 0.5f}, {-0.46f, 0.6f}, {0.46f, 0.6f}, {0.42f, 0.5f}, {0.42f, 0.0f}};
    const Part hub = race ? deform(lathe({{-0.04f, 0.0f}, {-0.04f, 0.22f}, {0.03f, 0.0f}}, q.sides(16)), xToZ) : lamp(q, 0.22f);
    m.add(lathe(tyre, q.sides(24)), Vector3(0), kPaint, kTyre);
    m.add(lathe(rim, q.sides(24)), Vector3(0), kPaint, kRim);
    m.add(deform(hub, [](Vector3 v) { return Vector3(v.z + 0.44f, v.y, -v.x); }), Vector3(0), kPaint, kDark);
    m.add(deform(hub, [](Vector3 v) { return Vector3(-v.z - 0.44f, v.y, v.x); }), Vector3(0), kPaint, kDark);
    return m.finish("car_wheel", 1);
}

}  // namespace cc::makeassets
