// Simple meshes in the text mesh format: basic shapes, a coin, an island, a coloured ring
// track, a palm and a toy car (sub-meshes: body paint and dark parts).
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "content/CarDesigns.h"
#include "tools/makeassets/BabyFigure.h"
#include "tools/makeassets/CarFlame.h"
#include "tools/makeassets/CarMeshes.h"
#include "tools/makeassets/Generate.h"

namespace cc::makeassets {

namespace {

// Appends `part` moved by `m` to sub-mesh `sub` of `into`, with vertex colour `c`.
void append(Mesh& into, std::vector<std::vector<uint32_t>>& subs, const Mesh& part, const Matrix4& m, int sub,
            const Color& c = Color::white()) {
    // Taken before any vertex is pushed, so the part's own indices, which start at 0, can be
    // shifted past what the mesh already holds.
    auto base = static_cast<uint32_t>(into.vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling, as with the palm
    // trunk, which narrows in x and z only. It needs an invertible matrix, so no scale may be
    // zero.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(Mat::transformPoint(m, part.vertices[i]));
        into.normals.push_back(Vec::normalized(nm * part.normals[i]));
        into.uv.push_back(part.uv[i]);
        into.colors.push_back(c);
    }
    if (subs.size() <= static_cast<size_t>(sub)) subs.resize(static_cast<size_t>(sub) + 1);
    // Only sub-mesh 0 of the part is read; triangles in its other sub-meshes would be dropped.
    for (uint32_t i : part.triangles(0)) subs[static_cast<size_t>(sub)].push_back(base + i);
}

// Turns the index lists gathered by append into sub-meshes. The count is set before the lists are
// filled, and tangents come last because they depend on the triangles.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> mesh, const std::vector<std::vector<uint32_t>>& subs) {
    mesh->setSubMeshCount(static_cast<int>(subs.size()));
    for (size_t s = 0; s < subs.size(); ++s) mesh->setTriangles(subs[s], static_cast<int>(s));
    mesh->recalculateTangents();
    return mesh;
}

// Builds a square grid of side 2 * radius and shapes it by height alone. 64 cells need 65 x 65 =
// 4225 vertices, one more per side than cells.
std::shared_ptr<Mesh> island(float radius, int cells) {
    auto m = std::make_shared<Mesh>();
    const int n = cells + 1;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(cells), v = static_cast<float>(z) / static_cast<float>(cells);
            float px = (u - 0.5f) * 2 * radius, pz = (v - 0.5f) * 2 * radius;
            // Distance from the centre as a share of the radius: 1 at the middle of an edge, about
            // 1.41 in the corners, which therefore lie under the sea.
            float r = std::hypot(px, pz) / radius;
            // A flat plateau at height 0 (where the track runs) that slopes into the sea, with
            // gentle hills in the middle.
            float h = (1.0f - Mathf::SmoothStep(0.0f, 1.0f, (r - 0.6f) / 0.35f)) * 1.5f - 1.5f;
            // Hills fade out between r = 0.1 and 0.32. At radius 60 that ends at 19.2, inside the
            // track's inner edge at 28 - 4 = 24, so no hill pokes through the road.
            h += Mathf::PerlinNoise(u * 6, v * 6) * 2.5f * (1.0f - Mathf::SmoothStep(0.0f, 1.0f, (r - 0.1f) / 0.22f));
            m->vertices.emplace_back(px, h, pz);
            m->uv.emplace_back(u, v);
        }
    std::vector<uint32_t> idx;
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            auto i = static_cast<uint32_t>(z * n + x), up = i + static_cast<uint32_t>(n);
            // Both triangles wind so that the cross product of their edges points up;
            // recalculateNormals works from this order, so flipping it would turn the ground over.
            idx.insert(idx.end(), {i, up, i + 1, i + 1, up, up + 1});
        }
    m->setTriangles(idx);
    m->recalculateNormals();
    m->recalculateTangents();
    m->setName("island");
    return m;
}

