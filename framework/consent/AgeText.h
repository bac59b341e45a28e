#pragma once
// The age gate's question, in the device's language (Hindi under the locale code "hin"). A
// language without a translation, or a scene text left empty, shows the English question.
#include <string>

#include "platform/engine/Component.h"

namespace cc::VelmoraAge {

class AgeText : public Component {
public:
    std::string languageISO = "eng";
    std::string mylanguage = "Unknown";  // Unknown: the device's system language
    bool debugOn = false;

    void onEnable() override;

private:
    bool done_ = false;
};

}  // namespace cc::VelmoraAge
