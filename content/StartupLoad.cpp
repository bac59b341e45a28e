#include "content/StartupLoad.h"

#include <memory>

#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

namespace {
// A fragment drifts along its own direction and turns slowly.
class Fragment : public Component {
public:
    Vector3 velocity{0};
    void onUpdate() override {
        transform().translate(velocity * Time::deltaTime());
        transform().rotate(Vector3(90.0f * Time::deltaTime(), 45.0f * Time::deltaTime(), 0));
    }
};
}  // namespace

void StartupMeshLoad::onUpdate() {
    if (exploded_) return;
    exploded_ = true;
    GlobalVariables* g = GlobalVariables::find();
    if (!g || g->optimizeAppSlow || g->global_postpread != "pread") return;
    explode();
}

void StartupMeshLoad::explode() {
    auto* filter = getComponent<MeshFilter>();
    auto* renderer = getComponent<MeshRenderer>();
    if (!filter || !filter->mesh()) return;
    const Mesh& whole = *filter->mesh();
    const std::vector<uint32_t>& tris = whole.triangles(0);
    std::shared_ptr<Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        auto piece = std::make_shared<Mesh>();
        Vector3 centre(0);
        for (size_t k = 0; k < 3; ++k) centre += whole.vertices[tris[i + k]] / 3.0f;
        for (size_t k = 0; k < 3; ++k) piece->vertices.push_back(whole.vertices[tris[i + k]] - centre);
        piece->setTriangles({0, 1, 2});
        piece->recalculateNormals();
        piece->recalculateBounds();
        SceneObject* f = SceneObject::create("Fragment", &sceneObject());
        f->transform().setLocalPosition(centre);
        f->addComponent<MeshFilter>()->setMesh(piece);
        if (material) f->addComponent<MeshRenderer>()->setSharedMaterial(material);
        const float len = glm::length(centre);
        f->addComponent<Fragment>()->velocity = (len > 1e-4f ? centre / len : Vector3(0, 1, 0)) * spreadSpeed;
        ++fragments_;
    }
    // The exploder has done its work: the whole mesh is gone, the fragments remain.
    if (renderer) renderer->setEnabled(false);
}

void createStartupLoad(int triangles) {
    SceneObject* load = SceneObject::create(kStartupLoadObjectName);
    load->transform().setPosition(Vector3(0, 0, 6));
    // A sphere of segments x rings quads: two triangles each.
    const int segments = std::max(4, static_cast<int>(std::sqrt(static_cast<float>(triangles))));
    load->addComponent<MeshFilter>()->setMesh(MeshShapes::sphere(1.5f, segments, std::max(3, segments / 2)));
    auto material = std::make_shared<Material>();
    material->setColor("_Color", Color(1.0f, 0.8f, 0.3f, 1.0f));
    load->addComponent<MeshRenderer>()->setSharedMaterial(material);
    load->addComponent<StartupMeshLoad>();
}

}  // namespace cc::content
