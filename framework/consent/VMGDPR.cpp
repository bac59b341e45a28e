#include "framework/consent/VMGDPR.h"

#include "framework/consent/ConsentTextSetting.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"

namespace cc::VelmoraGDPR {

void VMGDPR::onCreate() {
    language_.debugOn = debugOn;
    language_.myName = myName;
    language_.detect("Rating: ");
    mylanguage = language_.mylanguage;
    languageISO = language_.languageISO;
    myName = language_.myName;
}

void VMGDPR::onEnable() {
    if (textsSet_) return;
    textsSet_ = true;
    setTexts();
}

void VMGDPR::setTexts() {
    language_.mylanguage = mylanguage;
    language_.languageISO = languageISO;
    const consent::ConsentTexts* t = language_.texts();
    if (!t) return;
    consent::setText(bubbleText, consent::bubbleText(*t, myName));
    consent::setText(AcceptButton, t->accept);
    consent::setText(AcceptedButton, t->accepted);
    consent::setText(OKButton, t->ok);
    consent::setText(Policy, consent::policyText(*t, myName));
}

void VMGDPR::setLanguage(int) {
    language_.mylanguage = mylanguage;
    language_.languageISO = languageISO;
    language_.rotate();
    mylanguage = language_.mylanguage;
    languageISO = language_.languageISO;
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
