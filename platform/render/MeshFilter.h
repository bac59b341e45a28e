#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Copies share the mesh.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace cc {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    const std::shared_ptr<Mesh>& mesh() const { return sharedMesh; }
    void setMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
};

}  // namespace cc
