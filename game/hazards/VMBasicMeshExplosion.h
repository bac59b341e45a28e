#pragma once
// The flying triangles of a Visual explosion: one mesh whose triangles each move along their
// flight direction and spin about their own centre, every frame, until the piece is removed.
// Made by VMBasicMeshExploder::Explode(); added by hand it has nothing to move and says so.
#include <memory>
#include <vector>

#include "game/hazards/MeshExplosionPreparation.h"
#include "platform/engine/Component.h"

namespace cc::game {

class VMBasicMeshExplosion : public Component {
public:
    std::shared_ptr<const MeshExplosionPreparation> preparation;
    std::shared_ptr<Mesh> mesh;  // this explosion's own copy of the start mesh
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector3> triangleRotationAxes;
    std::vector<float> triangleSpeeds, triangleRotationSpeeds;  // metres, degrees a second
    std::vector<Vector3> triangleCurrentCentroids;
    bool useGravity = false;
    float explosionTime = 0;

    void Go(std::shared_ptr<const MeshExplosionPreparation> prep, float minSpeed, float maxSpeed,
            float minRotationSpeed, float maxRotationSpeed, bool useGravity);
    void onUpdate() override;

    // Makes vertex 6t+3+j the mirror of front vertex 6t+2-j (normals and tangents negated) for
    // the first `totalFrontTriangles` triangles that fit the arrays.
    static void SetBackTriangleVertices(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                                        std::vector<Vector4>& tangents, int totalFrontTriangles);

private:
    void step(float dt);
};

}  // namespace cc::game
