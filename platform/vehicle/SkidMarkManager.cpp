/*
 * Stores tyre marks as linked sections in a fixed-size ring. addSkidMark appends or overwrites a
 * section and returns its index for the caller's next call, and quads() joins each section to its
 * previous one for drawing.
 */
#include "platform/vehicle/SkidMarkManager.h"

#include <algorithm>
#include <cmath>

namespace cc {

int SkidMarkManager::addSkidMark(const Vector3& position, const Vector3& normal, float intensity, int previous) {
    if (!Vec::isFinite(position) || !Vec::isFinite(normal) || !std::isfinite(intensity)) return -1;
    const int capacity = std::max(16, maxMarks);
    // An index beyond the stored sections, such as one held since clear(), starts a new strip.
    if (previous >= static_cast<int>(sections_.size())) previous = -1;
    Vector3 n = Vec::normalized(normal);
    if (Vec::sqrMagnitude(n) < 0.5f) n = Vector3(0, 1, 0);
    SkidSection s;
    s.position = position + n * groundOffset;
    s.normal = n;
    s.intensity = std::clamp(intensity, 0.0f, 1.0f);
    s.previous = previous;
    // A strip's first section has no travel direction yet, so +Z stands in.
    Vector3 dir(0, 0, 1);
    if (previous >= 0) {
        const SkidSection& p = sections_[static_cast<size_t>(previous)];
        Vector3 d = s.position - p.position;
        if (Vec::magnitude(d) < minDistance) return previous;
        dir = Vec::normalized(d);
    }
    Vector3 across = Vec::normalized(Vec::cross(dir, n));
    if (Vec::sqrMagnitude(across) < 0.5f) across = Vector3(1, 0, 0);
    float half = std::max(0.0f, std::isfinite(markWidth) ? markWidth : 0.0f) * 0.5f;
    s.left = s.position + across * half;
    s.right = s.position - across * half;
    int index;
    if (static_cast<int>(sections_.size()) < capacity) {
        index = static_cast<int>(sections_.size());
        sections_.push_back(s);
    } else {
        index = next_ % capacity;
        // Anything that continued the overwritten section starts afresh.
        for (SkidSection& o : sections_)
            if (o.previous == index) o.previous = -1;
        // A wheel may be continuing the very section being replaced; without this the new one
        // would link to itself.
        if (s.previous == index) s.previous = -1;
        sections_[static_cast<size_t>(index)] = s;
    }
    next_ = (index + 1) % capacity;
    ++revision_;
    return index;
}

// Strip starts yield nothing, so a strip of 5 sections gives 4 quads.
std::vector<SkidMarkManager::Quad> SkidMarkManager::quads() const {
    std::vector<Quad> out;
    for (const SkidSection& s : sections_) {
        if (s.previous < 0 || s.previous >= static_cast<int>(sections_.size())) continue;
        const SkidSection& p = sections_[static_cast<size_t>(s.previous)];
        out.push_back({{p.left, p.right, s.right, s.left}, s.intensity});
    }
    return out;
}

void SkidMarkManager::clear() {
    sections_.clear();
    next_ = 0;
    // The revision goes up instead of back to zero, so a cached copy is seen as outdated.
    ++revision_;
}

}  // namespace cc
