#pragma once
// The language state the consent dialog and the consent settings share: the device's system
// language and locale code read at creation, the company the texts name, the texts to show, and
// the check aid's rotation through every language.
#include <string>

#include "framework/consent/ConsentTexts.h"

namespace cc::consent {

struct ConsentLanguage {
    std::string mylanguage = "Unknown";
    std::string languageISO = "eng";
    std::string myName = "Velmora GmbH";
    bool debugOn = false;

    // At creation: the system language, the locale code ("<who> No Language" when the Java side
    // fails, "<who> My Language <code>" with debugOn) and the company of the app's brand.
    void detect(const std::string& who);
    // The texts to show now, or null where the scene's own texts stay.
    const ConsentTexts* texts() const { return consentTextsFor(mylanguage, languageISO); }
    // One step of the rotation: logs "Language: <name>" (and "Language rotation done" at its end).
    void rotate();

private:
    int rotation_ = -1;
};

}  // namespace cc::consent
