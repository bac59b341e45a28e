// Skinned meshes: bones bending the surface, blend shapes deforming it, the file formats of
// skinned meshes and rigs, and figures whose bones do not fit their mesh.
#include <gtest/gtest.h>

#include "platform/anim/Rig.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/MeshFilter.h"

using namespace cc;

namespace {

// A bar along +Y from 0 to 2 with a joint at 1: vertices at y = 0, 1 (shared) and 2.
// Bone 0 sits at the origin, bone 1 at the joint.
struct Bar {
    // Carries the mesh filter and the renderer; both bones are built beneath it.
    SceneObject* root;
    // Bone 0, which the root-bone slot also names.
    SceneObject* lower;
    // Bone 1, the one the tests rotate, destroy or spoil.
    SceneObject* upper;
    SkinnedMeshRenderer* renderer;
    // The same mesh the filter was given, so a test can edit its shapes or bind poses after the
    // bar is built.
    std::shared_ptr<Mesh> mesh;
};

// Builds the rig first, because both the mesh's bind poses and the scene bones come from it. The
// two lists therefore share one order, and the bone indices in the weights refer to that order.
Bar makeBar() {
    Rig rig;
    rig.add("Lower", -1, {0, 0, 0});
    rig.add("Upper", 0, {0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    // The middle vertex sits 0.1 off the axis. On the axis it would coincide with the joint and a
    // bend would not move it at all.
    mesh->vertices = {{0, 0, 0}, {0.1f, 1, 0}, {0, 2, 0}};
    mesh->setTriangles({0, 1, 2});
    mesh->boneWeights.resize(3);
    mesh->boneWeights[0].boneIndex = {0, 0, 0, 0};
    mesh->boneWeights[0].weight = {1, 0, 0, 0};
    // Only the first two slots count for this vertex. The spare slots repeat index 0 but have
    // weight 0, so they add nothing.
    mesh->boneWeights[1].boneIndex = {0, 1, 0, 0};
    mesh->boneWeights[1].weight = {0.5f, 0.5f, 0, 0};
    mesh->boneWeights[2].boneIndex = {1, 0, 0, 0};
    mesh->boneWeights[2].weight = {1, 0, 0, 0};
    mesh->bindposes = rig.bindposes();
    BlendShape bulge;
    bulge.name = "bulge";
    // Indices and deltas run in parallel: entry 0 moves vertex 2 by one unit along +Z, and
    // vertices left out stay put.
    bulge.indices = {2};
    bulge.deltaPositions = {{0, 0, 1}};
    mesh->blendShapes.push_back(bulge);

    Bar b;
    b.root = SceneObject::create("Bar");
    b.root->transform().setPosition({5, 0, 0});  // the renderer's own place must not count twice
    auto bones = rig.build(*b.root);
    b.lower = bones[0];
    b.upper = bones[1];
    b.root->addComponent<MeshFilter>()->setMesh(mesh);
    b.renderer = b.root->addComponent<SkinnedMeshRenderer>();
    // The order must match the bind poses and the weight indices; swapping the two would attach
    // each vertex to the wrong joint.
    b.renderer->bones = {bones[0], bones[1]};
    b.renderer->rootBone = bones[0];
    b.mesh = mesh;
    return b;
}

// Compares by distance, so the tolerance covers all three axes together. A NaN coordinate fails
// too, since no comparison with NaN is true.
void expectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_LT(glm::length(a - b), tol) << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

}  // namespace

TEST(SkinTest, BonesBendTheSurfaceAndSharedVerticesGoHalfWay) {
    Harness h;
    Bar b = makeBar();
    Mesh baked;
    b.renderer->bakeMesh(baked);
    expectNear(baked.vertices[2], {0, 2, 0});  // bind pose: as modelled

    // The tip is one unit above the joint at (0, 1, 0). Turning that offset by -90 about Z makes
    // it (1, 0, 0), so the tip lands at (1, 1, 0).
    b.upper->transform().setLocalRotation(Quat::Euler(0, 0, -90));  // the top half bends to +X
    b.renderer->bakeMesh(baked);
    expectNear(baked.vertices[0], {0, 0, 0});
    expectNear(baked.vertices[2], {1, 1, 0});
    // Half on each bone: the mean of where each bone would carry it.
    expectNear(baked.vertices[1], (Vector3(0.1f, 1, 0) + Vector3(0, 1 - 0.1f, 0)) * 0.5f);

    // The pose the GPU gets agrees with the CPU bake.
    const SkinPose* pose = b.renderer->skinPose();
    ASSERT_TRUE(pose);
    ASSERT_EQ(pose->bones.size(), 2u);
    // The matrix takes a vertex as modelled, so it already contains the inverse bind pose. The
    // root's offset of 5 on X does not appear in the result.
    expectNear(Vector3(pose->bones[1] * Vector4(0, 2, 0, 1)), {1, 1, 0});
}

TEST(SkinTest, BlendShapeWeightMovesTheVerticesItNamesInProportion) {
    Harness h;
    Bar b = makeBar();
    ASSERT_EQ(b.mesh->blendShapeIndex("bulge"), 0);
    EXPECT_EQ(b.mesh->blendShapeIndex("wink"), -1);
    struct Case {
        float weight;
        float z;
    };
    // Weights are percentages: 50 gives half of the one-unit delta. Values outside 0 to 100 clamp,
    // so 250 acts as 100 and -20 as 0.
    for (Case c : {Case{0, 0}, Case{50, 0.5f}, Case{100, 1}, Case{250, 1}, Case{-20, 0}}) {
        SCOPED_TRACE(c.weight);
        b.renderer->setBlendShapeWeight(0, c.weight);
        Mesh baked;
        b.renderer->bakeMesh(baked);
        expectNear(baked.vertices[2], {0, 2, c.z});
        expectNear(baked.vertices[1], {0.1f, 1, 0});  // not in the shape
        // The pose carries the weight as a clamped fraction from 0 to 1, not as the percentage
        // that was set.
        EXPECT_NEAR(b.renderer->skinPose()->shapeWeights[0], c.z, 1e-6f);
    }
    b.renderer->setBlendShapeWeight(7, 100);  // no such shape: ignored
    EXPECT_EQ(b.renderer->getBlendShapeWeight(7), 0.0f);
    // The offset is applied before the bones bend, so it turns with them.
    b.renderer->setBlendShapeWeight(0, 100);
    // The bulge first puts the tip at (0, 2, 1); the bend about Z then carries it to (1, 1, 1),
    // leaving its Z alone.
    b.upper->transform().setLocalRotation(Quat::Euler(0, 0, -90));
    Mesh baked;
    b.renderer->bakeMesh(baked);
    expectNear(baked.vertices[2], {1, 1, 1});
}

TEST(SkinTest, BonesThatDoNotFitTheMeshLeaveTheBindPoseWithOneLogLine) {
    struct Case {
        // Labels the failure trace and also selects the branch of checks below, so the text of the
        // last case must match the comparison there.
        const char* what;
        std::function<void(Bar&)> breakIt;
    };
    const Case cases[] = {
        {"one bone short", [](Bar& b) { b.renderer->bones.pop_back(); }},
        {"no bones", [](Bar& b) { b.renderer->bones.clear(); }},
        {"a bone destroyed", [](Bar& b) { destroyImmediate(b.upper); }},
        {"a bone far away gone bad", [](Bar& b) {
             b.upper->transform().setLocalScale(Vector3(0.0f));  // a bind pose that cannot be inverted
             b.mesh->bindposes[1] = Matrix4(NAN);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        LogCapture log;
        Bar b = makeBar();
        // Bent before it is broken, so the outcomes differ: a working skin would put the tip at
        // (1, 1, 0), while the bind pose leaves it at (0, 2, 0).
        b.upper->transform().setLocalRotation(Quat::Euler(0, 0, -90));
        c.breakIt(b);
        Mesh baked;
        // Baking three times shows that the complaint is logged once and not once per bake.
        for (int i = 0; i < 3; ++i) b.renderer->bakeMesh(baked);
        for (const Vector3& v : baked.vertices) EXPECT_TRUE(Vec::isFinite(v));
        if (std::string(c.what) == "a bone far away gone bad") {
            expectNear(baked.vertices[2], {0, 2, 0});  // the bad bone holds its bind place
        } else {
            expectNear(baked.vertices[2], {0, 2, 0});
            EXPECT_EQ(log.count("keeps its bind pose"), 1);
        }
    }
}

TEST(SkinTest, SkinnedMeshTextRoundTripsWeightsBindPosesAndBlendShapes) {
    Harness h;
    Bar b = makeBar();
    // The bar's shape has no normal deltas, so one is added here to send that optional list
    // through the text as well.
    b.mesh->blendShapes[0].deltaNormals = {{0, 0.5f, 0}};
    auto back = Mesh::parse(b.mesh->serialize(), "bar");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->boneWeights.size(), 3u);
    EXPECT_EQ(back->boneWeights[1].boneIndex[1], 1);
    EXPECT_FLOAT_EQ(back->boneWeights[1].weight[1], 0.5f);
    ASSERT_EQ(back->bindposes.size(), 2u);
    // Matrices are indexed by column first, so [3][1] is the Y translation. Undoing a joint at y =
    // 1 needs -1.
    EXPECT_NEAR(back->bindposes[1][3][1], -1.0f, 1e-6f);  // the joint one up
    ASSERT_EQ(back->blendShapes.size(), 1u);
    EXPECT_EQ(back->blendShapes[0].name, "bulge");
    EXPECT_EQ(back->blendShapes[0].indices, (std::vector<uint32_t>{2}));
    EXPECT_EQ(back->blendShapes[0].deltaNormals.size(), 1u);
    EXPECT_TRUE(back->isSkinned());
}

TEST(SkinTest, BadSkinRecordsAreRejectedWithOneLineNamingTheMesh) {
    Harness h;
    // A valid mesh of three vertices and one triangle, so each case fails only because of the skin
    // records appended to it.
    const std::string base = "ccmesh 1\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n";
    const std::string pose = "p 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n";
    // The first case gives one weight line for three vertices. The second has enough lines, but
    // the last names bone 3 while only one bind pose exists. Vertex 9 in the blend shape case is
    // beyond the last index, 2.
    const std::pair<std::string, const char*> cases[] = {
        {base + pose + "w 0 0 0 0 1 0 0 0\n", "bone weight count"},
        {base + pose + "w 0 0 0 0 1 0 0 0\nw 0 0 0 0 1 0 0 0\nw 3 0 0 0 1 0 0 0\n", "no bind pose"},
        {base + "w 0 0 0 0 1 0 0\n", "four weights"},
        {base + "p 1 0 0\n", "sixteen numbers"},
        {base + "d 0 0 0 1\n", "before any blend shape"},
        {base + "k blink\nd 9 0 0 1\n", "outside the mesh"},
        {base + "k blink\nd 0 0 nan 1\n", "index and three numbers"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(why);
        LogCapture log;
        EXPECT_FALSE(Mesh::parse(text, "broken"));
        EXPECT_EQ(log.count("Mesh \"broken\""), 1);
        EXPECT_TRUE(log.contains(why)) << log.text();
    }
}

TEST(SkinTest, RigTextRoundTripsAndBuildsTheBonesUnderTheFigure) {
    Harness h;
    Rig rig;
    const int hips = rig.add("Hips", -1, {0, 0.5f, 0});
    rig.add("Spine", hips, {0, 0.2f, 0.01f}, Quat::Euler(10, 0, 0));
    auto back = Rig::parse(rig.serialize(), "two");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->bones.size(), 2u);
    EXPECT_EQ(back->bones[1].parent, 0);
    SceneObject* fig = SceneObject::create("Fig");
    auto bones = back->build(*fig);
    // Finding the spine by path proves the nesting: it hangs under the hips, which hang under the
    // figure.
    EXPECT_EQ(fig->transform().find("Hips/Spine"), &bones[1]->transform());
    EXPECT_LT(Quat::Angle(bones[1]->transform().localRotation(), Quat::Euler(10, 0, 0)), 0.01f);
    // The bind pose of a bone undoes its place in the figure.
    const Vector3 spineInFigure = bones[1]->transform().position();
    // The figure is not moved, so the bone's world position is also its place in the figure, and
    // the bind pose must bring it to the origin.
    expectNear(Vector3(back->bindposes()[1] * Vector4(spineInFigure, 1)), {0, 0, 0}, 1e-5f);

    // Among the bad texts are an unsupported version number, a first bone that names itself (index
    // 0) as parent, an infinite coordinate and an unknown record.
    for (const char* bad : {"", "ccrig 2\n", "ccrig 1\nb Hips 0 0 0 0 0 0 0 1\n", "ccrig 1\nb Hips -1 0 inf 0 0 0 0 1\n",
                            "ccrig 1\nx\n"}) {
        LogCapture log;
        EXPECT_FALSE(Rig::parse(bad, "bad"));
        EXPECT_EQ(log.count("Rig \"bad\""), 1);
    }
}
