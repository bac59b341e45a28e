#pragma once
// A 2D affine transform (rotation, scale, translation) used for user-interface layout, drawing
// and hit tests: p' = (a*x + c*y + tx, b*x + d*y + ty).
#include "platform/core/Math.h"

namespace cc::ui {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D rotation(float degrees);
    // this * o: apply o first, then this.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The inverse, or identity when the transform is degenerate (zero scale: nothing can be hit).
    bool invert(Affine2D& out) const;
    bool isAxisAligned() const { return b == 0 && c == 0; }
};

}  // namespace cc::ui
