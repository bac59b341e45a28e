#pragma once
// Small helpers the race-level builder's parts (world, car, screen, sound, wiring) share:
// placing a layout point, a heading as a rotation, a coloured material and a mesh object.
#include <memory>
#include <string>

#include "content/LevelLayout.h"
#include "platform/core/Math.h"

namespace cc {
class Material;
class Mesh;
class SceneObject;
}  // namespace cc

namespace cc::content {

// A layout point at `y` above its own height.
Vector3 at(const LayoutPlace& p, float y);
// A turn about the vertical axis, in degrees (0 faces +z).
Quaternion headingRotation(float degrees);
Color rgb(int r, int g, int b);
std::shared_ptr<Material> material(const char* shader, const Color& c);
SceneObject* meshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                        SceneObject* parent = nullptr);

}  // namespace cc::content
