/*
 * Builds the consent settings canvas: a veil, an entry menu, a withdrawal question and a privacy
 * card, all wired to one VMGDPRSettings component. Every button calls a method of that component,
 * and the component holds references to the veil, the cards and the captions it works with. The
 * veil and cards start hidden, and nothing here shows them, so that is left to the component's own
 * operations. The root stays inactive during building and is switched on last.
 */
#include "content/ConsentSettingsPanel.h"

#include "framework/consent/ConsentTexts.h"
#include "framework/consent/VMGDPRSettings.h"
#include "framework/consent/deactivateWithdraw.h"
#include "game/menu/MenuWidgets.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc::content {

namespace w = game::widgets;
using VelmoraGDPR::VMGDPRSettings;

namespace {
const Color kVeil(0.0f, 0.05f, 0.15f, 0.7f);
const Color kCard(0.1f, 0.2f, 0.4f, 0.95f);
const Color& kButton = w::kOrangeButton;
const Color kYes(0.85f, 0.3f, 0.25f, 1.0f);
const Color& kNo = w::kGreenButton;
constexpr int kSortingOrder = 40;  // in front of the menu's own canvas

// Finds the label under the button and lets its size shrink from maxSize down to 14 to fit. The
// label is returned so that the panel can keep a reference to it.
ui::Text* captionOf(ui::Button* b, int maxSize) {
    return w::bestFit(b->sceneObject().getComponentInChildren<ui::Text>(true), maxSize, 14);
}

// A button that calls one of the panel's operations.
ui::Button* action(const std::string& name, SceneObject* parent, Vector2 pos, Vector2 size, const std::string& caption,
                   const Color& color, VMGDPRSettings* panel, void (VMGDPRSettings::*op)()) {
    // The press handler holds a Ref and tests it on each press, so a button pressed after the
    // panel is gone does nothing.
    Ref<VMGDPRSettings> p(panel);
    return w::button(name, parent, pos, size, caption, color, [p, op] {
        if (p) (p.get()->*op)();
    });
}

// Makes a centred card that starts hidden. Callers fill it while it is inactive and hand it to the
// panel.
SceneObject* card(const std::string& name, SceneObject* parent, Vector2 size) {
    SceneObject* c = &w::panel(name, parent, {0, 0}, size, kCard)->sceneObject();
    c->setActive(false);
    return c;
}
}  // namespace

VMGDPRSettings* buildConsentSettingsPanel() {
    SceneObject* root = w::overlay("VMGDPRSettings", kSortingOrder);
    root->setActive(false);  // the settings are read when the panel is first active
    auto* panel = root->addComponent<VMGDPRSettings>();
    // The pointer is dereferenced at once, so the consent texts must contain an entry for exactly
    // "English".
    const consent::ConsentTexts& english = *consent::consentTextsFor("English");

    // The veil takes every touch, so nothing behind the panel can be pressed.
    ui::Image* veil = w::panel("ConsentBackground", root, {0, 0}, {1280, 720}, kVeil);
    ui::rectTransformOf(veil->sceneObject())->stretchToParent();
    veil->sceneObject().setActive(false);
    panel->backgroundPanel = Ref<SceneObject>(&veil->sceneObject());

    SceneObject* menu = card("ConsentMenu", root, {700, 460});
    panel->Menu = Ref<SceneObject>(menu);
    ui::Button* privacy = action("PrivacyEntry", menu, {0, 90}, {560, 100}, english.privacyLink, kButton, panel,
                                 &VMGDPRSettings::activatePrivacyPanel);
    panel->wdPrivacyPolicy = Ref<ui::Text>(captionOf(privacy, 34));
    ui::Button* withdraw = action("WithdrawEntry", menu, {0, -40}, {560, 100}, english.withdrawTitle, kButton, panel,
                                  &VMGDPRSettings::activateWithdrawPanel);
    panel->wdTitleMenu = Ref<ui::Text>(captionOf(withdraw, 34));
    // Sits on the withdraw entry's own object, so it belongs to that one button and not to the
    // whole menu.
    withdraw->sceneObject().addComponent<VelmoraGDPR::deactivateWithdraw>();
    action("CloseConsent", menu, {0, -165}, {220, 80}, "✕", kNo, panel, &VMGDPRSettings::exit);

    SceneObject* withdrawCard = card("WithdrawPanel", root, {1180, 660});
    panel->withdrawPanel = Ref<SceneObject>(withdrawCard);
    panel->wdTitle = Ref<ui::Text>(w::bestFit(w::label("WithdrawTitle", withdrawCard, {0, 260}, {1100, 80}, english.withdrawTitle, 44), 44, 18));
    // The company name is put into the text before it is laid out; the long result may shrink from
    // 32 to 12 to stay in its 1100 by 320 box.
    panel->wdText = Ref<ui::Text>(w::bestFit(
        w::label("WithdrawText", withdrawCard, {0, 40}, {1100, 320}, consent::withdrawText(english, consent::kVelmoraCompany), 32),
        32, 12));
    // Only this button leads to OnClick. "No" calls exit, the same operation as the close buttons
    // on the other two cards.
    ui::Button* yes = action("YesButton", withdrawCard, {-200, -240}, {300, 100}, english.yes, kYes, panel, &VMGDPRSettings::OnClick);
    panel->wdYes = Ref<ui::Text>(captionOf(yes, 40));
    ui::Button* no = action("NoButton", withdrawCard, {200, -240}, {300, 100}, english.no, kNo, panel, &VMGDPRSettings::exit);
    panel->wdNo = Ref<ui::Text>(captionOf(no, 40));

    SceneObject* privacyCard = card("PrivacyPanel", root, {700, 360});
    panel->privacyPanel = Ref<SceneObject>(privacyCard);
    action("OpenPolicy", privacyCard, {0, 60}, {300, 120}, "▶", kButton, panel, &VMGDPRSettings::Leave);
    action("ClosePrivacy", privacyCard, {0, -100}, {220, 80}, "✕", kNo, panel, &VMGDPRSettings::exit);

    // Must come after every reference above is set, since activation lets the component start
    // working with them.
    root->setActive(true);
    return panel;
}

}  // namespace cc::content
