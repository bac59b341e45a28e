#include "tools/makeassets/BabyFigure.h"

// Inner design: every part is an ellipsoid, a tube or a cap appended to one of the three meshes
// with a weight function that names the bones moving each vertex. Parts are placed in figure
// space from the rig's own bone positions, so the bind poses fit by construction.

#include <cmath>
#include <functional>

namespace cc::makeassets {

namespace {

using WeightFn = std::function<BoneWeight(const Vector3&)>;

struct Builder {
    explicit Builder(float share) : share(share) {}
    float share;  // of the garage's rows and columns round every part
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;

    int rows(int garage) const { return std::max(2, static_cast<int>(std::lround(static_cast<float>(garage) * share))); }
    int cols(int garage) const { return std::max(6, static_cast<int>(std::lround(static_cast<float>(garage) * share))); }

    uint32_t vertex(const Vector3& p, const Vector3& n, const Vector2& uv, const Color& c, const BoneWeight& w) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(Vec::normalized(n));
        mesh->uv.push_back(uv);
        mesh->colors.push_back(c);
        mesh->boneWeights.push_back(w);
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    }
    // A grid of rows x cols vertices closed around its columns; `at(i, j)` gives position and normal.
    void grid(int rows, int cols, const std::function<std::pair<Vector3, Vector3>(float, float)>& at, const Color& c,
              const WeightFn& weight) {
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= cols; ++j) {
                const float u = static_cast<float>(j) / static_cast<float>(cols), v = static_cast<float>(i) / static_cast<float>(rows);
                auto [p, n] = at(v, u);
                vertex(p, n, {u, v}, c, weight(p));
            }
        const uint32_t stride = static_cast<uint32_t>(cols + 1);
        // A row that closes in a pole (the top and bottom of an ellipsoid) leaves one face of each
        // quad with no area: it is left out.
        auto point = [&](uint32_t a, uint32_t b) { return glm::distance(mesh->vertices[a], mesh->vertices[b]) < 1e-6f; };
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const uint32_t a = base + static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
                // Clockwise seen from outside, as the renderer's front faces are.
                if (!point(a, a + 1)) tris.insert(tris.end(), {a, a + stride, a + 1});
                if (!point(a + stride, a + stride + 1)) tris.insert(tris.end(), {a + 1, a + stride, a + stride + 1});
            }
    }
    // Ellipsoid from the top (v = 0) to latitude `toLat` (1 = the bottom).
    void ellipsoid(const Vector3& centre, const Vector3& radii, const Color& c, const WeightFn& w, float toLat = 1.0f,
                   int garageRows = 12, int garageCols = 16, const Quaternion& turn = Quaternion(1, 0, 0, 0)) {
        grid(rows(garageRows), cols(garageCols), [&](float v, float u) {
            const float th = v * toLat * Mathf::PI, ph = u * 2.0f * Mathf::PI;
            const Vector3 s(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph));
            return std::pair{centre + turn * (s * radii), turn * (s / radii)};
        }, c, w);
    }
    // A round tube from a to b, radius ra at a and rb at b.
    void tube(const Vector3& a, const Vector3& b, float ra, float rb, const Color& c, const WeightFn& w) {
        const Vector3 axis = Vec::normalized(b - a);
        const Vector3 side = Vec::normalized(glm::cross(axis, std::abs(axis.y) > 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0)));
        const Vector3 other = glm::cross(axis, side);
        grid(rows(6), cols(12), [&](float v, float u) {
            const float ph = u * 2.0f * Mathf::PI;
            const Vector3 n = side * std::cos(ph) + other * std::sin(ph);
            return std::pair{a + (b - a) * v + n * (ra + (rb - ra) * v), n};
        }, c, w);
    }
    std::shared_ptr<Mesh> finish(const char* name) {
        mesh->setName(name);
        mesh->setTriangles(tris);
        mesh->recalculateTangents();
        return mesh;
    }
};

BoneWeight one(int bone) {
    BoneWeight w;
    w.boneIndex = {bone, 0, 0, 0};
    w.weight = {1, 0, 0, 0};
    return w;
}
BoneWeight mix(int a, int b, float tb) {
    tb = Mathf::Clamp01(tb);
    BoneWeight w;
    w.boneIndex = {a, b, 0, 0};
    w.weight = {1.0f - tb, tb, 0, 0};
    return w;
}

// Weight along a limb from joint a (bone ia) to joint b (bone ib): the far quarter leans half
// onto the next bone, so the elbow or knee bends softly.
WeightFn limb(const Vector3& a, const Vector3& b, int ia, int ib) {
    return [=](const Vector3& p) {
        const float t = glm::dot(p - a, b - a) / glm::dot(b - a, b - a);
        return mix(ia, ib, Mathf::SmoothStep(0.0f, 1.0f, (t - 0.7f) / 0.3f) * 0.5f);
    };
}

