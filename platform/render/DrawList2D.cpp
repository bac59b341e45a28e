#include "platform/render/DrawList2D.h"

#include "platform/core/Slots.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace cc {

void DrawList2D::addRect(const Rect& r, const Color& c, std::shared_ptr<Texture2D> tex, const Rect& uv) {
    DrawQuad q;
    q.corners[0] = {r.x, r.y};
    q.corners[1] = {r.x + r.width, r.y};
    q.corners[2] = {r.x + r.width, r.y + r.height};
    q.corners[3] = {r.x, r.y + r.height};
    // Top of the rect shows the top of the texture (v = 1).
    q.uv[0] = {uv.x, uv.y + uv.height};
    q.uv[1] = {uv.x + uv.width, uv.y + uv.height};
    q.uv[2] = {uv.x + uv.width, uv.y};
    q.uv[3] = {uv.x, uv.y};
    q.color = c;
    q.texture = std::move(tex);
    quads_.push_back(std::move(q));
}

DrawList2D& DrawList2D::current() {
    DrawList2D& list = Slots::current().get<DrawList2D>();
    if (!Engine::current()) return list;  // no frames without an engine: the caller clears
    const int64_t frame = Time::frameCount();
    if (list.frame_ != frame) {
        list.quads_.clear();
        list.frame_ = frame;
    }
    return list;
}

}  // namespace cc
