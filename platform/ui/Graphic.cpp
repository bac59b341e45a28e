/*
 * Turns a rect in an element's own units into a textured quad on the draw list. addLocalRect
 * orders the corners and hands them to addLocalQuad, which maps each through the context's
 * transform and passes the clip along.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/RectTransform.h"

namespace cc::ui {

RectTransform* Graphic::rectTransform() const { return sceneObject().getComponent<RectTransform>(); }

Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void addLocalQuad(const DrawContext& ctx, const Vector2 corners[4], const Vector2 uv[4], const Color& c,
                  const std::shared_ptr<Texture2D>& tex) {
    DrawQuad q;
    for (int i = 0; i < 4; ++i) {
        q.corners[i] = ctx.toDraw.apply(corners[i]);
        q.uv[i] = uv[i];
    }
    q.color = c;
    q.texture = tex;
    q.clip = ctx.clip;
    ctx.list->add(q);
}

void addLocalRect(const DrawContext& ctx, const Rect& r, const Rect& uv, const Color& c,
                  const std::shared_ptr<Texture2D>& tex) {
    // Both arrays start at the top left and go clockwise; yMax is the top because local units run
    // y up.
    const Vector2 corners[4] = {{r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMin()}};
    const Vector2 uvs[4] = {{uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
    addLocalQuad(ctx, corners, uvs, c, tex);
}

}  // namespace cc::ui