const Color kSkin(1.0f, 0.82f, 0.68f);
const Color kCheek(1.0f, 0.62f, 0.6f);
const Color kWhite(0.98f, 0.98f, 0.98f);
const Color kPupil(0.12f, 0.22f, 0.42f);
const Color kShoe(0.95f, 0.3f, 0.25f);
const Color kMouth(0.75f, 0.25f, 0.3f);

}  // namespace

BabyFigure babyFigure(content::CarDetail detail) {
    // The race keeps about half the rows and columns of the garage's close view.
    const float share = detail == content::CarDetail::Race ? 0.5f : 1.0f;
    BabyFigure f;
    Rig& r = f.rig;
    const int hips = r.add("Hips", -1, {0, 0, 0});
    const int spine = r.add("Spine", hips, {0, 0.1f, 0});
    const int chest = r.add("Chest", spine, {0, 0.12f, 0});
    const int neck = r.add("Neck", chest, {0, 0.1f, 0});
    const int head = r.add("Head", neck, {0, 0.05f, 0});
    // The eyes stand a little out of the round face.
    const int eyeL = r.add("LeftEye", head, {-0.085f, 0.25f, 0.215f});
    const int eyeR = r.add("RightEye", head, {0.085f, 0.25f, 0.215f});
    int upperArm[2], lowerArm[2], hand[2], upperLeg[2], lowerLeg[2], foot[2];
    for (int s = 0; s < 2; ++s) {
        const float x = s == 0 ? -1.0f : 1.0f;
        const std::string side = s == 0 ? "Left" : "Right";
        upperArm[s] = r.add(side + "UpperArm", chest, {0.15f * x, 0.07f, 0});
        lowerArm[s] = r.add(side + "LowerArm", upperArm[s], {0.01f * x, -0.2f, -0.015f});
        hand[s] = r.add(side + "Hand", lowerArm[s], {0, -0.19f, 0.015f});
        upperLeg[s] = r.add(side + "UpperLeg", hips, {0.09f * x, -0.03f, 0});
        lowerLeg[s] = r.add(side + "LowerLeg", upperLeg[s], {0, -0.21f, 0.015f});
        foot[s] = r.add(side + "Foot", lowerLeg[s], {0, -0.21f, -0.015f});
    }
    const auto world = r.figureMatrices();
    auto at = [&](int bone) { return Vector3(world[static_cast<size_t>(bone)][3]); };
    const Vector3 headCentre = at(head) + Vector3(0, 0.2f, 0.02f);
    const Vector3 headRadii(0.26f, 0.24f, 0.24f);

    // Body: head, face, hands and shoes.
    Builder body(share);
    body.ellipsoid(headCentre, headRadii, kSkin, [&](const Vector3&) { return one(head); }, 1.0f, 16, 24);
    for (int s = 0; s < 2; ++s) {
        const float x = s == 0 ? -1.0f : 1.0f;
        body.ellipsoid(headCentre + Vector3(0.255f * x, 0.0f, 0.0f), {0.04f, 0.06f, 0.05f}, kSkin,
                       [&](const Vector3&) { return one(head); }, 1.0f, 6, 8);  // ears
        body.ellipsoid(headCentre + Vector3(0.14f * x, -0.07f, 0.17f), {0.06f, 0.04f, 0.04f}, kCheek,
                       [&](const Vector3&) { return one(head); }, 1.0f, 6, 8);
        const int eye = s == 0 ? eyeL : eyeR;
        const Vector3 eyeAt = at(eye);
        body.ellipsoid(eyeAt, Vector3(0.06f), kWhite, [&](const Vector3&) { return one(head); }, 1.0f, 10, 14);
        // The pupil turns with its eye bone, so a look-at moves the gaze.
        body.ellipsoid(eyeAt + Vector3(0, 0.0f, 0.05f), {0.033f, 0.038f, 0.012f}, kPupil,
                       [&](const Vector3&) { return one(eye); }, 1.0f, 6, 10);
        body.ellipsoid(eyeAt + Vector3(0.008f, 0.014f, 0.058f), Vector3(0.007f), kWhite,
                       [&](const Vector3&) { return one(eye); }, 1.0f, 4, 6);  // a twinkle
        // The upper lid: a cap over the eye that reaches down over it when the blend shape closes it.
        const uint32_t lidStart = static_cast<uint32_t>(body.mesh->vertices.size());
        const float lidR = 0.068f, openLat = 0.22f, closedLat = 0.8f;
        const Quaternion tilt = Quat::Euler(-25, 0, 0);  // the open lid sits back, above the eye
        body.ellipsoid(eyeAt, Vector3(lidR), kSkin, [&](const Vector3&) { return one(head); }, openLat, 6, 14, tilt);
        BlendShape blink;
        blink.name = s == 0 ? "blink_L" : "blink_R";
        const int lidRows = body.rows(6), lidCols = body.cols(14);
        for (int i = 0; i <= lidRows; ++i)
            for (int j = 0; j <= lidCols; ++j) {
                const uint32_t k = lidStart + static_cast<uint32_t>(i * (lidCols + 1) + j);
                const float th = static_cast<float>(i) / static_cast<float>(lidRows) * closedLat * Mathf::PI;
                const float ph = static_cast<float>(j) / static_cast<float>(lidCols) * 2.0f * Mathf::PI;
                const Vector3 sphere(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph));
                const Vector3 closed = eyeAt + tilt * (sphere * (lidR * 1.08f));
                blink.indices.push_back(k);
                blink.deltaPositions.push_back(closed - body.mesh->vertices[k]);
                blink.deltaNormals.push_back(tilt * sphere - body.mesh->normals[k]);
            }
        body.mesh->blendShapes.push_back(blink);
        // Hands and shoes.
        body.ellipsoid(at(hand[s]) + Vector3(0, -0.03f, 0.01f), {0.05f, 0.06f, 0.05f}, kSkin,
                       [&](const Vector3&) { return one(hand[s]); }, 1.0f, 8, 10);
        body.ellipsoid(at(foot[s]) + Vector3(0, -0.03f, 0.05f), {0.065f, 0.05f, 0.1f}, kShoe,
                       [&](const Vector3&) { return one(foot[s]); }, 1.0f, 8, 12);
    }
    body.ellipsoid(headCentre + Vector3(0, 0.02f, 0.235f), {0.03f, 0.025f, 0.025f}, kSkin,
                   [&](const Vector3&) { return one(head); }, 1.0f, 6, 8);  // the nose
    body.ellipsoid(headCentre + Vector3(0, -0.1f, 0.205f), {0.05f, 0.018f, 0.03f}, kMouth,
                   [&](const Vector3&) { return one(head); }, 1.0f, 4, 10);  // a small smile
    f.body = body.finish("baby_body");
    f.body->bindposes = r.bindposes();

    // Suit: the round tummy and the sleeves and legs, textured by the suit picture.
    Builder suit(share);
    suit.ellipsoid({0, 0.15f, 0}, {0.17f, 0.21f, 0.15f}, Color::white(), [&](const Vector3& p) {
        if (p.y < 0.1f) return mix(hips, spine, Mathf::Clamp01(p.y / 0.1f) * 0.5f);
        return mix(spine, chest, Mathf::Clamp01((p.y - 0.1f) / 0.12f));
    }, 1.0f, 12, 18);
    suit.ellipsoid(at(neck), {0.08f, 0.06f, 0.07f}, Color::white(), [&](const Vector3&) { return one(neck); }, 1.0f, 6, 10);
    for (int s = 0; s < 2; ++s) {
        suit.tube(at(upperArm[s]), at(lowerArm[s]), 0.055f, 0.045f, Color::white(), limb(at(upperArm[s]), at(lowerArm[s]), upperArm[s], lowerArm[s]));
        suit.tube(at(lowerArm[s]), at(hand[s]), 0.045f, 0.04f, Color::white(), [&, s](const Vector3& p) {
            const float t = glm::dot(p - at(lowerArm[s]), at(hand[s]) - at(lowerArm[s])) / 0.036f;
            return mix(lowerArm[s], upperArm[s], (1.0f - Mathf::SmoothStep(0.0f, 1.0f, t / 0.3f)) * 0.5f);
        });
        suit.ellipsoid(at(upperArm[s]), Vector3(0.06f), Color::white(), [&, s](const Vector3&) { return one(upperArm[s]); }, 1.0f, 6, 10);
        suit.ellipsoid(at(lowerArm[s]), Vector3(0.047f), Color::white(), [&, s](const Vector3&) { return one(lowerArm[s]); }, 1.0f, 6, 10);
        suit.tube(at(upperLeg[s]), at(lowerLeg[s]), 0.075f, 0.055f, Color::white(), limb(at(upperLeg[s]), at(lowerLeg[s]), upperLeg[s], lowerLeg[s]));
        suit.tube(at(lowerLeg[s]), at(foot[s]), 0.055f, 0.05f, Color::white(), [&, s](const Vector3& p) {
            const float t = glm::dot(p - at(lowerLeg[s]), at(foot[s]) - at(lowerLeg[s])) / 0.0443f;
            return mix(lowerLeg[s], upperLeg[s], (1.0f - Mathf::SmoothStep(0.0f, 1.0f, t / 0.3f)) * 0.5f);
        });
        suit.ellipsoid(at(lowerLeg[s]), Vector3(0.057f), Color::white(), [&, s](const Vector3&) { return one(lowerLeg[s]); }, 1.0f, 6, 10);
    }
    f.suit = suit.finish("baby_suit");
    f.suit->bindposes = r.bindposes();

    // Helmet: a dome over the top of the head with a rim, textured by the helmet picture.
    Builder helmet(share);
    helmet.ellipsoid(headCentre + Vector3(0, 0.015f, -0.01f), headRadii * 1.09f, Color::white(),
                     [&](const Vector3&) { return one(head); }, 0.46f, 10, 24, Quat::Euler(-12, 0, 0));
    f.helmet = helmet.finish("baby_helmet");
    f.helmet->bindposes = r.bindposes();
    return f;
}

}  // namespace cc::makeassets
