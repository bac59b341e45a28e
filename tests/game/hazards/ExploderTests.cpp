// The mesh exploder: what a player sees of a prop that breaks (pieces that fly apart, fade and
// are gone), its triangle limit, its shared preparations and the meshes that could break it.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/GlobalVariables.h"
#include "game/hazards/Fade.h"
#include "game/hazards/VMBasicMeshExploder.h"
#include "game/hazards/VMBasicMeshExplosion.h"
#include "game/hazards/VMExplode.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Shader.h"

using namespace cc;
using namespace cc::game;

namespace {

// `count` separate triangles in a row, each facing +z, with normals.
std::shared_ptr<Mesh> triangles(int count) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> idx;
    for (int i = 0; i < count; ++i) {
        // A hundred triangles make a row, so number 250 starts at x = 5.0, y = 0.2.
        const float x = static_cast<float>(i % 100) * 0.1f, y = static_cast<float>(i / 100) * 0.1f;
        for (Vector3 v : {Vector3(x, y, 1), Vector3(x + 0.1f, y, 1), Vector3(x, y + 0.1f, 1)}) {
            // The index is taken before the vertex is added, and no vertex is shared: `count`
            // triangles have 3 * `count` vertices.
            idx.push_back(static_cast<uint32_t>(m->vertices.size()));
            m->vertices.push_back(v);
            m->normals.push_back(Vector3(0, 0, 1));
        }
    }
    m->setTriangles(idx);
    m->recalculateBounds();
    return m;
}

std::shared_ptr<Material> colouredMaterial(const std::string& shader = "Diffuse") {
    auto m = std::make_shared<Material>(shader);
    // The colour starts with an alpha of 1, so the alpha seen during a fade is directly the share
    // that is left.
    m->setColor("_Color", Color(1, 0.5f, 0.2f, 1));
    return m;
}

// These plain pointers do not tell when the prop is gone; a test that expects it to vanish keeps a
// Ref as well.
struct Breakable {
    SceneObject* obj;
    VMBasicMeshExploder* exploder;
};

// The prop stands away from the origin and is turned by 90 degrees, so mixing up local and world
// space would show in the corners. The exploder makes its preparation in the first step, so set
// its switches before that step and call Explode after it. Without a material the prop gets no
// renderer.
Breakable breakable(std::shared_ptr<Mesh> mesh, ExplosionType type, std::shared_ptr<Material> material,
                    const std::string& name = "Crate") {
    SceneObject* o = SceneObject::create(name);
    o->transform().setPosition(Vector3(3, 1, -2));
    o->transform().setRotation(Quat::Euler(0, 90, 0));
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    if (material) o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
    auto* e = o->addComponent<VMBasicMeshExploder>();
    e->type = type;
    return {o, e};
}

// Pieces are found by the name the explosion gives them, built from the prop's name. They can be
// removed in any step, so ask again after stepping instead of keeping the list.
std::vector<SceneObject*> pieces(const std::string& name = "Crate") {
    std::vector<SceneObject*> out;
    for (SceneObject* o : SceneObject::allObjects(false))
        if (o->isAlive() && o->name() == name + " (Mesh Explosion)") out.push_back(o);
    return out;
}

// An empty list passes, so a test that needs corners has to check their number as well.
bool finite(const std::vector<Vector3>& vs) {
    for (const Vector3& v : vs)
        if (!Vec::isFinite(v)) return false;
    return true;
}

// World-space corners of every front triangle the player sees in the pieces.
std::vector<Vector3> frontCorners(const std::vector<SceneObject*>& ps) {
    // A piece's mesh holds six vertices for each triangle, the first three being its front. The
    // cube's 12 triangles thus give 36 corners, whether they lie in one mesh of 72 vertices or in
    // 12 meshes of six. The corners come out piece by piece and then triangle by triangle, an
    // order the comparisons by index rely on.
    std::vector<Vector3> out;
    for (SceneObject* p : ps) {
        const Mesh& m = *p->getComponent<MeshFilter>()->mesh();
        for (size_t t = 0; 6 * t + 5 < m.vertices.size(); ++t)
            for (size_t j = 0; j < 3; ++j)
                out.push_back(p->transform().localToWorldMatrix() * Vector4(m.vertices[6 * t + j], 1.0f));
    }
    return out;
}

