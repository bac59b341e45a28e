// Skinned figures drawn by the GL renderer: the GPU bends the mesh by its bones and blend
// shapes the same way the CPU bake does.
#include "platform/anim/Rig.h"
#include "platform/anim/SkinnedMeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshShapes.h"
#include "tests/platform/desktop/WindowFixture.h"

using namespace cc;
using cc::testing::WindowTest;

namespace {

// Two stacked boxes (0..1 and 1..2 up), the lower on bone 0, the upper on bone 1 at the joint;
// a blend shape pushes the upper box 1 to the left.
struct Stick {
    SceneObject* upperBone;
    SkinnedMeshRenderer* renderer;
};

Stick makeStick() {
    Rig rig;
    rig.add("Lower", -1, {0, 0, 0});
    rig.add("Upper", 0, {0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    BlendShape shift{"shift", {}, {}, {}};
    for (int part = 0; part < 2; ++part) {
        auto box = MeshShapes::cube(Vector3(0.4f, 1.0f, 0.4f));
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (const Vector3& v : box->vertices) {
            if (part == 1) shift.indices.push_back(static_cast<uint32_t>(mesh->vertices.size()));
            mesh->vertices.push_back(v + Vector3(0, 0.5f + static_cast<float>(part), 0));
            BoneWeight w;
            w.boneIndex = {part, 0, 0, 0};
            mesh->boneWeights.push_back(w);
        }
        for (uint32_t i : box->triangles()) tris.push_back(base + i);
    }
    shift.deltaPositions.assign(shift.indices.size(), Vector3(-1, 0, 0));
    mesh->blendShapes.push_back(shift);
    mesh->setTriangles(tris);
    mesh->recalculateNormals();
    mesh->bindposes = rig.bindposes();

    SceneObject* root = SceneObject::create("Stick");
    auto bones = rig.build(*root);
    root->addComponent<MeshFilter>()->setMesh(mesh);
    auto* r = root->addComponent<SkinnedMeshRenderer>();
    auto mat = std::make_shared<Material>("Unlit/Color");
    mat->setColor(Color::red());
    r->setSharedMaterial(mat);
    r->bones = {bones[0], bones[1]};
    r->rootBone = bones[0];
    return {bones[1], r};
}

}  // namespace

TEST_F(WindowTest, BonesAndBlendShapesBendTheDrawnMesh) {
    SceneObject* camObj = SceneObject::create("Camera");
    camObj->transform().setPosition({0, 1, -6});
    Camera* cam = camObj->addComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    Stick stick = makeStick();
    auto at = [&](Vector3 world) {
        Vector3 s = cam->worldToScreenPoint(world);
        return pixel(static_cast<int>(s.x), 240 - 1 - static_cast<int>(s.y));
    };
    harness->step();
    EXPECT_TRUE(near(at({0, 1.7f, 0}), 255, 0, 0)) << at({0, 1.7f, 0});
    EXPECT_TRUE(near(at({0.7f, 1.0f, 0}), 0, 0, 0)) << at({0.7f, 1.0f, 0});

    // The upper bone turns the top box over to +X.
    stick.upperBone->transform().setLocalRotation(Quat::Euler(0, 0, -90));
    harness->step();
    EXPECT_TRUE(near(at({0, 1.7f, 0}), 0, 0, 0)) << at({0, 1.7f, 0});
    EXPECT_TRUE(near(at({0.7f, 1.0f, 0}), 255, 0, 0)) << at({0.7f, 1.0f, 0});

    // Straight again, with the blend shape moving the top box one to the left.
    stick.upperBone->transform().setLocalRotation(Quat::identity());
    stick.renderer->setBlendShapeWeight(0, 100);
    harness->step();
    EXPECT_TRUE(near(at({0, 1.7f, 0}), 0, 0, 0)) << at({0, 1.7f, 0});
    EXPECT_TRUE(near(at({-1.0f, 1.7f, 0}), 255, 0, 0)) << at({-1.0f, 1.7f, 0});
    EXPECT_TRUE(near(at({0, 0.5f, 0}), 255, 0, 0)) << at({0, 0.5f, 0});  // the lower box stays
}
