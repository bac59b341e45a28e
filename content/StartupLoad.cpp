#include "content/StartupLoad.h"

#include <cmath>
#include <memory>

#include "game/hazards/VMBasicMeshExploder.h"
#include "game/hazards/VMExplode.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"

namespace cc::content {

namespace {
// Wakes the load after the scene's first frame: that frame, the app's very first picture, then
// shows the start screen at once instead of waiting while the driver builds the fragments' shader.
class StartupLoadWake : public Component {
public:
    Ref<SceneObject> load;
    void onUpdate() override {
        if (load) load->setActive(true);
        destroy(&sceneObject());
    }
};
}  // namespace

void createStartupLoad(int triangles) {
    SceneObject* load = SceneObject::create(kStartupLoadSourceName);
    load->setActive(false);
    load->transform().setPosition(Vector3(0, 0, 6));
    // A sphere of segments x rings quads: two triangles each.
    const int segments = std::max(4, static_cast<int>(std::sqrt(static_cast<float>(triangles))));
    load->addComponent<MeshFilter>()->setMesh(MeshShapes::sphere(1.5f, segments, std::max(3, segments / 2)));
    auto material = std::make_shared<Material>("Diffuse");
    material->setColor("_Color", Color(0.97f, 0.98f, 1.0f, 1.0f));  // a puff of cloud: the spinner reads over it
    // Only the fragments are the load; the whole ball is never meant to be seen (they copy its
    // materials).
    auto* look = load->addComponent<MeshRenderer>();
    look->setSharedMaterial(material);
    look->setEnabled(false);
    auto* exploder = load->addComponent<game::VMBasicMeshExploder>();
    exploder->type = game::ExplosionType::Visual;
    exploder->minSpeed = 1.0f;
    exploder->maxSpeed = 3.0f;
    load->addComponent<game::VMExplode>();
    SceneObject::create("Exploding Object Wake")->addComponent<StartupLoadWake>()->load = Ref<SceneObject>(load);
}

}  // namespace cc::content
