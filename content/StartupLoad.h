#pragma once
// The load the first scene measures the device under ("Exploding Object (Mesh Explosion)"):
// on its first frame, on a cold start of a device not yet known to be slow, it breaks its mesh
// into one fragment object per triangle, each with its own mesh and renderer, which fly apart
// and are drawn every frame until the optimizer's measurement removes the object. It stands in
// for the hazards' mesh exploder under the same object name.
#include "platform/engine/Component.h"

namespace cc::content {

class StartupMeshLoad : public Component {
public:
    float spreadSpeed = 2.0f;  // metres a second the fragments drift apart

    void onUpdate() override;
    int fragmentCount() const { return fragments_; }

private:
    void explode();
    bool exploded_ = false;
    int fragments_ = 0;
};

// Creates the load object with a mesh of about `triangles` triangles in front of the camera.
void createStartupLoad(int triangles);

}  // namespace cc::content
