#pragma once
// Screen-space 2D drawing shared by both user-interface toolkits and the renderer: the UI
// code fills a list of quads each frame, the GL backend draws them in order after the 3D scene
// (the null backend ignores them). Coordinates are pixels with the origin at the top-left.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace cc {

class Texture2D;

struct DrawQuad {
    // Corners in pixels, clockwise from top-left (so rotated quads are possible).
    Vector2 corners[4];
    Vector2 uv[4];  // texture coordinates per corner (v = 0 at the bottom of the texture)
    Color color = Color::white();
    std::shared_ptr<Texture2D> texture;  // null: plain colour
    Rect clip{0, 0, 1e9f, 1e9f};         // scissor rect in pixels
};

class DrawList2D {
public:
    void clear() { quads_.clear(); }
    void add(const DrawQuad& q) { quads_.push_back(q); }
    // Axis-aligned rect with the whole texture (or uvRect) and a tint.
    void addRect(const Rect& r, const Color& c, std::shared_ptr<Texture2D> tex = nullptr,
                 const Rect& uvRect = Rect(0, 0, 1, 1));
    const std::vector<DrawQuad>& quads() const { return quads_; }

    // The list the current engine draws this frame (an engine slot). The first call in a new
    // frame empties it, so the list is filled anew every frame and never grows headless.
    static DrawList2D& current();

private:
    std::vector<DrawQuad> quads_;
    int64_t frame_ = -1;  // the frame the quads belong to
};

}  // namespace cc
