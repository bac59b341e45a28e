/*
 * Builds simple box-collider track parts and the waypoint path of a loop. The three builders each
 * create an object, place it and size its collider; ground and ramp work back from the wanted top
 * surface to the box's centre. loopWaypoints makes the closed list of points that distanceFromLoop
 * can measure against.
 */
#include "platform/vehicle/TrackPieces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider.h"

namespace cc {

SceneObject* TrackPieces::ground(const std::string& name, const Vector3& center, const Vector2& size, float top,
                                 float thickness) {
    SceneObject* g = SceneObject::create(name);
    g->setTag("Ground");
    // center.y is ignored: top 0 with thickness 1 puts the box's centre at -0.5.
    g->transform().setPosition({center.x, top - thickness * 0.5f, center.z});
    g->addComponent<BoxCollider>()->setSize({size.x, thickness, size.y});
    return g;
}

SceneObject* TrackPieces::ramp(const std::string& name, const Vector3& start, float heading, float length,
                               float height, float width) {
    SceneObject* r = SceneObject::create(name);
    r->setTag("Ground");
    float slope = std::atan2(height, length) * Mathf::Rad2Deg;
    // The box is as long as the slope, not its footprint: length 4 and height 3 need 5, at about
    // 36.9 degrees.
    float surface = std::sqrt(length * length + height * height);
    const float thickness = 0.5f;
    Quaternion rot = Quat::Euler(0.0f, heading, 0.0f) * Quat::Euler(-slope, 0.0f, 0.0f);
    // The box's top face runs from `start` up to the lip.
    Vector3 mid = start + Quat::Euler(0.0f, heading, 0.0f) * Vector3(0, height * 0.5f, length * 0.5f);
    // Shifts by half the thickness along the ramp's own tilted axis, so the top face, not the
    // centre, lies on the line.
    Vector3 down = rot * Vector3(0, -thickness * 0.5f, 0);
    r->transform().setPositionAndRotation(mid + down, rot);
    r->addComponent<BoxCollider>()->setSize({width, thickness, surface});
    return r;
}

SceneObject* TrackPieces::wall(const std::string& name, const Vector3& center, const Vector3& size, float heading) {
    SceneObject* w = SceneObject::create(name);
    w->transform().setPositionAndRotation(center, Quat::Euler(0.0f, heading, 0.0f));
    w->addComponent<BoxCollider>()->setSize(size);
    return w;
}

// Takes the smallest distance to any segment, with the modulo linking the last point to the first.
// An empty loop gives 0.
float TrackPieces::distanceFromLoop(const std::vector<Vector3>& loop, const Vector3& p) {
    float best = loop.empty() ? 0.0f : std::numeric_limits<float>::max();
    const Vector2 q(p.x, p.z);
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2 a(loop[i].x, loop[i].z), b(loop[(i + 1) % loop.size()].x, loop[(i + 1) % loop.size()].z);
        const Vector2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        // Clamping keeps the nearest point within the segment. Repeated points make len2 zero and
        // are measured as a single point.
        const float t = len2 > 0.0f ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

// Each part leaves out the corner that its neighbour supplies, so no point appears twice. With 12
// per turn the list has 4 + 13 + 3 + 12 = 32 points.
std::vector<Vector3> TrackPieces::loopWaypoints(const Vector3& origin, float straight, float radius,
                                                int pointsPerTurn) {
    std::vector<Vector3> pts;
    const int steps = std::max(2, pointsPerTurn);
    // First straight along +Z at x = 0, turn left around (−radius, L), back along −Z, turn home.
    for (int i = 0; i < 4; ++i) pts.push_back(origin + Vector3(0, 0, straight * static_cast<float>(i) / 4.0f));
    Vector3 c1 = origin + Vector3(-radius, 0, straight);
    for (int i = 0; i <= steps; ++i) {
        float a = Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(c1 + Vector3(radius * std::cos(a), 0, radius * std::sin(a)));
    }
    for (int i = 1; i < 4; ++i)
        pts.push_back(origin + Vector3(-2 * radius, 0, straight - straight * static_cast<float>(i) / 4.0f));
    Vector3 c2 = origin + Vector3(-radius, 0, 0);
    // Stops one step short of the origin, which is already the first point.
    for (int i = 0; i < steps; ++i) {
        float a = Mathf::PI + Mathf::PI * static_cast<float>(i) / static_cast<float>(steps);
        pts.push_back(c2 + Vector3(radius * std::cos(a), 0, radius * std::sin(a)));
    }
    return pts;
}

}  // namespace cc
