/*
 * Scalar, vector, quaternion and matrix helpers on top of GLM, taking and returning degrees where
 * GLM works in radians. The angle functions build on Repeat and DeltaAngle, which handle the wrap
 * at 360, and the quaternion functions build on AngleAxis and Normalize. Degenerate input such as
 * a zero-length direction mostly yields a neutral result, zero or identity, instead of a division
 * by zero. Nothing here keeps state between calls; SmoothDamp leaves its velocity with the caller.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace cc {

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Mathf {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a > b: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends return 0 to
// avoid dividing by zero.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }

float Repeat(float t, float length) {
    if (length == 0) return 0;
    // floor rounds towards minus infinity, so negative input wraps upwards: -30 with length 360
    // gives -30 + 360 = 330. The clamp absorbs rounding error, which means the result can equal
    // length itself.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // One full cycle is twice the length. PingPong(5, 3) wraps to 5 in 0..6, then gives 3 - |5 -
    // 3| = 1, on the way back down.
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Going from 10 to 350 wraps to 340 and becomes -20; from 350 to 10 it is already 20. A
    // difference of exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: LerpAngle(350, 10, 0.5) is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    // Within reach, target is returned as passed in. Otherwise the result carries on from current
    // and may leave 0..360: from 350 towards 10 with a step of 15 it gives 365.
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 has zero slope at both ends, so motion eases in and out; t = 0.25
    // becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Steps a critically damped spring towards target. The caller must keep velocity between calls and
// pass the same variable back, since the spring's momentum lives there.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x, the decay over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance chased is what limits the speed. The working target is pulled in to
    // match, while original keeps the real goal for the overshoot test below.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // The two comparisons agree when the step has reached or crossed the goal from the side it
    // started on; the result then snaps to it and the velocity drops to zero.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

bool Approximately(float a, float b) {
    // The tolerance scales with the larger magnitude, so 0 and 1e-7 are not approximately equal.
    // The Epsilon term keeps the strict comparison true for two zeros.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float Round(float v) { return std::nearbyint(v); }  // default rounding mode is to-nearest-even
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
bool IsFinite(float v) { return std::isfinite(v); }

namespace {
// Ken Perlin's reference permutation, repeated so lookups never wrap.
const int kPerm[512] = {
#define P151 151,160,137,91,90,15,131,13,201,95,96,53,194,233,7,225,140,36,103,30,69,142,8,99,37,240,21,10,23,190,6,148,247,120,234,75,0,26,197,62,94,252,219,203,117,35,11,32,57,177,33,88,237,149,56,87,174,20,125,136,171,168,68,175,74,165,71,134,139,48,27,166,77,146,158,231,83,111,229,122,60,211,133,230,220,105,92,41,55,46,245,40,244,102,143,54,65,25,63,161,1,216,80,73,209,76,132,187,208,89,18,169,200,196,135,130,116,188,159,86,164,100,109,198,173,186,3,64,52,217,226,250,124,123,5,202,38,147,118,126,255,82,85,212,207,206,59,227,47,16,58,17,182,189,28,42,223,183,170,213,119,248,152,2,44,154,163,70,221,153,101,155,167,43,172,9,129,22,39,253,19,98,108,110,79,113,224,232,178,185,112,104,218,246,97,228,251,34,242,193,238,210,144,12,191,179,162,241,81,51,145,235,249,14,239,107,49,192,214,31,181,199,106,157,184,84,204,176,115,121,50,45,127,4,150,254,138,236,205,93,222,114,67,29,24,72,243,141,128,195,78,66,215,61,156,180
    P151, P151
#undef P151
};
// Its first and second derivatives are zero at 0 and 1, so neighbouring noise cells join without
// visible creases.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// The low three bits of the hash choose one of eight gradients, and the result is that gradient's
// dot product with the offset (x, y).
float grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}
}  // namespace

float PerlinNoise(float x, float y) {
    // The mask maps cells into 0..255, negatives included (-1 becomes 255), so the pattern repeats
    // every 256 units.
    int xi = static_cast<int>(std::floor(x)) & 255;
    int yi = static_cast<int>(std::floor(y)) & 255;
    float xf = x - std::floor(x), yf = y - std::floor(y);
    float u = fade(xf), v = fade(yf);
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table.
    int aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
    int ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
    float x1 = LerpUnclamped(grad(aa, xf, yf), grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(grad(ab, xf, yf - 1), grad(bb, xf - 1, yf - 1), u);
    float n = LerpUnclamped(x1, x2, v);  // about -1..1
    // At whole-number coordinates the offsets and fade weights are zero, so the noise there is
    // exactly 0.5.
    return Clamp01((n + 1.0f) * 0.5f);
}

}  // namespace Mathf

namespace Vec {
Vector3 forward() { return {0, 0, 1}; }
Vector3 up() { return {0, 1, 0}; }
Vector3 right() { return {1, 0, 0}; }
float magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
float sqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
Vector3 normalized(const Vector3& v) {
    float m = magnitude(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
float distance(const Vector3& a, const Vector3& b) { return magnitude(a - b); }
float dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
Vector3 lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float m = magnitude(d);
    // The zero test matters when maxDistance is negative: that moves away from target, and
    // coincident points have no direction to divide out.
    if (m <= maxDistance || m == 0.0f) return target;
    return current + d / m * maxDistance;
}
Vector3 project(const Vector3& v, const Vector3& n) {
    float sq = glm::dot(n, n);
    // Dividing by the squared length means n need not be normalised.
    return sq < Mathf::Epsilon ? Vector3(0) : n * (glm::dot(v, n) / sq);
}
Vector3 projectOnPlane(const Vector3& v, const Vector3& n) { return v - project(v, n); }
Vector3 clampMagnitude(const Vector3& v, float maxLength) {
    float m = magnitude(v);
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}
float angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(sqrMagnitude(from) * sqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly beyond 1, where acos returns NaN, hence the clamp.
    return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = angle(from, to);
    // Positive when the turn from `from` to `to` is counter-clockwise seen with axis pointing at
    // the viewer; a zero dot product also counts as positive.
    return glm::dot(axis, glm::cross(from, to)) < 0 ? -a : a;
}
bool isFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float magnitude(const Vector2& v) { return std::sqrt(glm::dot(v, v)); }
Vector2 normalized(const Vector2& v) {
    float m = magnitude(v);
    return m > 1e-5f ? v / m : Vector2(0);
}
float distance(const Vector2& a, const Vector2& b) { return magnitude(a - b); }
}  // namespace Vec

namespace Quat {
namespace {
float wrapDegrees(float d) {
    float r = Mathf::Repeat(d, 360.0f);
    // Repeat can return 360 itself, for example for a tiny negative angle lost to rounding; this
    // keeps the range half-open.
    return r >= 360.0f ? 0.0f : r;
}
}  // namespace

Quaternion identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = Vec::normalized(axis);
    if (n == Vector3(0)) return identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}
Quaternion Euler(const Vector3& d) { return Euler(d.x, d.y, d.z); }

Vector3 EulerAngles(const Quaternion& qIn) {
    Quaternion q = Normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);  // m[col][row]
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1], m20 = m[0][2], m00 = m[0][0];
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // The shared factor cos(x) cancels inside each atan2. Near +-90 degrees of pitch it vanishes
    // and y and z turn about the same line, so the whole turn is given to y and z is set to 0.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        y = std::atan2(-m20, m00);
        z = 0;
    }
    return {wrapDegrees(x * Mathf::Rad2Deg), wrapDegrees(y * Mathf::Rad2Deg), wrapDegrees(z * Mathf::Rad2Deg)};
}

Vector3 EulerAnglesNear(const Quaternion& q, const Vector3& hint) {
    Vector3 a = EulerAngles(q);
    // The same rotation is also (180 - x, y + 180, z + 180); pick whichever reading is closer
    // to the previous one so pitch winds continuously through +-90 degrees.
    Vector3 b(wrapDegrees(180.0f - a.x), wrapDegrees(a.y + 180.0f), wrapDegrees(a.z + 180.0f));
    auto dist = [&](const Vector3& v) {
        return std::fabs(Mathf::DeltaAngle(hint.x, v.x)) + std::fabs(Mathf::DeltaAngle(hint.y, v.y)) +
               std::fabs(Mathf::DeltaAngle(hint.z, v.z));
    };
    // For Euler(100, 0, 0), a reads (80, 180, 180) and b reads (100, 0, 0), so a hint near 100
    // selects b. The small margin keeps a when both are equally close.
    return dist(b) + 1e-3f < dist(a) ? b : a;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = Vec::normalized(forward);
    if (f == Vector3(0)) return identity();
    Vector3 r = glm::cross(up, f);
    if (Vec::sqrMagnitude(r) < 1e-10f) {
        // Looking straight along `up`: any right axis will do, keep it stable.
        r = glm::cross(std::fabs(f.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1), f);
    }
    r = Vec::normalized(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return Normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = Vec::normalized(from), b = Vec::normalized(to);
    if (a == Vector3(0) || b == Vector3(0)) return identity();
    return Normalize(glm::rotation(a, b));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return Normalize(glm::slerp(a, b, Mathf::Clamp01(t))); }
Quaternion Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign blends along the shorter arc.
    Quaternion b = glm::dot(a, bIn) < 0 ? -bIn : bIn;
    return Normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}
float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(Normalize(a), Normalize(b)));
    // Anything closer than about 0.16 degrees reads as exactly 0, which RotateTowards relies on to
    // finish on `to` and to avoid dividing by zero.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(std::min(d, 1.0f)) * 2.0f * Mathf::Rad2Deg;
}
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float a = Angle(from, to);
    if (a == 0.0f) return to;
    return Normalize(glm::slerp(from, glm::dot(from, to) < 0 ? -to : to, std::min(1.0f, maxDegrees / a)));
}
Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Quaternion Normalize(const Quaternion& q) {
    float len = std::sqrt(glm::dot(q, q));
    return len < 1e-12f ? identity() : q / len;
}
bool isFinite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
}  // namespace Quat

namespace Mat {
Matrix4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
    Matrix4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns applies scale first, then rotation, then translation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t, 1.0f);
    return m;
}
// With w = 1 the translation applies; transformVector uses w = 0 to leave it out. There is no
// perspective divide.
Vector3 transformPoint(const Matrix4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }
Vector3 transformVector(const Matrix4& m, const Vector3& v) { return Vector3(m * Vector4(v, 0.0f)); }
Matrix4 inverse(const Matrix4& m) { return glm::inverse(m); }
}  // namespace Mat

}  // namespace cc
