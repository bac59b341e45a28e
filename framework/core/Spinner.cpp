/*
 * Steps, places and draws a rotating picture. The caller owns the angle and the saved time, passes
 * them to spinnerStep, then gives the angle to drawRotated.
 */
#include "framework/core/Spinner.h"

#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cc {

void spinnerStep(float& angle, float& savedTime) {
    const float now = Time::realtimeSinceStartup();
    if (now < savedTime + 0.1f) return;
    // Saving the current time, not the due time, means a long frame gives one step without
    // catching up.
    savedTime = now;
    angle += 30.0f;
    // 330 + 30 reaches 360 and wraps to 0.
    if (angle >= 360.0f) angle = 0.0f;
}

Rect centredSpinnerRect(float W, float H, float p, const Texture2D& image) {
    const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
    return Rect(W / 2 - p * w / 10, H / 2 - p * h / 10, p * w / 5, p * h / 5);
}

void drawRotated(const std::shared_ptr<Texture2D>& image, const Rect& r, float angle, float W, float H) {
    const ui::Affine2D saved = ui::GUI::matrix();
    ui::GUIUtility::rotateAroundPivot(angle, Vector2(static_cast<float>(static_cast<int>(W) / 2),
                                                     static_cast<float>(static_cast<int>(H) / 2)));
    ui::GUI::drawTexture(r, image);
    ui::GUI::setMatrix(saved);
}

}  // namespace cc
