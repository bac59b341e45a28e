#pragma once
// Math types and the degree-based helpers the game code is written against.
// Axes: +X right, +Y up, +Z forward. Angles are in degrees unless a name says otherwise.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/mat4x4.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cc {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color lerp(const Color& a, const Color& b, float t);
    bool operator==(const Color&) const = default;
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the max edges so neighbouring rects never both contain a point.
    constexpr bool contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const Rect&) const = default;
};

namespace Mathf {
constexpr float PI = 3.14159265358979323846f;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;
constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// Clamped: t outside 0..1 is held at the ends.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
// Shortest signed difference from `current` to `target`, in -180..180.
float DeltaAngle(float current, float target);
// Lerp that takes the short way round 360 degrees.
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
// t wrapped into 0..length (always non-negative).
float Repeat(float t, float length);
// t bounced back and forth between 0 and length.
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
bool Approximately(float a, float b);
float Sign(float v);  // 1 for v >= 0, else -1
// Halves go to the even number (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
float Round(float v);
int FloorToInt(float v);
int CeilToInt(float v);
// Classic 2D Perlin noise, roughly in 0..1.
float PerlinNoise(float x, float y);
bool IsFinite(float v);
}  // namespace Mathf

namespace Vec {
Vector3 forward();
Vector3 up();
Vector3 right();
float magnitude(const Vector3& v);
float sqrMagnitude(const Vector3& v);
Vector3 normalized(const Vector3& v);  // zero stays zero
float distance(const Vector3& a, const Vector3& b);
float dot(const Vector3& a, const Vector3& b);
Vector3 cross(const Vector3& a, const Vector3& b);
Vector3 lerp(const Vector3& a, const Vector3& b, float t);  // clamped
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance);
Vector3 project(const Vector3& v, const Vector3& onNormal);
Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);
Vector3 clampMagnitude(const Vector3& v, float maxLength);
// Unsigned angle in degrees between two directions.
float angle(const Vector3& from, const Vector3& to);
float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
bool isFinite(const Vector3& v);
float magnitude(const Vector2& v);
Vector2 normalized(const Vector2& v);
float distance(const Vector2& a, const Vector2& b);
}  // namespace Vec

namespace Quat {
Quaternion identity();
// Rotation by z, then x, then y degrees about the fixed axes.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Inverse of Euler(): each axis read back in 0..360.
Vector3 EulerAngles(const Quaternion& q);
// The Euler reading of q that is closest to `hint` (both 0..360 per axis): lets a caller that
// reads every frame see pitch wind through a whole turn instead of folding back at 90 degrees.
Vector3 EulerAnglesNear(const Quaternion& q, const Vector3& hint);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+Z) looks along `forward` with `up` as close as possible to up.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // clamped
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);   // clamped, normalised
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
Quaternion Inverse(const Quaternion& q);
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Normalize(const Quaternion& q);
bool isFinite(const Quaternion& q);
}  // namespace Quat

// Column-major TRS matrix helpers.
namespace Mat {
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
Vector3 transformPoint(const Matrix4& m, const Vector3& p);
Vector3 transformVector(const Matrix4& m, const Vector3& v);
Matrix4 inverse(const Matrix4& m);
}  // namespace Mat

}  // namespace cc
