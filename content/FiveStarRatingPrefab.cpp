/*
 * Assembles the star rating dialog and returns its RateItNow component. That component and VMStars
 * share the root object: a press on a star goes first to VMStars, then to RateItNow, and the two
 * closing buttons report to RateItNow alone. Both components are handed the widgets they work on,
 * including the same two closing buttons. The dialog starts hidden; the optional rate button opens
 * it through activateRating, and without that button the caller has to do so.
 */
#include "content/FiveStarRatingPrefab.h"

#include <string>

#include "framework/promo/RateItNow.h"
#include "game/menu/MenuWidgets.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::content {

namespace w = game::widgets;

namespace {
const Color kCard(1.0f, 0.97f, 0.89f, 1.0f);
const Color kInk(0.15f, 0.25f, 0.45f, 1.0f);
const Color kStar(1.0f, 0.8f, 0.15f, 1.0f);
constexpr int kSortInFront = 90;
}  // namespace

RateItNow* addFiveStarRating(bool withRateButton) {
    SceneObject* root = SceneObject::create("Rate It Now");
    auto* rating = root->addComponent<RateItNow>();
    auto* stars = root->addComponent<VMStars>();
    // Button handlers capture these Refs and test them on each press, so a press after the
    // components are gone does nothing.
    Ref<RateItNow> r(rating);
    Ref<VMStars> s(stars);

    SceneObject* canvasObj = w::screen("Stars Canvas");
    canvasObj->transform().setParent(&root->transform(), false);
    canvasObj->getComponent<ui::Canvas>()->sortingOrder = kSortInFront;
    if (withRateButton) {
        ui::Button* b = w::pin(w::button("RateButton", canvasObj, {20, -110}, {220, 70}, "RATE APP",
                                         Color(0.98f, 0.75f, 0.2f, 1.0f), [r] {
                                             if (r) r->activateRating();
                                         }),
                               ui::Pin::TopLeft);
        // Set only when the button is asked for; otherwise this function leaves startButton as the
        // component made it.
        rating->startButton = &b->sceneObject();
    }
    ui::Image* veil = w::panel("StarsPanel", canvasObj, {0, 0}, {1280, 720}, Color(0.0f, 0.05f, 0.15f, 0.6f));
    ui::rectTransformOf(veil->sceneObject())->stretchToParent();
    SceneObject* panel = &veil->sceneObject();
    rating->myPanel = panel;
    SceneObject* card = &w::panel("StarsCard", panel, {0, 0}, {760, 460}, kCard)->sceneObject();
    rating->textTop = w::label("StarsTop", card, {0, 160}, {700, 110}, "", 36, kInk);
    rating->textStar = w::label("StarsHint", card, {0, -70}, {700, 50}, "", 28, kInk);
    // Lets the loop fill five separately named fields by index: i = 0 sets text1 and i = 4 sets
    // text5.
    Ref<ui::Text>* answers[] = {&rating->text1, &rating->text2, &rating->text3, &rating->text4, &rating->text5};
    for (int i = 0; i < 5; ++i) {
        ui::Text* t = w::label("StarsAnswer" + std::to_string(i + 1), card, {0, -70}, {700, 80}, "", 26, kInk);
        *answers[i] = t;
        // The five answers lie on the same spot as the hint, so they start hidden to keep the
        // texts from overlapping.
        t->sceneObject().setActive(false);
        const std::string name = "Star" + std::to_string(i + 1);
        // Stars stand 120 apart around the card's middle, at x = -240, -120, 0, 120 and 240.
        ui::Button* b = w::button(name, card, {-240.0f + 120.0f * static_cast<float>(i), 40}, {100, 100}, "", kStar,
                                  [r, s, i] {
                                      // VMStars counts stars from 0 and RateItNow counts answers
                                      // from 1: the third star calls click(2), then showAnswer(3).
                                      if (s) s->click(i);
                                      if (r) r->showAnswer(i + 1);
                                  });
        ui::Image* img = b->sceneObject().getComponent<ui::Image>();
        img->sprite = Assets::load<Texture2D>("ui/star");
        stars->starImages[static_cast<size_t>(i)] = img;
    }
    // Shares its centre with the rate button below, so the two are meant to be shown one at a
    // time. The string passed on tells deactivateRating which of them was pressed.
    ui::Button* okButton = w::button("StarsOk", card, {0, -170}, {240, 80}, "", Color(0.3f, 0.75f, 0.3f, 1.0f), [r] {
        if (r) r->deactivateRating("ok");
    });
    ui::Button* rateButton = w::button("StarsRate", card, {0, -170}, {300, 80}, "", Color(0.98f, 0.55f, 0.15f, 1.0f), [r] {
        if (r) r->deactivateRating("rate");
    });
    const auto caption = [](ui::Button* b) {
        // Relies on the label being the button's first child; a button built without children
        // would break this.
        return b->sceneObject().transform().children().front()->sceneObject().getComponent<ui::Text>();
    };
    rating->ok = caption(okButton);
    rating->rateIt = caption(rateButton);
    rating->okButton = &okButton->sceneObject();
    rating->rateButton = &rateButton->sceneObject();
    stars->buttonOK = &okButton->sceneObject();
    stars->buttonRate = &rateButton->sceneObject();
    // Both closing buttons start hidden, as no star has been chosen yet.
    okButton->sceneObject().setActive(false);
    rateButton->sceneObject().setActive(false);
    // Hides the veil and, with it, the card and all its contents. The rate button is a child of
    // the canvas instead, so it stays visible.
    panel->setActive(false);
    return rating;
}

}  // namespace cc::content
