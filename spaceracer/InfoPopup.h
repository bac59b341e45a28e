#pragma once
// Short messages of the run ("NEW RECORD!", "Speed Increased!", a power-up's name): the pop-up
// slides in from the right, drifts, and slides out to the left while it fades in and out. A
// countdown shows a bar that empties over the power-up's time. A picture id of 1 or more shows
// that power-up picture and makes the player play its pick-up effect.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/kits/Tween.h"

namespace cc {
class Texture2D;
}
namespace cc::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace cc::ui

namespace cc::spaceracer {

class RunPlayer;

class InfoPopup : public Component {
public:
    Ref<ui::CanvasGroup> canvasGroup;
    Ref<ui::Text> text;
    Ref<ui::CanvasGroup> countdown;
    Ref<ui::RectTransform> countdownProgress;
    Tween alphaTween;
    Tween positionTween;
    Tween countdownTween;
    bool isShowing = false;
    Ref<ui::Image> popuppic;
    std::vector<std::shared_ptr<Texture2D>> sprites;
    Ref<ui::RectTransform> popupRect;
    Ref<RunPlayer> playercontrol;

    void ShowMessage(const std::string& message, float duration, float fadeTime, int id);
    void ShowCountdown(const std::string& message, float duration, float fadeTime, int id);

    void onCreate() override;
    void onStart() override;

private:
    void picture(int id);
    void popUp(float duration, float fadeTime, int id);
};

}  // namespace cc::spaceracer
