/*
 * A seeded generator whose 64-bit output feeds the floats, ranges, points and rotations here. The
 * same seed and the same order of calls reproduce the same results. Two shared streams, global()
 * and looks(), are fetched from the current Slots and seeded together.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/Slots.h"

namespace cc {

namespace {
uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(uint64_t seed) { setSeed(seed); }

void Random::setSeed(uint64_t seed) {
    // splitmix advances seed by reference, so the four words differ; even seed 0 avoids the
    // all-zero state, from which xoshiro never leaves.
    for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::nextU64() {  // xoshiro256**
    uint64_t result = rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

float Random::value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(nextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
    if (max <= min) return min;
    // max is exclusive: range(2, 5) has a span of 3 and yields 2, 3 or 4. Widening to 64 bits
    // keeps the subtraction from overflowing.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(nextU64() % span));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        // Rejecting points outside the sphere keeps the density even, at the cost of a varying
        // number of draws per call.
        if (Vec::sqrMagnitude(p) <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float m = Vec::magnitude(p);
        // Points very near the centre are redrawn, as dividing by a tiny length magnifies
        // rounding.
        if (m > 1e-3f) return p / m;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quaternion Random::rotation() {
    // Shoemake's uniform random rotation.
    float u1 = value(), u2 = value() * 2 * Mathf::PI, u3 = value() * 2 * Mathf::PI;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return Quat::Normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

Random& Random::global() { return Slots::current().get<Random>(); }

namespace {
// Keeps the looks' sequence apart from the game's for the same seed.
constexpr uint64_t kLooksSalt = 0x6C6F6F6B73ull;
// Without a type of its own, looks() would make the same get<Random>() request as global().
struct LooksStream {
    Random stream{kLooksSalt};
};
}  // namespace

Random& Random::looks() { return Slots::current().get<LooksStream>().stream; }

void Random::seedEngineStreams(uint64_t seed) {
    global().setSeed(seed);
    looks().setSeed(seed ^ kLooksSalt);
}

}  // namespace cc
