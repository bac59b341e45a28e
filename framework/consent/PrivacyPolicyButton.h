#pragma once
// The age gate's privacy-policy button: opens the brand's privacy policy in the browser.
#include <string>

#include "framework/consent/ConsentDevice.h"
#include "platform/engine/Component.h"

namespace cc::VelmoraAge {

class PrivacyPolicyButton : public Component {
public:
    std::string VMPrivacyLink = consent::kVelmoraPrivacyLink;
    std::string LFPrivacyLink = consent::kLumenfoldPrivacyLink;

    void OnClick() { consent::openPrivacyPolicy(VMPrivacyLink, LFPrivacyLink); }
};

}  // namespace cc::VelmoraAge
