#pragma once
// Simple meshes built in code: the shapes scenes and the asset generator start from.
#include <memory>

#include "platform/render/Mesh.h"

namespace cc::MeshShapes {

std::shared_ptr<Mesh> cube(const Vector3& size = Vector3(1.0f));
// A flat square in the XZ plane facing +Y, `cells` quads along each side, UVs 0..1.
std::shared_ptr<Mesh> plane(float size = 10.0f, int cells = 1);
// A quad in the XY plane facing -Z (towards a camera looking along +Z).
std::shared_ptr<Mesh> quad(float size = 1.0f);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);

}  // namespace cc::MeshShapes
