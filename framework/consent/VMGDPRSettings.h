#pragma once
// The consent settings panel, opened from the game's settings: a menu with the privacy policy
// and the withdrawal. Withdrawing erases the stored age and consent decision and starts the app
// over at the first scene, where the age gate asks again; the global and ad objects go with the
// old run. While the panel is open nothing else of the framework shows over it (shop spot, app
// spot, social networks, quit menu, banners).
#include "framework/consent/ConsentLanguage.h"
#include "platform/core/Ref.h"
#include "platform/engine/Component.h"

namespace cc::ui {
class Text;
}

namespace cc::VelmoraGDPR {

// VMPrivacyLink, LFPrivacyLink, mylanguage, languageISO, debugOn and myName come with
// ConsentLanguage.
class VMGDPRSettings : public Component, public consent::ConsentLanguage {
public:
    Ref<ui::Text> wdTitle, wdText, wdYes, wdNo, wdPrivacyPolicy, wdTitleMenu;
    // What the panel hid while it is open, given back when it closes.
    Ref<SceneObject> appspot, shopspot, socialNetwork, myVelmoraAdsManager, myQuitMenu;
    bool mydontShowBannerNow = false;
    Ref<SceneObject> Menu, withdrawPanel, backgroundPanel, privacyPanel;

    void onCreate() override;
    void onUpdate() override;

    void activateSettings();
    void activatePrivacyPanel();
    void activateWithdrawPanel();
    void OnClick();  // withdraw
    void exit();
    void Leave();
    void setLanguage(int type);

    bool isOpen() const;

private:
    void setTexts();
};

}  // namespace cc::VelmoraGDPR
