#pragma once
// A screen of the space-racer menus: a panel that fades and slides in (from 30 units below)
// and out on real time, so it moves while the game is paused. Kinds: the restart screen with
// the run's results and the store screen with the credit total.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/kits/Tween.h"

namespace cc::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace cc::ui

namespace cc::spaceracer {

enum class TransitionDirection { Forward = 0, Back = 1 };

class MenuScreen : public Component {
public:
    Ref<SceneObject> defaultUIItem;
    Ref<ui::CanvasGroup> canvasGroup;
    Ref<ui::RectTransform> rectXfm;
    Tween alphaTween;
    Tween posTween;

    void onCreate() override;
    virtual void Show(float fade, TransitionDirection direction, std::function<void()> callback = {});
    virtual void Hide(float fade, TransitionDirection direction, std::function<void()> callback = {});

protected:
    void stopTweens();
};

class RestartMenu : public MenuScreen {
public:
    Ref<SceneObject> normalScreen;
    Ref<SceneObject> newRecordScreen;
    Ref<ui::Text> distanceText;
    Ref<ui::Text> oldRecordText;
    Ref<ui::Text> newRecordText;
    Ref<ui::Text> creditScoreText;

    void onCreate() override;
    void Show(float fade, TransitionDirection direction, std::function<void()> callback = {}) override;

private:
    void findParts();
    void countUp(const Ref<ui::Text>& text, float to, float delay, float kickTime, bool credits);
};

class StoreMenu : public MenuScreen {
public:
    Ref<ui::Text> availableFunds;

    void onCreate() override;
    void Show(float fade, TransitionDirection direction, std::function<void()> callback = {}) override;
    void ExitStore();
    void RefreshItemStatus();
};

// "123m" for a distance (rounded up), "+45" for credits.
std::string metresText(float distance);
std::string creditsText(float credits);

}  // namespace cc::spaceracer
