/*
 * Picks the age question once, on the first enable, by letting each later rule overwrite the
 * earlier one: the language's entry, then Hindi by locale code, then English if the text is still
 * empty.
 */
#include "framework/consent/AgeText.h"

#include "framework/consent/ConsentDevice.h"
#include "framework/consent/ConsentTexts.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

namespace cc::VelmoraAge {

void AgeText::onEnable() {
    if (done_) return;
    done_ = true;
    languageISO = consent::localeCode("Error ", debugOn);
    if (mylanguage == "Unknown") mylanguage = Device::systemLanguage();
    auto* text = sceneObject().getComponent<ui::Text>();
    if (!text) return;
    // An unlisted language leaves the scene's text in place; one listed without a translation
    // empties it, which the last check turns into English.
    if (auto question = consent::ageQuestionFor(mylanguage)) text->text = *question;
    if (languageISO == consent::kHindiLocale) text->text = consent::hindiAgeQuestion();
    if (text->text.empty()) text->text = consent::kEnglishAgeQuestion;
}

}  // namespace cc::VelmoraAge
