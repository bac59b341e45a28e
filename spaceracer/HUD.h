#pragma once
// The run's heads-up display: distance, record and lives, sliding in from the left when a run
// starts and out when it ends; the numbers kick when the record falls.
#include "platform/engine/Component.h"
#include "platform/kits/Tween.h"

namespace cc::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace cc::ui

namespace cc::spaceracer {

class HUD : public Component {
public:
    Ref<ui::CanvasGroup> canvasGroup;
    Ref<ui::Text> distanceText;
    Ref<ui::Text> recordText;
    Ref<ui::Text> lifesText;

    void Show();
    void Hide();
    void OnNewRecord();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void slide(Vector2 to, float alpha, Ease ease);
    Tween alpha_, pos_;
};

}  // namespace cc::spaceracer
