#include "content/StartupLoad.h"

#include <cmath>
#include <memory>

#include "game/hazards/VMBasicMeshExploder.h"
#include "game/hazards/VMExplode.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

void createStartupLoad(int triangles) {
    SceneObject* load = SceneObject::create(kStartupLoadSourceName);
    load->transform().setPosition(Vector3(0, 0, 6));
    // A sphere of segments x rings quads: two triangles each.
    const int segments = std::max(4, static_cast<int>(std::sqrt(static_cast<float>(triangles))));
    load->addComponent<MeshFilter>()->setMesh(MeshShapes::sphere(1.5f, segments, std::max(3, segments / 2)));
    auto material = std::make_shared<Material>("Diffuse");
    material->setColor("_Color", Color(1.0f, 0.8f, 0.3f, 1.0f));
    load->addComponent<MeshRenderer>()->setSharedMaterial(material);
    auto* exploder = load->addComponent<game::VMBasicMeshExploder>();
    exploder->type = game::ExplosionType::Visual;
    exploder->minSpeed = 1.0f;
    exploder->maxSpeed = 3.0f;
    load->addComponent<game::VMExplode>();
}

}  // namespace cc::content
