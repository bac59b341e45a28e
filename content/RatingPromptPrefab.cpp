/*
 * Builds the rating card under one root object and hands its pieces to the RateItAutomatic
 * component on that root: panels to switch, titles and captions to fill, and the feedback input.
 * Most texts are created empty here, so they stay blank until they are set through those pointers.
 * The buttons decide nothing themselves: the yes button calls realRating and the others call
 * deactivateRating with a string for the choice made. The veil panel and the four screens are left
 * inactive, so showing the prompt takes both the panel and one screen.
 */
#include "content/RatingPromptPrefab.h"

#include <string>

#include "framework/core/FrameworkNames.h"
#include "framework/promo/RateItAutomatic.h"
#include "framework/promo/RatingTexts.h"
#include "game/menu/MenuWidgets.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::content {

namespace w = game::widgets;

namespace {
const Color kCard(1.0f, 0.97f, 0.89f, 1.0f);
const Color kInk(0.15f, 0.25f, 0.45f, 1.0f);
const Color kYes(0.3f, 0.75f, 0.3f, 1.0f);
const Color kNo(0.98f, 0.55f, 0.15f, 1.0f);
const Color kQuiet(0.6f, 0.65f, 0.75f, 1.0f);
constexpr int kSortInFront = 100;  // in front of the menu's own canvas

// A screen of the card: a full-size child that is shown alone.
SceneObject* screen(const std::string& name, SceneObject* card) {
    SceneObject* s = ui::createElement(name, card);
    ui::rectTransformOf(*s)->stretchToParent();
    // The screens fill the same card area, so two active ones would draw over each other; each
    // starts hidden.
    s->setActive(false);
    return s;
}

ui::Text* title(const std::string& name, SceneObject* parent, float y) {
    return w::label(name, parent, {0, y}, {700, 70}, "", 40, kInk);
}

// The caption of a button made by the widgets (its child "Text").
ui::Text* caption(ui::Button* b) {
    // Relies on the widget putting its text object first among the children. The result is null
    // when the button has no children or the first one carries no Text.
    const auto& children = b->sceneObject().transform().children();
    return children.empty() ? nullptr : children.front()->sceneObject().getComponent<ui::Text>();
}

// A close button in the card's top-right corner.
void closeButton(SceneObject* parent, Ref<RateItAutomatic> r) {
    // The offset is negative on both axes, which moves the button inwards from the pinned corner.
    w::pin(w::button("RateClose", parent, {-14, -14}, {64, 64}, "X", kQuiet, [r] {
        if (r) r->deactivateRating("exit");
    }), ui::Pin::TopRight);
}
}  // namespace

