#pragma once
// The consent dialog of the first scene: fills the statement, the captions and the policy note
// in the device's language, opens the privacy policy, and on Back returns to the age gate. Its
// accept button is the age gate's PlayButton in its consent role.
#include <string>

#include "framework/consent/ConsentDevice.h"
#include "framework/consent/ConsentLanguage.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class Text;
}

namespace cc::VelmoraGDPR {

class VMGDPR : public Component {
public:
    std::string VMPrivacyLink = consent::kVelmoraPrivacyLink;
    std::string LFPrivacyLink = consent::kLumenfoldPrivacyLink;
    std::string mylanguage = "Unknown";
    std::string languageISO = "eng";
    bool debugOn = false;
    Ref<ui::Text> bubbleText;
    Ref<ui::Text> AcceptButton;
    Ref<ui::Text> AcceptedButton;
    Ref<ui::Text> OKButton;
    Ref<ui::Text> Policy;
    std::string myName = consent::kVelmoraCompany;
    Ref<SceneObject> ageVerfication;  // the age gate, shown again by Back

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

    void OnClick() { consent::openPrivacyPolicy(VMPrivacyLink, LFPrivacyLink); }
    void setLanguage(int type);

private:
    void setTexts();
    consent::ConsentLanguage language_;
    bool textsSet_ = false;
};

}  // namespace cc::VelmoraGDPR