// A flat ring road: red = asphalt, green = border lines, blue = kerb blocks (for the track shader).
std::shared_ptr<Mesh> track(float radius, float width, int segments) {
    auto m = std::make_shared<Mesh>();
    // Offsets across the road as shares of its width: six edges bound five bands. With radius 28
    // and width 8 the road spans 24 to 32 and the asphalt 25.12 to 30.88.
    const float bands[] = {-0.5f, -0.42f, -0.36f, 0.36f, 0.42f, 0.5f};
    const int nb = 6;
    // One extra ring repeats the first position with t = 1, so the texture coordinate runs on to
    // the end instead of jumping back to 0 in the last segment.
    for (int s = 0; s <= segments; ++s) {
        float t = static_cast<float>(s) / static_cast<float>(segments);
        float a = t * 2 * Mathf::PI;
        for (int b = 0; b < nb; ++b) {
            float r = radius + bands[b] * width;
            m->vertices.emplace_back(std::cos(a) * r, 0.0f, std::sin(a) * r);
            m->normals.emplace_back(0, 1, 0);
            m->uv.emplace_back(bands[b] + 0.5f, t * radius);
        }
    }
    // Each band quad gets its own corners so its colour stays flat; kerbs alternate blue and green.
    std::vector<uint32_t> out;
    std::vector<Vector3> verts;
    std::vector<Vector2> uvs;
    std::vector<Color> cols;
    for (int s = 0; s < segments; ++s)
        for (int b = 0; b + 1 < nb; ++b) {
            // The outermost bands change colour every two segments: 0 and 1 are green, 2 and 3
            // blue. A segment count divisible by 4, such as 96, lets the pattern close without a
            // break.
            Color c = b == 2 ? Color(1, 0, 0, 1) : b == 1 || b == 3 ? Color(0, 1, 0, 1) : ((s / 2) % 2 ? Color(0, 0, 1, 1) : Color(0, 1, 0, 1));
            // i0 and i1 are the band's two edges on this ring, i2 and i3 the same edges on the
            // next one.
            uint32_t i0 = static_cast<uint32_t>(s * nb + b), i1 = i0 + 1, i2 = i0 + static_cast<uint32_t>(nb), i3 = i2 + 1;
            auto base = static_cast<uint32_t>(verts.size());
            for (uint32_t k : {i0, i1, i2, i3}) {
                verts.push_back(m->vertices[k]);
                uvs.push_back(m->uv[k]);
                cols.push_back(c);
            }
            out.insert(out.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        }
    // The shared-vertex mesh only supplied positions and texture coordinates; the result has four
    // vertices per quad, 96 * 5 * 4 = 1920 for the usual track.
    auto flat = std::make_shared<Mesh>();
    flat->vertices = verts;
    flat->uv = uvs;
    flat->colors = cols;
    flat->normals.assign(verts.size(), Vector3(0, 1, 0));
    flat->setTriangles(out);
    flat->recalculateTangents();
    flat->setName("track");
    return flat;
}

std::shared_ptr<Mesh> palm() {
    auto m = std::make_shared<Mesh>();
    std::vector<std::vector<uint32_t>> subs(2);
    auto trunk = MeshShapes::cylinder(0.25f, 1.0f, 10);
    for (int i = 0; i < 6; ++i) {
        // Centres are 0.95 apart while a piece is 1 high, so the leaning pieces overlap instead of
        // showing gaps.
        float y = 0.5f + static_cast<float>(i) * 0.95f;
        Matrix4 t = Mat::TRS(Vector3(std::sin(static_cast<float>(i) * 0.3f) * 0.3f, y, 0), Quat::Euler(0, 0, static_cast<float>(i) * 3.0f),
                             Vector3(1.0f - static_cast<float>(i) * 0.07f, 1.0f, 1.0f - static_cast<float>(i) * 0.07f));
        append(*m, subs, *trunk, t, 0, Color(0.55f, 0.4f, 0.25f, 1));
    }
    auto leaf = MeshShapes::cube(Vector3(0.7f, 0.06f, 2.6f));
    for (int i = 0; i < 7; ++i) {
        Quaternion r = Quat::Euler(25.0f, static_cast<float>(i) * 360.0f / 7.0f, 0);
        // The offset is turned with the leaf, pushing it outwards along its own length. At 1.2,
        // just under half of 2.6, the inner ends still meet at the crown.
        Matrix4 t = Mat::TRS(Vector3(0.5f, 5.8f, 0) + r * Vector3(0, 0, 1.2f), r, Vector3(1.0f));
        append(*m, subs, *leaf, t, 1, Color(0.2f, 0.6f, 0.2f, 1));
    }
    m->setName("palm");
    return finish(m, subs);
}

std::shared_ptr<Mesh> car() {
    auto m = std::make_shared<Mesh>();
    std::vector<std::vector<uint32_t>> subs(2);
    // Paint parts keep append's default white vertex colour.
    append(*m, subs, *MeshShapes::cube(Vector3(1.6f, 0.5f, 3.0f)), Mat::TRS(Vector3(0, 0.6f, 0), Quat::identity(), Vector3(1)), 0);
    append(*m, subs, *MeshShapes::cube(Vector3(1.3f, 0.5f, 1.4f)), Mat::TRS(Vector3(0, 1.1f, -0.3f), Quat::identity(), Vector3(1)), 0);
    auto wheel = MeshShapes::cylinder(0.38f, 0.3f, 16);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the side and the next bit the end: 0 is (-0.85, -1), 3 is (0.85,
        // 1). The height equals the wheel radius, so the wheels touch y = 0.
        Vector3 p((i % 2 ? 0.85f : -0.85f), 0.38f, (i / 2 ? 1.0f : -1.0f));
        // The quarter turn about Z lays the cylinder's upright axis along the X axle.
        append(*m, subs, *wheel, Mat::TRS(p, Quat::Euler(0, 0, 90), Vector3(1)), 1, Color(0.1f, 0.1f, 0.1f, 1));
    }
    m->setName("car");
    return finish(m, subs);
}

std::shared_ptr<Mesh> coin() {
    auto m = std::make_shared<Mesh>();
    std::vector<std::vector<uint32_t>> subs(1);
    // Turned about X so the coin stands on its rim with its faces along Z.
    append(*m, subs, *MeshShapes::cylinder(0.5f, 0.1f, 24), Mat::TRS(Vector3(0), Quat::Euler(90, 0, 0), Vector3(1)), 0);
    m->setName("coin");
    return finish(m, subs);
}

}  // namespace

