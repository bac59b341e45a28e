/*
 * Draws a single tinted rect, with a white texture when none is set.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/Texture2D.h"

namespace cc::ui {

void RawImage::populate(const DrawContext& ctx) const {
    addLocalRect(ctx, ctx.rect, uvRect, ctx.tint, texture ? texture : Texture2D::white());
}

}  // namespace cc::ui
