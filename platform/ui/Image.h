#pragma once
// A picture (or a plain coloured rect without one). Filled images show only a part of the
// picture: a horizontal or vertical bar, or a radial sweep (timer rings), by fillAmount.
#include <memory>

#include "platform/ui/Graphic.h"

namespace cc::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Horizontal: Left = 0, Right = 1. Vertical: Bottom = 0, Top = 1. Radial360: Bottom = 0,
// Right = 1, Top = 2, Left = 3 (where the sweep starts).
namespace FillOrigin {
constexpr int Left = 0, Right = 1;
constexpr int Bottom = 0, Top = 1;
constexpr int RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3;
}  // namespace FillOrigin

class Image : public Graphic {
public:
    std::shared_ptr<Texture2D> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void populate(const DrawContext& ctx) const override;
    // The rect the picture occupies inside `rect` (smaller than it with preserveAspect).
    Rect drawRect(const Rect& rect) const;
};

}  // namespace cc::ui