RateItAutomatic* addRatingPrompt(const RatingPromptOptions& options) {
    SceneObject* root = SceneObject::create(kRateItAutomaticObjectName);
    auto* rating = root->addComponent<RateItAutomatic>();
    rating->instantStartActive = options.instantStart;
    // The handlers below run long after this function has returned, so they copy this Ref and test
    // it before calling, rather than hold the raw pointer.
    Ref<RateItAutomatic> r(rating);

    SceneObject* canvasObj = w::screen("Rating Canvas");
    canvasObj->transform().setParent(&root->transform(), false);
    canvasObj->getComponent<ui::Canvas>()->sortingOrder = kSortInFront;
    // The veil covers the menu and takes every touch while the prompt shows.
    ui::Image* veil = w::panel("RatingPanel", canvasObj, {0, 0}, {1280, 720}, Color(0.0f, 0.05f, 0.15f, 0.6f));
    // The 1280 by 720 given above is just a starting size; stretching makes the veil fit the
    // canvas at other aspect ratios.
    ui::rectTransformOf(veil->sceneObject())->stretchToParent();
    SceneObject* panel = &veil->sceneObject();
    rating->myPanel = panel;
    SceneObject* card = &w::panel("RatingCard", panel, {0, 0}, {780, 520}, kCard)->sceneObject();

    std::vector<std::shared_ptr<Texture2D>> faces;
    // A picture that fails to load is skipped, which moves later ones down: without character_2
    // the list holds character_1 at 0 and character_3 at 1.
    for (int i = 1; i <= 3; ++i)
        if (auto t = Assets::load<Texture2D>("ui/rating/character_" + std::to_string(i))) faces.push_back(t);
    rating->rateCharacterImage = faces;

    // The question.
    SceneObject* start = screen("StartPicturePanel", card);
    rating->startPicturePanel = start;
    rating->textPictureTop = title("TextPictureTop", start, 200);
    w::icon("StartFace", start, {0, 30}, {220, 220}, "ui/rating/character_1");
    rating->yesButton = caption(w::button("RateYes", start, {-170, -180}, {300, 90}, "", kYes, [r] {
        if (r) r->realRating();
    }));
    rating->noButton = caption(w::button("RateNo", start, {170, -180}, {300, 90}, "", kNo, [r] {
        if (r) r->deactivateRating("no");
    }));
    closeButton(start, r);

    // After a yes: the plea for stars and the way to the store.
    SceneObject* yes = screen("EndPicturePanel", card);
    rating->endPicturePanel = yes;
    rating->textFinalPictureTitle = title("TextFinalPictureTitle", yes, 200);
    w::icon("YesFace", yes, {-200, 20}, {200, 200}, "ui/rating/character_2");
    rating->rateItBubble = w::label("RateItBubble", yes, {110, 20}, {400, 200}, "", 30, kInk);
    rating->rateIt = caption(w::button("RateMe", yes, {0, -180}, {340, 90}, "", kYes, [r] {
        if (r) r->deactivateRating("rate");
    }));
    closeButton(yes, r);

    // After a no: the feedback form.
    SceneObject* form = screen("EndTextPanelQuit", card);
    rating->endTextPanelQuit = form;
    rating->textNoTitle = title("TextNoTitle", form, 205);
    rating->textNoFeedback = w::label("TextNoFeedback", form, {0, 140}, {680, 50}, "", 28, kInk);
    ui::InputField* input = ui::createInputField("FeedbackInput", form, {0, 10}, {680, 200}, "", 26);
    input->lineType = ui::InputField::LineType::MultiLineNewline;
    input->characterLimit = 500;
    rating->feedbackInput = input;
    rating->feedbackText = input->textComponent;
    rating->textNoRateIt = caption(w::button("FeedbackRate", form, {-240, -180}, {220, 80}, "", kYes, [r] {
        if (r) r->deactivateRating("rate_2");
    }));
    // The send caption isn't handed to the component, so its wording is chosen here, once, from
    // the device language; a null result gives SEND.
    const RatingPromptTexts* texts = ratingPromptTexts(Device::systemLanguage());
    w::button("FeedbackSend", form, {0, -180}, {220, 80}, texts ? texts->sendButton : "SEND", kNo, [r] {
        if (r) r->deactivateRating("ratequit");
    });
    rating->cancelButton = caption(w::button("FeedbackCancel", form, {240, -180}, {220, 80}, "", kQuiet, [r] {
        if (r) r->deactivateRating("ratecancel");
    }));

    // Later prompts after a yes.
    SceneObject* again = screen("AskAgainPanel", card);
    rating->askAgainPanel = again;
    rating->rateItAskAgainTitle = title("RateItAskAgainTitle", again, 200);
    ui::Image* face = w::icon("AskAgainFace", again, {0, 30}, {220, 220}, "ui/rating/character_3");
    rating->rateCharacterImageUI = face;
    rating->rateItAskAgain = caption(w::button("AskAgainRate", again, {-170, -180}, {300, 90}, "", kYes, [r] {
        if (r) r->deactivateRating("rate_2");
    }));
    ui::Button* done = w::button("AlreadyDone", again, {170, -180}, {300, 90}, "", kQuiet, [r] {
        if (r) r->deactivateRating("alreadydone");
    });
    rating->alreadyDoneText = caption(done);
    rating->alreadyDone = &done->sceneObject();
    // Hidden on its own, so showing the ask-again screen doesn't bring it up: it needs a separate
    // setActive(true) through alreadyDone.
    done->sceneObject().setActive(false);
    closeButton(again, r);

    // Hides the panel and with it the whole card; the root stays active and so does the component
    // on it.
    panel->setActive(false);
    return rating;
}

}  // namespace cc::content
