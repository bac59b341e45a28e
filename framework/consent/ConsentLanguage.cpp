/*
 * Sets the language, locale code and company from the device, and steps language and code through
 * the rotation table.
 */
#include "framework/consent/ConsentLanguage.h"

#include "platform/core/Log.h"
#include "platform/engine/Device.h"

namespace cc::consent {

void ConsentLanguage::detectLanguage(const std::string& who) {
    mylanguage = Device::systemLanguage();
    languageISO = localeCode(who + "No Language ", debugOn);
    if (debugOn) Log::info(who + "My Language " + languageISO);
    myName = companyName(myName);
}

void ConsentLanguage::rotateLanguage() {
    const auto& steps = languageRotation();
    // The first call starts after the current language: German is at index 15, so Italian at 16
    // comes next. A language that is not a step leaves -1, and the rotation begins at 0 with
    // English.
    if (rotation_ < 0)
        for (size_t i = 0; i < steps.size() && rotation_ < 0; ++i)
            if (mylanguage == steps[i].language) rotation_ = static_cast<int>(i);
    rotation_ = (rotation_ + 1) % static_cast<int>(steps.size());
    const RotationStep& step = steps[static_cast<size_t>(rotation_)];
    mylanguage = step.language;
    // A null code keeps the current one, so "hin" lasts until a step names another.
    if (step.localeISO3) languageISO = step.localeISO3;
    Log::info(std::string("Language: ") + step.language);
    if (mylanguage == "Unknown") Log::info("Language rotation done");
}

}  // namespace cc::consent