void writeMeshes(const std::string& outDir, Report& report) {
    auto write = [&](const std::string& name, const std::shared_ptr<Mesh>& mesh) {
        std::filesystem::path p = std::filesystem::path(outDir) / (name + ".mesh");
        std::error_code ec;
        // The error code is not checked here: if the folder is missing, the stream fails to open
        // and the path lands in report.failed.
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream f(p, std::ios::trunc);
        f << mesh->serialize();
        if (f) ++report.meshes;
        else report.failed.push_back(p.string());
    };
    write("meshes/cube", MeshShapes::cube());
    write("meshes/sphere", MeshShapes::sphere());
    write("meshes/cylinder", MeshShapes::cylinder());
    write("meshes/plane", MeshShapes::plane(10.0f, 4));
    write("meshes/quad", MeshShapes::quad());
    write("meshes/coin", coin());
    write("meshes/island", island(60.0f, 64));
    write("meshes/track", track(28.0f, 8.0f, 96));
    write("meshes/palm", palm());
    write("meshes/car", car());
    const std::string race = content::kRaceDetail;
    for (size_t i = 0; i < content::carDesigns().size(); ++i) {
        const std::string name = "meshes/car_" + std::string(content::carDesigns()[i].name);
        // write dereferences its mesh, so each catalogue entry needs a model that carModelMesh can
        // build.
        write(name, carModelMesh(static_cast<int>(i), CarDetail::Garage));
        write(name + race, carModelMesh(static_cast<int>(i), CarDetail::Race));
    }
    write("meshes/car_wheel", carWheelMesh(CarDetail::Garage));
    write("meshes/car_wheel" + race, carWheelMesh(CarDetail::Race));
    write("meshes/car_flame", carFlameMesh());
    // The rig is the same at both levels of detail.
    std::filesystem::path rig = std::filesystem::path(outDir) / "meshes/baby.rig";
    // Opened without creating a folder, so this must follow the writes above, which make "meshes".
    // The rig adds nothing to the mesh count.
    std::ofstream f(rig, std::ios::trunc);
    f << babyFigure().rig.serialize();
    if (!f) report.failed.push_back(rig.string());
    for (CarDetail detail : {CarDetail::Garage, CarDetail::Race}) {
        const BabyFigure baby = babyFigure(detail);
        // Garage meshes keep the plain name; only race ones carry the suffix.
        const std::string suffix = detail == CarDetail::Race ? race : "";
        write("meshes/baby_body" + suffix, baby.body);
        write("meshes/baby_suit" + suffix, baby.suit);
        write("meshes/baby_helmet" + suffix, baby.helmet);
    }
}

}  // namespace cc::makeassets
