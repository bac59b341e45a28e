#pragma once
// Clips everything below its element to the element's rect (its screen-aligned bounds), for
// drawing and for hit tests: a scroll list's viewport carries one. Mask does the same and can
// hide its own graphic.
#include "platform/engine/Component.h"

namespace cc::ui {

class RectMask2D : public Component {};

class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace cc::ui