// This is the mean distance of the corners from the centre; with no corners it gives 0 instead of
// dividing by zero.
float spread(const std::vector<Vector3>& corners, const Vector3& centre) {
    float sum = 0;
    for (const Vector3& c : corners) sum += Vec::distance(c, centre);
    return corners.empty() ? 0 : sum / static_cast<float>(corners.size());
}

}  // namespace

// Every explosion ends with nothing left of it, whatever the fade settings and materials, and
// the triangles fly apart while it lasts.
TEST(MeshExploder, PiecesFlyApartAndAreAlwaysRemoved) {
    struct Case {
        const char* what;
        ExplosionType type;
        float fadeTime;
        bool colour;  // the material has "_Color"
        size_t pieces;
    };
    // The visual kind moves all triangles inside one object, while the physics kind makes an
    // object for each triangle: two on each of the cube's six faces, 12 in all.
    const Case cases[] = {
        {"visual, fading", ExplosionType::Visual, 2.0f, true, 1},
        {"visual, no fade time", ExplosionType::Visual, 0.0f, true, 1},
        {"visual, no colour to fade", ExplosionType::Visual, 2.0f, false, 1},
        {"physics, fading", ExplosionType::Physics, 2.0f, true, 12},
        {"physics, no fade time", ExplosionType::Physics, 0.0f, true, 12},
        {"physics, no colour to fade", ExplosionType::Physics, 2.0f, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        LogCapture log;
        auto material = c.colour ? colouredMaterial() : std::make_shared<Material>("Diffuse");
        Breakable b = breakable(MeshShapes::cube(Vector3(1.0f)), c.type, material);
        b.exploder->fadeTime = c.fadeTime;
        h.step();
        const std::vector<Vector3> before = frontCorners({});
        SceneObject* returned = b.exploder->Explode();
        // Only the visual kind has a single object to hand back; the physics kind returns null
        // even though it worked.
        EXPECT_EQ(returned != nullptr, c.type == ExplosionType::Visual);
        ASSERT_EQ(pieces().size(), c.pieces);
        const float start = spread(frontCorners(pieces()), Vector3(3, 1, -2));
        // The pieces wait 0.5 s before they fade or go, so at 0.4 s they are all still there, even
        // with no fade time.
        h.stepSeconds(0.4f);
        const std::vector<Vector3> flying = frontCorners(pieces());
        ASSERT_EQ(flying.size(), 36u) << "every triangle of the cube is in the pieces";
        EXPECT_TRUE(finite(flying));
        EXPECT_GT(spread(flying, Vector3(3, 1, -2)), start + 0.3f) << "the triangles fly apart";
        // The whole life is the 0.5 s wait plus the fade, with 0.2 s to spare, less the 0.4 s
        // already run. A fade of 2 s leaves 2.3 s to step, no fade 0.3 s.
        h.stepSeconds(0.5f + c.fadeTime + 0.2f - 0.4f);
        // The warning belongs only to a fade that was asked for and cannot be done. The pieces
        // must go in that case too, or they would stay in the scene for good.
        EXPECT_EQ(log.contains("cannot be faded"), !c.colour && c.fadeTime > 0);
        EXPECT_EQ(pieces().size(), 0u) << "nothing of the explosion is left";
    }
}

TEST(MeshExploder, VisualFadeTurnsTheShaderTransparentAndLowersTheAlpha) {
    Harness h;
    Breakable b = breakable(MeshShapes::cube(Vector3(1.0f)), ExplosionType::Visual, colouredMaterial("Mobile/Diffuse"));
    h.step();
    SceneObject* piece = b.exploder->Explode();
    ASSERT_TRUE(piece);
    auto* look = piece->getComponent<MeshRenderer>();
    h.stepSeconds(0.3f);
    EXPECT_FLOAT_EQ(look->sharedMaterial()->color().a, 1.0f) << "still waiting";
    EXPECT_FALSE(look->sharedMaterial()->effectiveShader().isTransparent());
    // The first 0.2 s completes the wait. The fade has then run 1.05 s of its 2 s, which leaves an
    // alpha of about 0.475, within the tolerance around 0.5.
    h.stepSeconds(0.2f + 1.0f + 0.05f);  // half of the two-second fade
    // The material is fetched again because the fade must work on a material other than the
    // prop's, whose alpha is checked last.
    std::shared_ptr<Material> seen = look->sharedMaterial();
    EXPECT_EQ(seen->shader()->name(), "Transparent/Diffuse");
    EXPECT_TRUE(seen->effectiveShader().isTransparent());
    EXPECT_NEAR(seen->color().a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(b.obj->getComponent<MeshRenderer>()->sharedMaterial()->color().a, 1.0f)
        << "the prop's own material is not faded";
}

TEST(MeshExploder, ReplacementShaderIsLookedUpOncePerShader) {
    Harness h;
    const struct {
        const char* shader;
        const char* replacement;  // nullptr: none
    } cases[] = {{"Diffuse", "Transparent/Diffuse"},
                 {"Mobile/Diffuse", "Transparent/Diffuse"},
                 {"Transparent/Diffuse", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shader);
        std::shared_ptr<Shader> s = Shader::find(c.shader);
        ASSERT_TRUE(s);
        std::shared_ptr<Shader> r = Fade::GetReplacementFor(s);
        // Both sides are turned into text, so a missing replacement can be compared and a failure
        // prints shader names.
        EXPECT_EQ(r ? r->name() : std::string("none"), c.replacement ? c.replacement : "none");
        // A second request must return the very same object, not an equal one.
        EXPECT_EQ(Fade::GetReplacementFor(s), r);
    }
    EXPECT_EQ(Fade::GetReplacementFor(nullptr), nullptr);
}

// Physics pieces start where their triangle was, as bodies that fly off.
TEST(MeshExploder, PhysicsPiecesStartInPlaceAndAreThrown) {
    Harness h;
    auto mesh = MeshShapes::cube(Vector3(1.0f));
    Breakable b = breakable(mesh, ExplosionType::Physics, colouredMaterial());
    // With the lowest and highest speed equal, no spread is left and every piece must fly at
    // exactly 4.
    b.exploder->minSpeed = b.exploder->maxSpeed = 4;
    h.step();
    std::vector<Vector3> whole;
    // Walking the index list gives the corners triangle by triangle, the same order in which
    // frontCorners reads the pieces.
    for (uint32_t i : mesh->triangles(0))
        whole.push_back(b.obj->transform().localToWorldMatrix() * Vector4(mesh->vertices[i], 1.0f));
    EXPECT_EQ(b.exploder->Explode(), nullptr);
    // No step has run since the explosion, so this is where the pieces were placed, before any
    // movement.
    const std::vector<Vector3> placed = frontCorners(pieces());
    ASSERT_EQ(placed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_LT(Vec::distance(placed[i], whole[i]), 1e-4f) << i;
    for (SceneObject* p : pieces()) {
        auto* body = p->getComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_NEAR(Vec::magnitude(body->velocity()), 4.0f, 1e-3f);
        // Away from the cube's centre, as the triangle faces.
        EXPECT_GT(Vec::dot(body->velocity(), p->transform().position() - Vector3(3, 1, -2)), 0.0f);
    }
}

TEST(MeshExploder, TriangleLimitOfTheVisualKind) {
    const struct {
        int triangles;
        ExplosionType type;
        // At six vertices a triangle, 10922 triangles need 65532 vertices and 10923 need 65538,
        // which is past 65536. A physics piece holds one triangle only, so the size of the whole
        // mesh does not limit that kind.
        bool explodes;
    } cases[] = {{10922, ExplosionType::Visual, true},
                 {10923, ExplosionType::Visual, false},
                 {10923, ExplosionType::Physics, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.triangles);
        Harness h;
        LogCapture log;
        Breakable b = breakable(triangles(c.triangles), c.type, colouredMaterial());
        h.step();
        const bool logged =
            log.contains("The mesh has too many triangles to explode. It must have 10922 or fewer triangles.");
        EXPECT_EQ(logged, !c.explodes);
        // This check has to stop the test when it fails, because the physics case reads through
        // the pointer next.
        ASSERT_EQ(b.exploder->preparation != nullptr, c.explodes);
        if (c.type == ExplosionType::Physics) {
            // Thousands of bodies are the benchmark's business; here the pieces are ready.
            EXPECT_EQ(b.exploder->preparation->physicsMeshes.size(), static_cast<size_t>(c.triangles));
            continue;
        }
        // The oversized mesh has no preparation, and Explode must then simply leave no pieces.
        b.exploder->Explode();
        EXPECT_EQ(pieces().empty(), !c.explodes);
    }
}

TEST(MeshExploder, PreparationsAreSharedByMeshKindAndSwitches) {
    Harness h;
    auto mesh = MeshShapes::cube(Vector3(1.0f));
    Breakable a = breakable(mesh, ExplosionType::Visual, colouredMaterial(), "A");
    Breakable same = breakable(mesh, ExplosionType::Visual, colouredMaterial(), "B");
    Breakable physics = breakable(mesh, ExplosionType::Physics, colouredMaterial(), "C");
    Breakable normals = breakable(mesh, ExplosionType::Visual, colouredMaterial(), "D");
    // The switch is set before the step below, since that is when the preparation is made.
    normals.exploder->useNormals = true;
    h.step();
    EXPECT_EQ(a.exploder->preparation, same.exploder->preparation);
    EXPECT_NE(a.exploder->preparation, physics.exploder->preparation);
    EXPECT_NE(a.exploder->preparation, normals.exploder->preparation);
    // Four exploders need three preparations: A and B share one, C differs in kind and D in its
    // use of normals. The count belongs to the class, so a preparation surviving from an earlier
    // test would be counted as well.
    EXPECT_EQ(VMBasicMeshExploder::cachedPreparations(), 3);
    ASSERT_TRUE(physics.exploder->preparation);
    EXPECT_EQ(physics.exploder->preparation->physicsMeshes.size(), 12u);
}

// A mesh made after another one is gone (often at the same address) gets its own preparation.
TEST(MeshExploder, NewMeshNeverGetsTheGoneMeshsPreparation) {
    Harness h;
    VMBasicMeshExploder* exploder = SceneObject::create("Prop")->addComponent<VMBasicMeshExploder>();
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        // The mesh dies at the end of each round. Since each round has one triangle more, a
        // preparation found again by address alone would show the wrong count.
        auto mesh = triangles(round);
        exploder->Prepare(mesh, true);
        ASSERT_TRUE(exploder->preparation);
        EXPECT_EQ(exploder->preparation->totalFrontTriangles, round);
        // Letting go of the preparation here leaves the exploder with no hold on the old round
        // when the next mesh is made.
        exploder->preparation.reset();
    }
}

// Slivers and triangles centred on the explosion centre fly, never as NaN.
TEST(MeshExploder, DegenerateTrianglesGiveNoNaN) {
    auto mesh = std::make_shared<Mesh>();
    // The first triangle lies on a line, so its cross product is zero and has no direction to
    // normalise. The corners of the second average to (0, 0, 0), so the way out from the centre
    // has no length. The mesh also has no normals, which the rounds with useNormals must cope
    // with.
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},     // no area
                      {-1, -1, 0}, {1, -1, 0}, {0, 2, 0},  // centred on the origin
                      {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};    // a point
    mesh->setTriangles({0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (ExplosionType type : {ExplosionType::Visual, ExplosionType::Physics}) {
        for (bool useNormals : {false, true}) {
            SCOPED_TRACE(static_cast<int>(type) * 2 + useNormals);
            Harness h;
            Breakable b = breakable(mesh, type, colouredMaterial());
            b.exploder->useNormals = useNormals;
            b.exploder->useGravity = true;
            h.step();
            ASSERT_TRUE(b.exploder->preparation);
            EXPECT_TRUE(finite(b.exploder->preparation->triangleNormals));
            b.exploder->Explode();
            h.stepSeconds(0.3f);
            const std::vector<Vector3> corners = frontCorners(pieces());
            // Three triangles of three corners: the degenerate ones stay in the explosion and are
            // not dropped.
            EXPECT_EQ(corners.size(), 9u);
            EXPECT_TRUE(finite(corners));
            for (SceneObject* p : pieces()) EXPECT_TRUE(Vec::isFinite(p->transform().position()));
        }
    }
}

TEST(MeshExploder, StartLogsWhatIsMissing) {
    Harness h;
    LogCapture log;
    SceneObject::create("Bare")->addComponent<VMBasicMeshExploder>();
    SceneObject* empty = SceneObject::create("Empty");
    empty->addComponent<MeshFilter>();
    auto* e = empty->addComponent<VMBasicMeshExploder>();
    SceneObject* byHand = SceneObject::create("ByHand");
    auto* explosion = byHand->addComponent<VMBasicMeshExplosion>();
    h.step(2);
    EXPECT_TRUE(log.contains("'Bare' needs a MeshFilter")) << log.text();
    EXPECT_TRUE(log.contains("'Empty': the MeshFilter references no mesh")) << log.text();
    EXPECT_TRUE(log.contains("add a VMBasicMeshExploder")) << log.text();
    // An explosion added by hand has nothing to move, so it reports that and switches itself off.
    EXPECT_FALSE(explosion->enabled());
    // An exploder whose start failed can still be called; it returns null and does nothing.
    EXPECT_EQ(e->Explode(), nullptr);
}

// VMExplode breaks its object at once, except on a slow device or without the global object.
TEST(MeshExploder, ExplodeOnlyWhereTheDeviceIsNotSlow) {
    const struct {
        const char* what;
        bool global, slow, breaks;
    } cases[] = {{"normal device", true, false, true}, {"slow device", true, true, false}, {"no global object", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        if (c.global) SceneObject::create(kGlobalObjectName)->addComponent<GlobalVariables>()->optimizeAppSlow = c.slow;
        Breakable b = breakable(MeshShapes::cube(Vector3(1.0f)), ExplosionType::Visual, colouredMaterial());
        // The Ref becomes empty when the prop is destroyed, which the plain pointer in `b` could
        // not show.
        Ref<SceneObject> prop(b.obj);
        b.obj->addComponent<VMExplode>();
        h.step(2);
        EXPECT_EQ(!prop, c.breaks) << "the whole prop goes when it breaks";
        // The pieces outlive the prop, so they must be objects of their own and not its children.
        EXPECT_EQ(pieces().size(), c.breaks ? 1u : 0u);
    }
}

// The pieces of a Physics explosion start touching each other: they fly only as they were
// thrown, never knocked about by one another, and still land on the ground.
TEST(MeshExploder, PhysicsPiecesIgnoreEachOtherButLandOnTheGround) {
    Harness h;
    SceneObject* ground = SceneObject::create("Ground");
    ground->transform().setPosition(Vector3(3, -3.0f, -2));
    ground->addComponent<BoxCollider>()->setSize(Vector3(40, 1, 40));
    Breakable b = breakable(MeshShapes::cube(Vector3(1.0f)), ExplosionType::Physics, colouredMaterial());
    auto* e = b.exploder;
    // Without speed or spin, and with gravity still off, only a push from a neighbour could move a
    // piece. Any shift in the first 0.3 s therefore means that the pieces collide.
    e->minSpeed = e->maxSpeed = 0;
    e->minRotationSpeed = e->maxRotationSpeed = 0;
    // The long fade keeps the pieces in the scene for the 3.3 s that the test runs.
    e->fadeTime = 100;
    h.step();
    e->Explode();
    const std::vector<Vector3> placed = frontCorners(pieces());
    h.stepSeconds(0.3f);
    const std::vector<Vector3> later = frontCorners(pieces());
    ASSERT_EQ(later.size(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) EXPECT_LT(Vec::distance(later[i], placed[i]), 1e-3f) << i;

    for (SceneObject* p : pieces()) p->getComponent<Rigidbody>()->setUseGravity(true);
    h.stepSeconds(3.0f);
    for (SceneObject* p : pieces()) {
        // The ground is 1 m thick around y = -3, so its top is at -2.5. The lower bound allows 0.1
        // m of sinking in; the upper one is 1 m above the top, while the cube started between 0.5
        // and 1.5.
        EXPECT_GT(p->transform().position().y, -2.6f) << "on the ground, not through it";
        EXPECT_LT(p->transform().position().y, -1.5f) << "fallen";
    }
}
