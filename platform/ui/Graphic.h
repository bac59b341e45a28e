#pragma once
// Base of everything a canvas draws (images, texts). A graphic fills its RectTransform's rect;
// it is a ray cast target unless told otherwise.
#include <memory>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/Affine2D.h"

namespace cc {
class DrawList2D;
class Texture2D;
}  // namespace cc

namespace cc::ui {

class RectTransform;

// Where and how a graphic draws this frame.
struct DrawContext {
    DrawList2D* list = nullptr;
    Affine2D toDraw;  // local units to draw-list pixels (origin top-left, y down)
    Rect rect;        // the element's own rect in local units (y up)
    Color tint = Color::white();  // the graphic's colour with group alpha and state tint applied
    float pixelsPerUnit = 1.0f;
    Rect clip{0, 0, 1e9f, 1e9f};  // draw-list pixels; quads outside it are cut
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Multiplied into the colour by selectable controls (pressed, disabled); white otherwise.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    virtual void populate(const DrawContext& ctx) const = 0;
};

// Draws a local-space quad given its corners top-left, top-right, bottom-right, bottom-left.
void addLocalQuad(const DrawContext& ctx, const Vector2 corners[4], const Vector2 uv[4], const Color& c,
                  const std::shared_ptr<Texture2D>& tex);
// An axis-aligned local rect (y up) with a uv rect.
void addLocalRect(const DrawContext& ctx, const Rect& local, const Rect& uv, const Color& c,
                  const std::shared_ptr<Texture2D>& tex);
Color multiply(const Color& a, const Color& b);

}  // namespace cc::ui
