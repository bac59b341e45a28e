/*
 * Animates all triangles of a Visual explosion by rewriting the vertices of one mesh every frame.
 * Go draws a random axis, speed and spin for each triangle, copies the start mesh and takes the
 * first step at once; after that each update takes another. A step moves only the front corners
 * and then derives the back ones from them, so the two sides cannot drift apart. The flight
 * directions are read from the shared preparation throughout, while positions, centroids and
 * elapsed time belong to this component.
 */
#include "game/hazards/VMBasicMeshExplosion.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshFilter.h"

namespace cc::game {

namespace {
float between(Random& random, float lo, float hi) { return lo == hi ? lo : random.range(lo, hi); }
}  // namespace

// Reversing the corner order flips the winding, so the copy faces the other way. For t = 1 the
// block starts at 6: vertex 9 mirrors 8, 10 mirrors 7 and 11 mirrors 6. Normals or tangents whose
// length differs from the positions are left alone.
void VMBasicMeshExplosion::SetBackTriangleVertices(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                                                   std::vector<Vector4>& tangents, int totalFrontTriangles) {
    const bool hasNormals = normals.size() == vertices.size();
    const bool hasTangents = tangents.size() == vertices.size();
    for (size_t t = 0; t < static_cast<size_t>(std::max(totalFrontTriangles, 0)); ++t) {
        const size_t base = 6 * t;
        if (base + 5 >= vertices.size()) break;
        for (size_t j = 0; j < 3; ++j) {
            const size_t back = base + 3 + j, front = base + 2 - j;
            vertices[back] = vertices[front];
            if (hasNormals) normals[back] = -normals[front];
            if (hasTangents) tangents[back] = -tangents[front];
        }
    }
}

void VMBasicMeshExplosion::Go(std::shared_ptr<const MeshExplosionPreparation> prep, float minSpeed, float maxSpeed,
                              float minRotationSpeed, float maxRotationSpeed, bool gravity) {
    preparation = std::move(prep);
    if (!preparation || !preparation->startMesh) return;
    useGravity = gravity;
    Random& random = Random::global();
    const size_t n = static_cast<size_t>(preparation->totalFrontTriangles);
    triangleRotationAxes.resize(n);
    triangleSpeeds.resize(n);
    triangleRotationSpeeds.resize(n);
    for (size_t t = 0; t < n; ++t) {
        triangleRotationAxes[t] = random.onUnitSphere();
        triangleSpeeds[t] = between(random, minSpeed, maxSpeed);
        triangleRotationSpeeds[t] = between(random, minRotationSpeed, maxRotationSpeed);
    }
    explosionTime = 0;
    // A copy is needed because the preparation is const and may be shared with other explosions
    // through the cache.
    mesh = std::make_shared<Mesh>(*preparation->startMesh);
    triangleCurrentCentroids = preparation->triangleCentroids;
    vertices = mesh->vertices;
    normals = mesh->normals;
    tangents = mesh->tangents;
    if (auto* filter = getComponent<MeshFilter>()) filter->setMesh(mesh);
    step(Time::deltaTime());
}

void VMBasicMeshExplosion::onUpdate() {
    if (vertices.empty() && !preparation) {
        Log::error("VMBasicMeshExplosion on '" + sceneObject().name() +
                   "' has nothing to explode: add a VMBasicMeshExploder to the object and call Explode() instead.");
        // Disabling the component keeps the error from being logged again every frame.
        setEnabled(false);
        return;
    }
    step(Time::deltaTime());
}

void VMBasicMeshExplosion::step(float dt) {
    if (!mesh) return;
    explosionTime += dt;
    const bool hasNormals = normals.size() == vertices.size() && !normals.empty();
    const bool hasTangents = tangents.size() == vertices.size() && !tangents.empty();
    Vector3 g(0.0f);
    if (useGravity) {
        const PhysicsWorld* world = PhysicsWorld::existing();
        // Vertices are in the object's own space, so world gravity is turned into that space
        // first.
        g = Quat::Inverse(transform().rotation()) * (world ? world->gravity() : Vector3(0, -9.81f, 0));
    }
    const std::vector<Vector3>& dirs = preparation->triangleNormals;
    const size_t n = std::min({dirs.size(), triangleCurrentCentroids.size(), triangleSpeeds.size()});
    for (size_t t = 0; t < n && 6 * t + 5 < vertices.size(); ++t) {
        Vector3 offset = dirs[t] * (dt * triangleSpeeds[t]);
        // Elapsed time times gravity is the falling speed so far, and times dt the distance for
        // this frame. At 9.81 and steps of 0.1 s the first two frames add 0.0981 and 0.1962.
        if (useGravity) offset += g * (explosionTime * dt);
        const Quaternion spin = Quat::AngleAxis(triangleRotationSpeeds[t] * dt, triangleRotationAxes[t]);
        const Vector3 c = triangleCurrentCentroids[t];
        const Vector3 moved = c + offset;
        for (size_t j = 6 * t; j < 6 * t + 3; ++j) {
            // Spin about the old centroid, then place at the moved one. The centroid is stored
            // only after all three corners have used the old value.
            vertices[j] = spin * (vertices[j] - c) + moved;
            if (hasNormals) normals[j] = spin * normals[j];
            if (hasTangents) tangents[j] = Vector4(spin * Vector3(tangents[j]), 0.0f);
        }
        triangleCurrentCentroids[t] = moved;
    }
    SetBackTriangleVertices(vertices, normals, tangents, static_cast<int>(n));
    mesh->vertices = vertices;
    if (hasNormals) mesh->normals = normals;
    if (hasTangents) mesh->tangents = tangents;
    mesh->recalculateBounds();
    mesh->apply();
}

}  // namespace cc::game
