/*
 * Turns layout numbers and colours into engine values and assembles drawable objects from them,
 * keeping no state between calls.
 */
#include "content/RaceLevelParts.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace cc::content {

Vector3 at(const LayoutPlace& p, float y) { return Vector3(p.x, y + p.y, p.z); }

// glm takes radians and a unit axis; 90 degrees turns +z to +x.
Quaternion headingRotation(float degrees) { return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0)); }

// Channels run 0 to 255 and are not clamped; the float divisor keeps 40 / 255 from truncating to
// 0.
Color rgb(int r, int g, int b) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); }

std::shared_ptr<Material> material(const char* shader, const Color& c) {
    // A new material per call, so tinting one result leaves earlier ones unchanged.
    auto m = std::make_shared<Material>(shader);
    m->setColor(c);
    return m;
}

SceneObject* meshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                        SceneObject* parent) {
    SceneObject* o = SceneObject::create(name, parent);
    o->addComponent<MeshFilter>()->setMesh(std::move(mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return o;
}

}  // namespace cc::content
