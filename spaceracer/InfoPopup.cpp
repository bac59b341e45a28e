/*
 * Shows one message at a time in a pop-up that a newer message takes over. ShowMessage and
 * ShowCountdown prepare the text and the bar, then popUp picks the picture and starts a fade and a
 * slide of equal length. These tweens do not ask for real time, unlike the HUD's.
 */
#include "spaceracer/InfoPopup.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

void InfoPopup::onCreate() {
    if (!canvasGroup) canvasGroup = getComponent<ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = sceneObject().addComponent<ui::CanvasGroup>();
    if (!popupRect) popupRect = getComponent<ui::RectTransform>();
    if (!text) text = sceneObject().getComponentInChildren<ui::Text>(true);
    // Found by child name; a missing part stays null and the steps that use it are skipped.
    if (!countdown)
        if (Transform* t = transform().find("Countdown")) countdown = t->sceneObject().getComponent<ui::CanvasGroup>();
    if (!countdownProgress)
        if (Transform* t = transform().find("Countdown/Progress")) countdownProgress = ui::rectTransformOf(t->sceneObject());
}

void InfoPopup::onStart() {
    if (canvasGroup) canvasGroup->alpha = 0.0f;
}

// The id is a direct index and entry 0 is not shown: with 4 sprites, ids 1 to 3 have a picture and
// others hide it. Without a picture object the player's effect is skipped too.
void InfoPopup::picture(int id) {
    if (!popuppic) return;
    if (id < 1 || id >= static_cast<int>(sprites.size())) {
        popuppic->sceneObject().setActive(false);
        return;
    }
    popuppic->sprite = sprites[static_cast<size_t>(id)];
    popuppic->sceneObject().setActive(true);
    RunPlayer* p = playercontrol ? playercontrol.get() : GameSpaceRacerManager::Player();
    if (p) p->MakePickupSpin();
}

void InfoPopup::ShowMessage(const std::string& message, float duration, float fadeTime, int id) {
    picture(0);
    if (text) text->text = message;
    if (countdown) countdown->alpha = 0.0f;
    popUp(duration, fadeTime, id < 1 ? 0 : id);
}

void InfoPopup::ShowCountdown(const std::string& message, float duration, float fadeTime, int id) {
    // ShowMessage only hides the bar, so an earlier countdown may still be running and would fight
    // over the same scale.
    countdownTween.cancel();
    if (text) text->text = message;
    if (countdown) countdown->alpha = 1.0f;
    if (countdownProgress) {
        Ref<ui::RectTransform> bar = countdownProgress;
        bar->sceneObject().transform().setLocalScale(Vector3(1.0f));
        // The delay lets the pop-up fade in first. With duration 5 and fadeTime 0.3 the bar starts
        // at 0.3 and is empty at 5.3, just as the fade-out begins.
        countdownTween = Tween::to(
                             std::function<Vector3()>([bar] { return bar ? bar->transform().localScale() : Vector3(1.0f); }),
                             [bar](Vector3 s) {
                                 if (bar) bar->transform().setLocalScale(s);
                             },
                             Vector3(0.0f, 1.0f, 1.0f), duration)
                             .delay(fadeTime)
                             .ease(Ease::EaseLinear)
                             .owner(*this);
    }
    popUp(duration, fadeTime, id);
}

// Lasts duration plus twice fadeTime: 2.6 seconds for a message of 2.0 with fades of 0.3. A pop-up
// already showing keeps its present alpha but jumps back to the right edge.
void InfoPopup::popUp(float duration, float fadeTime, int id) {
    picture(id);
    alphaTween.cancel();
    positionTween.cancel();
    isShowing = true;
    Ref<InfoPopup> self(this);
    Ref<ui::CanvasGroup> group = canvasGroup;
    auto getA = [group] { return group ? group->alpha : 0.0f; };
    auto setA = [group](float a) {
        if (group) group->alpha = a;
    };
    alphaTween = Tween::to(getA, setA, 1.0f, fadeTime).owner(*this);
    alphaTween.then(Tween::to(getA, setA, 0.0f, fadeTime).delay(duration).owner(*this).onComplete([self] {
        if (self) self->isShowing = false;
    }));
    if (!popupRect) return;
    Ref<ui::RectTransform> rect = popupRect;
    // Only x is animated; the height is kept from the start of the pop-up.
    const float y = rect->anchoredPosition.y;
    auto getX = [rect] { return rect ? rect->anchoredPosition.x : 0.0f; };
    auto setX = [rect, y](float x) {
        if (rect) rect->anchoredPosition = Vector2(x, y);
    };
    setX(200.0f);
    // The three legs match the fade: 200 to 30 while fading in, a slow drift to -30 while
    // readable, then on to -200 while fading out.
    positionTween = Tween::to(getX, setX, 30.0f, fadeTime).ease(Ease::EaseLinear).owner(*this);
    positionTween.then(Tween::to(getX, setX, -30.0f, duration).ease(Ease::EaseLinear).owner(*this))
        .then(Tween::to(getX, setX, -200.0f, fadeTime).ease(Ease::EaseLinear).owner(*this));
}

}  // namespace cc::spaceracer
