#pragma once
// Skid marks left by sliding or spinning tyres, kept as strips of sections in a ring buffer
// for a renderer to draw (each section: centre, left and right edge, strength). Marks fade in
// strength with the slip that made them; the oldest are overwritten when the buffer is full.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"

namespace cc {

struct SkidSection {
    Vector3 position{0.0f};
    Vector3 normal{0, 1, 0};
    Vector3 left{0.0f}, right{0.0f};  // edges of the mark, markWidth apart
    float intensity = 0.0f;           // 0..1, the renderer's alpha
    int previous = -1;                // the section this one continues (-1 starts a strip)
};

class SkidMarkManager : public Component {
public:
    float markWidth = 0.35f;       // metres
    float groundOffset = 0.02f;    // lifted off the ground against z-fighting
    float minDistance = 0.25f;     // between sections of one strip
    int maxMarks = 2048;

    // Adds a section continuing `previous` (or starting a strip with -1); returns its index,
    // which the caller passes back for the next section. Too close to `previous`: nothing is
    // added and `previous` is returned. Non-finite input ends the strip (-1).
    int addSkidMark(const Vector3& position, const Vector3& normal, float intensity, int previous);
    const std::vector<SkidSection>& sections() const { return sections_; }
    int count() const { return static_cast<int>(sections_.size()); }
    // Quads for drawing: four corners per joined pair of sections, with their strength.
    struct Quad {
        Vector3 corners[4];  // previous left, previous right, right, left
        float intensity = 0.0f;
    };
    std::vector<Quad> quads() const;
    // Changes whenever a section is added or the marks are cleared (lets a renderer cache).
    uint64_t revision() const { return revision_; }
    void clear();

private:
    std::vector<SkidSection> sections_;
    int next_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace cc
