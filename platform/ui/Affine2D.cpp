/*
 * Builds rotations and inverts transforms, with the return value telling whether an inverse
 * exists.
 */
#include "platform/ui/Affine2D.h"

#include <cmath>

namespace cc::ui {

Affine2D Affine2D::rotation(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// Pass a different object as out: its fields are written while this transform's are still being
// read.
bool Affine2D::invert(Affine2D& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        out = {};
        return false;
    }
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    // Needs the inverted linear part from above: scale 2 with tx 10 gives a = 0.5 and tx = -5.
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
}

}  // namespace cc::ui
