#pragma once
// What the consent dialog and the consent settings panel share: their language and brand
// settings, the language detection at creation (the device's system language, the locale code,
// the company of the app's brand), the texts to show, the privacy-policy link and the check
// aid's rotation through every language.
#include <string>

#include "framework/consent/ConsentDevice.h"
#include "framework/consent/ConsentTexts.h"

namespace cc::consent {

struct ConsentLanguage {
    std::string VMPrivacyLink = kVelmoraPrivacyLink;
    std::string LFPrivacyLink = kLumenfoldPrivacyLink;
    std::string mylanguage = "Unknown";  // the language whose texts are shown
    std::string languageISO = "eng";     // the locale's three-letter code
    bool debugOn = false;
    std::string myName = kVelmoraCompany;  // the company the texts name

    // At creation: the system language, the locale code ("<who>No Language" when the Java side
    // fails, "<who>My Language <code>" with debugOn) and the company of the app's brand.
    void detectLanguage(const std::string& who);
    // The texts to show now (Hindi under the locale code "hin"), or null where the scene's own
    // texts stay.
    const ConsentTexts* texts() const { return consentTextsFor(mylanguage, languageISO); }
    void openPrivacyPolicy() const { consent::openPrivacyPolicy(VMPrivacyLink, LFPrivacyLink); }
    // One step of the rotation: logs "Language: <name>" (and "Language rotation done" at its end).
    void rotateLanguage();

private:
    int rotation_ = -1;
};

}  // namespace cc::consent
