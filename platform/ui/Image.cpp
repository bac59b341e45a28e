/*
 * Draws a picture as one quad, or a partly filled one as a cut quad or a fan of triangles.
 * populate first settles the rect with drawRect, then chooses by type, amount and method. Texture
 * coordinates are cut along with the shape, so a partial fill uncovers the picture instead of
 * squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Texture2D.h"

namespace cc::ui {

namespace {
// A point of the unit square [-1, 1]^2 boundary in the direction of `degrees` (CCW from +x).
Vector2 squareEdge(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(r), std::sin(r)};
    // The larger component of a unit vector is at least about 0.707, so this never divides by
    // zero; 45 degrees gives (1, 1).
    const float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
}
// fmod keeps the sign of its argument, so -405 leaves -45, which becomes 315 here.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
}  // namespace

Rect Image::drawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || sprite->height() <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    float w = rect.width, h = rect.height;
    // A 200 x 100 rect with a square picture gives w = 100, placed 50 from the left.
    if (w / h > aspect) w = h * aspect;
    else h = w / aspect;
    return Rect(rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h);
}

void Image::populate(const DrawContext& ctx) const {
    const Rect r = drawRect(ctx.rect);
    const auto tex = sprite ? sprite : Texture2D::white();
    if (type == ImageType::Simple || fillAmount >= 1.0f) {
        addLocalRect(ctx, r, Rect(0, 0, 1, 1), ctx.tint, tex);
        return;
    }
    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * amount;
        const bool fromRight = fillOrigin == FillOrigin::Right;
        const Rect part(fromRight ? r.xMax() - w : r.x, r.y, w, r.height);
        // With an amount of 0.25 from the right, u runs from 0.75 to 1.
        const Rect uv(fromRight ? 1.0f - amount : 0.0f, 0.0f, amount, 1.0f);
        addLocalRect(ctx, part, uv, ctx.tint, tex);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * amount;
        const bool fromTop = fillOrigin == FillOrigin::Top;
        const Rect part(r.x, fromTop ? r.yMax() - h : r.y, r.width, h);
        const Rect uv(0.0f, fromTop ? 1.0f - amount : 0.0f, 1.0f, amount);
        addLocalRect(ctx, part, uv, ctx.tint, tex);
        return;
    }
    // Radial: a fan of triangles from the centre along the rect's edge, worked out in the unit
    // square so the sweep angle is the same for any aspect ratio.
    static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 360.0f;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    // Angles measured from the start of the sweep. Each corner of the rect inside the sweep
    // becomes a stop, or a triangle would cut straight across it. Half a clockwise sweep from the
    // bottom gives 0, 45, 135 and 180: three triangles.
    std::vector<float> stops{0.0f};
    for (int k = 0; k < 4; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        const float t = wrap360(dir * (corner - start));
        if (t > 0.0f && t < sweep) stops.push_back(t);
    }
    std::sort(stops.begin(), stops.end());
    stops.push_back(sweep);
    auto local = [&](Vector2 unit) {
        return Vector2{r.x + (unit.x + 1.0f) * 0.5f * r.width, r.y + (unit.y + 1.0f) * 0.5f * r.height};
    };
    auto uvOf = [](Vector2 unit) { return Vector2{(unit.x + 1.0f) * 0.5f, (unit.y + 1.0f) * 0.5f}; };
    const Vector2 c{0, 0};
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const Vector2 a = squareEdge(start + dir * stops[i]);
        const Vector2 b = squareEdge(start + dir * stops[i + 1]);
        // The last corner is repeated, which makes the quad a triangle.
        const Vector2 corners[4] = {local(c), local(a), local(b), local(b)};
        const Vector2 uvs[4] = {uvOf(c), uvOf(a), uvOf(b), uvOf(b)};
        addLocalQuad(ctx, corners, uvs, ctx.tint, tex);
    }
}

}  // namespace cc::ui
