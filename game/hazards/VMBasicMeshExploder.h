#pragma once
// Breaks the mesh of its object into its triangles. At start it prepares the mesh once (shared
// with every exploder of the same mesh, kind and switches through a cache kept per engine);
// Explode() then replaces the look of the object by flying, fading triangles:
//  - Visual: one object "<name> (Mesh Explosion)" whose single mesh moves every triangle
//    (VMBasicMeshExplosion); at most kMaxVisualTriangles triangles (six vertices each).
//  - Physics: one object per triangle, a thin box body thrown along the triangle's direction.
// Every piece is removed again: by its fade, or after fadeWaitTime + fadeTime, or at once
// after fadeWaitTime when there is nothing to fade. A degenerate triangle (no area, or its
// centre on the explosion centre) flies straight up instead of producing NaN.
#include <cstdint>
#include <memory>
#include <string>

#include "game/hazards/MeshExplosionPreparation.h"
#include "platform/engine/Component.h"

namespace cc::game {

enum class ExplosionType { Visual = 0, Physics = 1 };

class VMBasicMeshExploder : public Component {
public:
    static constexpr int kMaxVisualTriangles = 10922;  // 6 x 10922 = 65532 <= 65534 vertices
    // Physics pieces live on this layer, which does not collide with itself: the pieces of a
    // prop start touching each other, and thousands of such pairs would cost more than the rest
    // of the frame.
    static constexpr int kPieceLayer = 11;

    ExplosionType type = ExplosionType::Visual;
    float minSpeed = 1, maxSpeed = 5;                   // metres a second along the direction
    float minRotationSpeed = 90, maxRotationSpeed = 360;  // degrees a second
    float fadeWaitTime = 0.5f, fadeTime = 2;            // seconds
    bool useGravity = false;
    float colliderThickness = 0.125f;  // Physics: height of each piece's box
    bool useNormals = false;           // fly along the corner normals instead of away from the centre
    bool useMeshBoundsCenter = false;  // Visual: fly away from the bounds' centre, not the origin
    bool allowShadows = false;
    bool shadersAlreadyHandleTransparency = false;
    std::shared_ptr<const MeshExplosionPreparation> preparation;

    void onStart() override;
    void Prepare(const std::shared_ptr<Mesh>& oldMesh, bool cachePreparation);
    void PrepareWithoutCaching(const std::shared_ptr<Mesh>& oldMesh) { Prepare(oldMesh, false); }
    // Visual: the explosion object; Physics and unprepared: nullptr.
    SceneObject* Explode();
    SceneObject* SetUpExplosionPiece(const std::string& name, bool addFade);

    // Preparations held by the shared cache of the running engine (for tests and benchmarks).
    static int cachedPreparations();

private:
    bool prepared() const;
    SceneObject* explodeVisual(const std::string& name);
    void explodePhysics(const std::string& name);
    // Removes a piece that gets no fade of its own once its time is up.
    void scheduleRemoval(SceneObject& piece, bool fades) const;
};

}  // namespace cc::game
