#pragma once
// The framework's spinning "please wait" picture, shared by the loading indicator, the screen
// optimizer and the pre-ad: it turns by 30 degrees every 0.1 s of real time, sits centred on the
// screen at a fifth of the size that would fill it, and turns about the screen centre.
#include <memory>

#include "platform/core/Math.h"

namespace cc {

class Texture2D;

// Advances `angle` (degrees, 0..330) once 0.1 s of real time has passed since `savedTime`.
void spinnerStep(float& angle, float& savedTime);
// (W/2 - p*w/10, H/2 - p*h/10, p*w/5, p*h/5) for a picture of w x h pixels.
Rect centredSpinnerRect(float W, float H, float p, const Texture2D& image);
// Draws `image` in `r`, rotated by `angle` about the screen centre (whole pixels); the drawing
// transform is restored afterwards.
void drawRotated(const std::shared_ptr<Texture2D>& image, const Rect& r, float angle, float W, float H);

}  // namespace cc
