#pragma once
// The root of a screen overlay: its elements are laid out in canvas units and drawn over the
// 3D scene, canvases with a higher sorting order in front. With ScaleWithScreenSize the canvas
// unit grows with the screen; with the Expand match the whole reference area stays on every
// screen (the canvas only gains room beyond it), so elements pinned to its edges and corners
// stay inside at any aspect ratio. A canvas that fits the safe area lays out (and scales) in
// the screen less what covers its top and bottom edges (a banner; see SafeArea.h).
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/ui/Affine2D.h"

namespace cc::ui {

struct ElementLayout;

enum class RenderMode { ScreenSpaceOverlay };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// How ScaleWithScreenSize fits the reference resolution: a blend of width and height, the
// smaller scale (the reference area always fits) or the larger one (it always fills).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0: scale follows the width, 1: the height; between: a logarithmic blend.
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f;  // for ConstantPixelSize
    // Lay out beside the overlays along the screen's edges, not under them (root canvases).
    bool fitSafeArea = false;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // True when no ancestor carries a canvas (nested canvases lay out like any element).
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The area the canvas lays out in, in screen pixels (y up): the whole screen, or the safe
    // area when it fits that.
    Rect screenArea() const;
    // That area in canvas units (origin bottom-left) and its map to screen pixels.
    ElementLayout rootLayout() const;
    // The screen itself, one unit per pixel.
    static ElementLayout screenLayout();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace cc::ui
