#pragma once
// A texture drawn as it is over the element's rect, with an optional part of it (uvRect):
// for pictures that arrive at run time (downloaded icons, banners).
#include <memory>

#include "platform/ui/Graphic.h"

namespace cc::ui {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;  // null: a plain coloured rect
    Rect uvRect{0, 0, 1, 1};

    void populate(const DrawContext& ctx) const override;
};

}  // namespace cc::ui
