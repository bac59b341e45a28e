/*
 * Fills the dialog's texts on the first enable and again after each language change. While the
 * dialog is up, a Back press is consumed here and swaps this object for the age gate.
 */
#include "framework/consent/VMGDPR.h"

#include "framework/consent/ConsentTextSetting.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"

namespace cc::VelmoraGDPR {

void VMGDPR::onCreate() { detectLanguage("Rating: "); }

void VMGDPR::onEnable() {
    // Enabling the dialog again after Back keeps the texts already set, including those of a
    // language chosen since.
    if (textsSet_) return;
    textsSet_ = true;
    setTexts();
}

void VMGDPR::setTexts() {
    const consent::ConsentTexts* t = texts();
    // Without a text set the labels keep what they show.
    if (!t) return;
    consent::setText(bubbleText, consent::bubbleText(*t, myName));
    consent::setText(AcceptButton, t->accept);
    consent::setText(AcceptedButton, t->accepted);
    consent::setText(OKButton, t->ok);
    consent::setText(Policy, consent::policyText(*t, myName));
}

void VMGDPR::setLanguage(int) {
    rotateLanguage();
    setTexts();
}

void VMGDPR::onUpdate() {
    if (!Input::backKeyDown()) return;
    // This press is the dialog's: the gate it shows again must not take it as its own.
    Input::useBackKey();
    if (ageVerfication) ageVerfication->setActive(true);
    sceneObject().setActive(false);
}

}  // namespace cc::VelmoraGDPR
