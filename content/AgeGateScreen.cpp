/*
 * Builds the widget tree of the age gate and the consent dialog in code and wires it to the
 * framework's components. The AgeModule goes on the canvas first, because the gate panel and its
 * year list fill in its fields as they are built. The dialog comes next and is given the gate
 * panel, and last the play button is given the dialog. Click handlers hold a Ref and test it
 * before use, so a click after the component is gone does nothing.
 */
#include "content/AgeGateScreen.h"

#include <tuple>

#include "framework/consent/AgeModule.h"
#include "framework/consent/AgeText.h"
#include "framework/consent/CellYear.h"
#include "framework/consent/ConsentDevice.h"
#include "framework/consent/ConsentTexts.h"
#include "framework/consent/PlayButton.h"
#include "framework/consent/PrivacyPolicyButton.h"
#include "framework/consent/VMGDPR.h"
#include "framework/consent/resolutionCheck.h"
#include "framework/core/FrameworkNames.h"
#include "game/menu/MenuWidgets.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

namespace cc::content {

namespace w = game::widgets;
using ui::Pin;

namespace {
const Color kSky(0.45f, 0.78f, 0.95f, 1.0f);
const Color kCard(0.1f, 0.2f, 0.4f, 0.9f);
const Color kPlay(0.3f, 0.75f, 0.3f, 1.0f);
const Color kAccept(0.98f, 0.55f, 0.15f, 1.0f);
constexpr int kSortingOrder = 50;  // over everything else of the first scene
// The distance from one entry to the next: a bar is 76 - 8 = 68 high, and the column's spacing of
// 8 makes up the rest.
constexpr float kCellHeight = 76.0f;

void stretch(SceneObject& o) { ui::rectTransformOf(o)->stretchToParent(); }

SceneObject* buildCanvas() {
    SceneObject* root = w::overlay(kAgeGateObjectName, kSortingOrder);
    root->setActive(false);  // the pre-ad shows it where age verification is in force
    return root;
}

// One entry of the list: a white bar with the year in dark letters; the copy's CellYear
// answers its own button.
SceneObject* buildCellTemplate() {
    SceneObject* cell = SceneObject::createTemplate("CellYear");
    cell->addComponent<ui::RectTransform>()->sizeDelta = Vector2(300, kCellHeight - 8);
    auto* image = cell->addComponent<ui::Image>();
    cell->addComponent<ui::Button>();
    ui::Text* text = w::label("Text", cell, {0, 0}, {300, kCellHeight - 8}, "", 40, Color::black());
    auto* year = cell->addComponent<VelmoraAge::CellYear>();
    year->image = Ref<ui::Image>(image);
    year->text = Ref<ui::Text>(text);
    return cell;
}

// The scrolling list: a masked view, the content column that the entries fill, a scroll bar.
void buildYearList(SceneObject* panel, VelmoraAge::AgeModule& gate) {
    SceneObject* view = &w::panel("YearList", panel, {-140, -20}, {340, 470}, Color(1, 1, 1, 0.35f))->sceneObject();
    view->addComponent<ui::RectMask2D>();
    auto* scroll = view->addComponent<ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ui::MovementType::Clamped;
    SceneObject* content = ui::createElement("Content", view, {0, 0}, {340, 0});
    auto* crt = ui::rectTransformOf(*content);
    // Anchored along the view's top edge with the pivot there too, so the column grows downwards
    // as entries come in and the first one stays at the top.
    crt->anchorMin = Vector2(0, 1);
    crt->anchorMax = Vector2(1, 1);
    crt->pivot = Vector2(0.5f, 1);
    // With anchors from 0 to 1 the size is added to the parent's: zero means exactly the view's
    // 340, while 340 here would give 680.
    crt->sizeDelta = Vector2(0, 0);
    auto* column = content->addComponent<ui::VerticalLayoutGroup>();
    column->spacing = 8;
    // The side padding leaves 340 - 20 - 20 = 300, just the width of an entry.
    column->padding = {20, 20, 8, 8};
    column->childAlignment = ui::TextAnchor::UpperCenter;
    // The height follows the entries, which gives the scroll view something to scroll: ten bars of
    // 68 need 8 + 10 * 68 + 9 * 8 + 8 = 768, more than the 470 in view.
    content->addComponent<ui::ContentSizeFitter>()->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = Ref<ui::RectTransform>(crt);

    // The list's right edge is at -140 + 170 = 30 and the bar's left edge at 55 - 15 = 40, so they
    // stand 10 apart with equal height.
    ui::Image* track = w::panel("Scrollbar", panel, {55, -20}, {30, 470}, Color(1, 1, 1, 0.5f));
    SceneObject* handle = &w::panel("Handle", &track->sceneObject(), {0, 0}, {0, 0}, Color(0.2f, 0.35f, 0.7f, 1))->sceneObject();
    // The handle lets touches through to the track beneath it, which carries the Scrollbar.
    handle->getComponent<ui::Image>()->raycastTarget = false;
    auto* bar = track->sceneObject().addComponent<ui::Scrollbar>();
    // Bottom to top makes 1 the upper end, matching the list's vertical position, where 1 is also
    // the top; the listener below can pass the value on unchanged.
    bar->direction = ui::ScrollbarDirection::BottomToTop;
    bar->handleRect = Ref<ui::RectTransform>(ui::rectTransformOf(*handle));
    scroll->verticalScrollbar = Ref<ui::Scrollbar>(bar);
    // A value given to the bar moves the list, as a drag on it would.
    Ref<ui::ScrollRect> list(scroll);
    bar->onValueChanged.addListener([list](float v) {
        if (list) list->setVerticalNormalizedPosition(v);
    });

    gate.content = Ref<SceneObject>(content);
    gate.cellYearTemplate = buildCellTemplate();
    gate.scrollBarObject = Ref<SceneObject>(&track->sceneObject());
}

// The caption follows the device's language; a language without texts gets the English words.
std::string privacyCaption() {
    const consent::ConsentTexts* t =
        consent::consentTextsFor(Device::systemLanguage(), consent::localeCode("Age gate: ", false));
    return t ? t->privacyLink : "Privacy policy";
}

// Hands the play button back through `play`, because the dialog it must open does not exist yet:
// that one is built later and needs this panel.
SceneObject* buildGatePanel(SceneObject* canvas, VelmoraAge::AgeModule& gate, Ref<VelmoraAge::PlayButton>& play) {
    SceneObject* panel = &w::panel("AgePanel", canvas, {0, 0}, {1280, 720}, kSky)->sceneObject();
    stretch(*panel);
    ui::Text* question = w::pin(w::label("Question", panel, {0, -30}, {1180, 100}, "", 48), Pin::Top);
    w::bestFit(question, 48, 20)->sceneObject().addComponent<VelmoraAge::AgeText>();
    buildYearList(panel, gate);

    ui::Button* playButton = w::button("PlayButton", panel, {330, -20}, {300, 150}, "▶", kPlay);
    // The canvas is inactive during building, so the search is told to include inactive objects;
    // the result is used without a test.
    playButton->sceneObject().getComponentInChildren<ui::Text>(true)->fontSize = 90;
    auto* p = playButton->sceneObject().addComponent<VelmoraAge::PlayButton>();
    play = Ref<VelmoraAge::PlayButton>(p);
    // The capture copies the Ref, although `play` is a reference parameter, so the handler does
    // not depend on the caller's variable. It must follow the assignment above, or it would keep
    // an empty Ref and ignore clicks.
    playButton->onClick.addListener([play] {
        if (play) play->OnClick();
    });
    gate.playButton = Ref<SceneObject>(&playButton->sceneObject());

    ui::Button* privacy = w::pin(w::button("PrivacyButton", panel, {20, 20}, {420, 64}, privacyCaption(), kCard), Pin::BottomLeft);
    // Translations differ in length, so the caption may shrink from 28 down to 14 to stay inside
    // the button.
    w::bestFit(privacy->sceneObject().getComponentInChildren<ui::Text>(true), 28, 14);
    auto* link = privacy->sceneObject().addComponent<VelmoraAge::PrivacyPolicyButton>();
    Ref<VelmoraAge::PrivacyPolicyButton> linkRef(link);
    privacy->onClick.addListener([linkRef] {
        if (linkRef) linkRef->OnClick();
    });
    return panel;
}

// Three cards behind the texts, one per screen shape (resolutionCheck shows the right one).
void buildLayouts(SceneObject* dialog) {
    auto* check = dialog->addComponent<VelmoraGDPR::resolutionCheck>();
    check->Landscape = Ref<SceneObject>(&w::panel("Landscape", dialog, {0, 0}, {1240, 690}, kCard)->sceneObject());
    check->Portrait = Ref<SceneObject>(&w::panel("Portrait", dialog, {0, 0}, {1240, 1000}, kCard)->sceneObject());
    check->Cube = Ref<SceneObject>(&w::panel("Cube", dialog, {0, 0}, {1240, 800}, kCard)->sceneObject());
}

// Built after the gate panel on the same canvas, which makes it the later sibling, drawn in front.
// It starts hidden and keeps a reference to the panel it covers.
SceneObject* buildConsentDialog(SceneObject* canvas, SceneObject* gatePanel) {
    SceneObject* dialog = &w::panel(kConsentDialogObjectName, canvas, {0, 0}, {1280, 720}, kSky)->sceneObject();
    stretch(*dialog);
    dialog->setActive(false);
    buildLayouts(dialog);
    auto* gdpr = dialog->addComponent<VelmoraGDPR::VMGDPR>();
    gdpr->ageVerfication = Ref<SceneObject>(gatePanel);
    // The scene's own texts, kept for languages without a translation.
    const consent::ConsentTexts* english = consent::consentTextsFor("English");
    ui::Text* bubble = w::label("Bubble", dialog, {0, 150}, {1160, 280},
                                consent::bubbleText(*english, consent::kVelmoraCompany), 34);
    gdpr->bubbleText = Ref<ui::Text>(w::bestFit(bubble, 34, 14));
    // A fully transparent button over the whole note, so a tap anywhere on it counts, not just one
    // on the coloured words.
    ui::Button* note = w::button("PolicyNote", dialog, {0, -85}, {1160, 170}, "", Color(0, 0, 0, 0));
    ui::Text* policy = note->sceneObject().getComponentInChildren<ui::Text>(true);
    // The words "privacy policy" show in yellow: they are the link.
    policy->supportRichText = true;
    policy->text = consent::policyText(*english, consent::kVelmoraCompany);
    gdpr->Policy = Ref<ui::Text>(w::bestFit(policy, 26, 12));
    Ref<VelmoraGDPR::VMGDPR> gdprRef(gdpr);
    note->onClick.addListener([gdprRef] {
        if (gdprRef) gdprRef->OnClick();
    });

    ui::Button* accept = w::button("AcceptButton", dialog, {0, -260}, {460, 110}, english->accept, kAccept);
    ui::Text* caption = accept->sceneObject().getComponentInChildren<ui::Text>(true);
    gdpr->AcceptButton = Ref<ui::Text>(w::bestFit(caption, 40, 14));
    // The same component type as on the gate's play button, but this click goes to
    // OnClickAfterGDPR, the path for consent already given.
    auto* play = accept->sceneObject().addComponent<VelmoraAge::PlayButton>();
    Ref<VelmoraAge::PlayButton> playRef(play);
    accept->onClick.addListener([playRef] {
        if (playRef) playRef->OnClickAfterGDPR();
    });
    // The confirmed captions belong to a check box this dialog does without; kept for the texts.
    for (auto [name, text, field] : {std::tuple{"AcceptedCaption", english->accepted, &gdpr->AcceptedButton},
                                     std::tuple{"OKCaption", english->ok, &gdpr->OKButton}}) {
        // `field` points at a member of the VMGDPR component, so the assignment at the end of the
        // loop fills AcceptedButton in the first round and OKButton in the second.
        ui::Text* t = w::label(name, dialog, {0, 0}, {400, 60}, text, 30);
        t->sceneObject().setActive(false);
        *field = Ref<ui::Text>(t);
    }
    return dialog;
}
}  // namespace

AgeGateScreen buildAgeGateScreen() {
    AgeGateScreen s;
    s.canvas = buildCanvas();
    Ref<VelmoraAge::PlayButton> play;
    auto* gate = s.canvas->addComponent<VelmoraAge::AgeModule>();
    s.gatePanel = buildGatePanel(s.canvas, *gate, play);
    s.consentDialog = buildConsentDialog(s.canvas, s.gatePanel);
    // Closes the circle between the two parts: the panel had to exist before the dialog, so its
    // play button learns of the dialog only now. This is the gate's button, not the dialog's
    // accept button.
    if (play) play->GDPR = Ref<SceneObject>(s.consentDialog);
    return s;
}

}  // namespace cc::content
