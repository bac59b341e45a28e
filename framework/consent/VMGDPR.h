#pragma once
// The consent dialog of the first scene: fills the statement, the captions and the policy note
// in the device's language, opens the privacy policy, and on Back returns to the age gate. Its
// accept button is the age gate's PlayButton in its consent role.
#include "framework/consent/ConsentLanguage.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class Text;
}

namespace cc::VelmoraGDPR {

// VMPrivacyLink, LFPrivacyLink, mylanguage, languageISO, debugOn and myName come with
// ConsentLanguage.
class VMGDPR : public Component, public consent::ConsentLanguage {
public:
    Ref<ui::Text> bubbleText;
    Ref<ui::Text> AcceptButton;
    Ref<ui::Text> AcceptedButton;
    Ref<ui::Text> OKButton;
    Ref<ui::Text> Policy;
    Ref<SceneObject> ageVerfication;  // the age gate, shown again by Back

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;

    void OnClick() { openPrivacyPolicy(); }
    void setLanguage(int type);

private:
    void setTexts();
    bool textsSet_ = false;
};

}  // namespace cc::VelmoraGDPR
