/*
 * Shows the run's distance, record and lives, reading them anew from the run manager at every
 * update. The manager calls Show and Hide as a run starts and ends, and both go through slide,
 * which moves and fades the panel together. OnNewRecord only animates the scale of two texts, so
 * it can overlap a slide without disturbing it.
 */
#include "spaceracer/HUD.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/ObjectHelpers.h"

namespace cc::spaceracer {

namespace {
// The hidden position, 80 units left of the resting place at zero; Show starts here and Hide ends
// here.
const Vector2 kOffScreen(-80.0f, 0.0f);

void kick(const Ref<ui::Text>& text, float delay) {
    if (!text) return;
    Ref<SceneObject> obj(&text->sceneObject());
    Tween::fromTo(1.0f, 1.5f, 0.5f, [obj](float s) {
        // The object is checked at every step, as the text may be gone before the delayed
        // animation ends.
        if (obj) obj->transform().setLocalScale(Vector3(s, s, 1.0f));
    }).ease(Ease::EaseKick).delay(delay).realtime().owner(*obj);
}
}  // namespace

void HUD::onCreate() {
    if (!canvasGroup) canvasGroup = getComponent<ui::CanvasGroup>();
    // Adds a group if the object has none, since the fade works through its alpha.
    if (!canvasGroup) canvasGroup = sceneObject().addComponent<ui::CanvasGroup>();
    if (!distanceText) distanceText = childComponent<ui::Text>(sceneObject(), "DistanceMeters");
    if (!recordText) recordText = childComponent<ui::Text>(sceneObject(), "RecordMeters");
    if (!lifesText) lifesText = childComponent<ui::Text>(sceneObject(), "LifesAmount");
}

void HUD::onStart() {
    // Invisible until the first Show.
    if (canvasGroup) canvasGroup->alpha = 0.0f;
}

void HUD::onUpdate() {
    GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
    if (!run) return;
    if (distanceText) distanceText->text = metresText(run->distance());
    if (recordText) recordText->text = metresText(run->shownRecord());
    if (lifesText) lifesText->text = std::to_string(GameSpaceRacerManager::amountContinue());
}

void HUD::slide(Vector2 to, float alpha, Ease ease) {
    // Stops a slide still under way, so that a Hide soon after a Show does not leave two tweens
    // pulling the same values apart. The new ones start from the present values and run on real
    // time, so a pause does not freeze them.
    alpha_.cancel();
    pos_.cancel();
    Ref<ui::CanvasGroup> group = canvasGroup;
    Ref<ui::RectTransform> rect(getComponent<ui::RectTransform>());
    if (group)
        alpha_ = Tween::to([group] { return group ? group->alpha : 0.0f; },
                           [group](float a) {
                               if (group) group->alpha = a;
                           },
                           alpha, 0.5f)
                     .ease(ease)
                     .realtime()
                     .owner(*this);
    if (rect)
        pos_ = Tween::to(std::function<Vector2()>([rect] { return rect ? rect->anchoredPosition : Vector2(0.0f); }),
                         [rect](Vector2 p) {
                             if (rect) rect->anchoredPosition = p;
                         },
                         to, 0.5f)
                   .ease(ease)
                   .realtime()
                   .owner(*this);
}

void HUD::Show() {
    // Jumps the position back to the left edge, while the fade goes on from the present alpha.
    if (auto* rect = getComponent<ui::RectTransform>()) rect->anchoredPosition = kOffScreen;
    slide(Vector2(0.0f), 1.0f, Ease::Default);
}

void HUD::Hide() { slide(kOffScreen, 0.0f, Ease::EaseIn); }

void HUD::OnNewRecord() {
    kick(distanceText, 0.0f);
    // Follows the distance by a tenth of a second.
    kick(recordText, 0.1f);
}

}  // namespace cc::spaceracer
