/*
 * Fades and slides menu panels, and fills in the figures on the restart and store panels. Show
 * switches the object on before its tweens start, while Hide switches it off only once the fade
 * has ended; both run the callback last, at once if there is no fade. The two share alphaTween and
 * posTween, so each cancels what the other left running. The derived screens reuse this transition
 * and add their own texts, which they look up by child path and look up again on showing if they
 * were not there at creation.
 */
#include "spaceracer/MenuScreen.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/MenuSystem.h"
#include "spaceracer/ObjectHelpers.h"
#include "spaceracer/ShopMenuItem.h"
#include "spaceracer/SoundManager.h"

namespace cc::spaceracer {

namespace {
// The hidden position: Show starts from it and Hide ends at it.
const Vector2 kBelow(0.0f, -30.0f);
}  // namespace

// Rounding up makes 0.2 read "1m" already; from zero up, only an exact zero reads "0m".
std::string metresText(float distance) { return std::to_string(static_cast<long long>(std::ceil(distance))) + "m"; }
std::string creditsText(float credits) { return "+" + std::to_string(static_cast<long long>(std::ceil(credits))); }

// References that are already set are kept. A missing CanvasGroup is added, but a missing
// RectTransform is not, so the later code checks rectXfm before it slides. Alpha starts at 0 so
// that the first Show fades in from nothing.
void MenuScreen::onCreate() {
    if (!canvasGroup) canvasGroup = getComponent<ui::CanvasGroup>();
    if (!canvasGroup) canvasGroup = sceneObject().addComponent<ui::CanvasGroup>();
    if (!rectXfm) rectXfm = getComponent<ui::RectTransform>();
    canvasGroup->alpha = 0.0f;
}

// Needed before any new transition: a Hide left running would still switch the object off after a
// later Show.
void MenuScreen::stopTweens() {
    alphaTween.cancel();
    posTween.cancel();
}

void MenuScreen::Show(float fade, TransitionDirection, std::function<void()> callback) {
    sceneObject().setActive(true);
    stopTweens();
    Ref<ui::CanvasGroup> group = canvasGroup;
    Ref<ui::RectTransform> rect = rectXfm;
    if (fade > 0.0f && group) {
        // Starts from the present alpha, so a Show that interrupts a Hide at 0.4 goes on from 0.4
        // to 1 without a jump. The slide has no such memory and starts again from kBelow.
        alphaTween = Tween::to([group] { return group ? group->alpha : 1.0f; },
                               [group](float a) {
                                   if (group) group->alpha = a;
                               },
                               1.0f, fade)
                         .realtime()
                         .owner(*this)
                         .onComplete(std::move(callback));
        if (rect)
            posTween = Tween::fromTo(kBelow, Vector2(0.0f), fade, [rect](Vector2 p) {
                           if (rect) rect->anchoredPosition = p;
                       }).realtime().owner(*this);
    } else {
        if (group) group->alpha = 1.0f;
        if (rect) rect->anchoredPosition = Vector2(0.0f);
        if (callback) callback();
    }
    // The selection is set when the fade starts, not when it ends.
    if (ui::EventSystem* es = ui::EventSystem::current()) es->setSelectedGameObject(defaultUIItem.get());
}

void MenuScreen::Hide(float fade, TransitionDirection, std::function<void()> callback) {
    stopTweens();
    Ref<ui::CanvasGroup> group = canvasGroup;
    Ref<ui::RectTransform> rect = rectXfm;
    // The completion step works through this reference, not through the component, so it can check
    // that the object still exists.
    Ref<SceneObject> self(&sceneObject());
    // With nothing to fade, the whole hide finishes inside this call, in the same order as below:
    // object off first, then the callback.
    if (fade <= 0.0f || !group) {
        if (group) group->alpha = 0.0f;
        sceneObject().setActive(false);
        if (callback) callback();
        return;
    }
    alphaTween = Tween::to([group] { return group ? group->alpha : 0.0f; },
                           [group](float a) {
                               if (group) group->alpha = a;
                           },
                           0.0f, fade)
                     .realtime()
                     .owner(*this)
                     .onComplete([self, callback = std::move(callback)] {
                         // The object goes off before the callback, which MenuSystem uses to show
                         // the next screen, so the two panels do not overlap.
                         if (self) self->setActive(false);
                         if (callback) callback();
                     });
    if (rect)
        posTween = Tween::fromTo(Vector2(0.0f), kBelow, fade, [rect](Vector2 p) {
                       if (rect) rect->anchoredPosition = p;
                   }).realtime().owner(*this);
}

void RestartMenu::onCreate() {
    MenuScreen::onCreate();
    findParts();
}

// A screen built in code gets its component before its children: the parts are looked up
// again when it shows until they are all there.
void RestartMenu::findParts() {
    // Can run more than once. A panel that is not found leaves its old reference alone, while the
    // text references are overwritten by each lookup.
    const SceneObject& me = sceneObject();
    if (Transform* t = me.transform().find("NormalScreen")) normalScreen = &t->sceneObject();
    if (Transform* t = me.transform().find("NewRecordScreen")) newRecordScreen = &t->sceneObject();
    distanceText = childComponent<ui::Text>(me, "NormalScreen/DistanceMeters");
    oldRecordText = childComponent<ui::Text>(me, "NormalScreen/RecordMeters");
    newRecordText = childComponent<ui::Text>(me, "NewRecordScreen/NewRecordMeters");
    creditScoreText = childComponent<ui::Text>(me, "CreditScore");
}

void RestartMenu::countUp(const Ref<ui::Text>& text, float to, float delay, float kickTime, bool credits) {
    if (!text) return;
    // The zero is written at once, or the last run's figure would stay visible during the delay.
    text->text = credits ? creditsText(0) : metresText(0);
    Ref<ui::Text> t = text;
    Ref<SceneObject> obj(&text->sceneObject());
    // Counts for half a second after the delay; the scale kick begins only when the count has
    // finished. A distance of 57 thus runs from "0m" to "57m" and then kicks.
    Tween::fromTo(0.0f, to, 0.5f, [t, credits](float v) {
        if (t) t->text = credits ? creditsText(v) : metresText(v);
    })
        .delay(delay)
        .realtime()
        .owner(*this)
        .onComplete([obj, kickTime] {
            if (!obj) return;
            // This tween belongs to the text's object, and its steps hold only that object, so
            // nothing here reaches back into the menu.
            Tween::fromTo(1.0f, 1.5f, kickTime, [obj](float s) {
                if (obj) obj->transform().setLocalScale(Vector3(s, s, 1.0f));
            }).ease(Ease::EaseKick).realtime().owner(*obj);
        });
}

void RestartMenu::Show(float fade, TransitionDirection direction, std::function<void()> callback) {
    if (!normalScreen || !newRecordScreen || !distanceText || !oldRecordText || !newRecordText || !creditScoreText)
        findParts();
    // The results are read and counted only on the way forward. Coming back from another screen
    // keeps the figures that are already there.
    if (direction == TransitionDirection::Forward) {
        GameSpaceRacerManager* run = GameSpaceRacerManager::instance();
        const float distance = run ? run->distance() : 0.0f;
        const float record = GameSpaceRacerManager::RecordDistance();
        // Converted to float because countUp animates floats for both kinds of figure.
        const float credits = static_cast<float>(GameSpaceRacerManager::CreditsThisRace());
        // The run's own verdict, not a comparison of two floats.
        const bool newRecord = run && run->brokenRecord;
        auto alpha = [](const Ref<SceneObject>& o, float a) {
            if (!o) return;
            // Alpha 0 also switches the panel off, so of the two result panels just one is active.
            // The CanvasGroup is optional here.
            o->setActive(a > 0.0f);
            if (auto* g = o->getComponent<ui::CanvasGroup>()) g->alpha = a;
        };
        alpha(normalScreen, newRecord ? 0.0f : 1.0f);
        alpha(newRecordScreen, newRecord ? 1.0f : 0.0f);
        if (!newRecord) {
            // The delays stagger the counts: distance runs from 0.2 to 0.7 s, the record from 0.5
            // to 1.0 s and the credits from 1.0 to 1.5 s.
            countUp(distanceText, distance, 0.2f, 0.3f, false);
            countUp(oldRecordText, record, 0.5f, 0.3f, false);
            countUp(creditScoreText, credits, 1.0f, 0.3f, true);
        } else {
            // A new record has one count fewer, so the credits follow at 0.7 s, just as the
            // distance finishes and starts its longer kick.
            countUp(newRecordText, distance, 0.2f, 0.5f, false);
            countUp(creditScoreText, credits, 0.7f, 0.3f, true);
        }
    }
    // Comes last, so the texts already read zero when the screen is switched on.
    MenuScreen::Show(fade, direction, std::move(callback));
}

void StoreMenu::onCreate() {
    MenuScreen::onCreate();
    availableFunds = childComponent<ui::Text>(sceneObject(), "CreditText");
}

void StoreMenu::Show(float fade, TransitionDirection direction, std::function<void()> callback) {
    MenuScreen::Show(fade, direction, std::move(callback));
    // Done for both directions, so the total and the rows are brought up to date on each showing.
    RefreshItemStatus();
}

void StoreMenu::ExitStore() {
    SoundManager::PlaySfx("ButtonPress");
    // Without a menu system only the sound is played.
    if (MenuSystem* menus = GameSpaceRacerManager::Menus()) menus->GoBack(0.5f);
}

void StoreMenu::RefreshItemStatus() {
    if (!availableFunds) availableFunds = childComponent<ui::Text>(sceneObject(), "CreditText");  // built after the screen
    if (availableFunds) availableFunds->text = std::to_string(GameSpaceRacerManager::TotalCredits());
    for (ShopMenuItem* row : sceneObject().getComponentsInChildren<ShopMenuItem>(true)) row->UpdateStatus();
}

}  // namespace cc::spaceracer
