#pragma once
// The social-network dialog ("Social Networks Menu") and the icon that opens it ("Social
// Networks"). The dialog is drawn like the quit menu: one picture with painted buttons
// (Facebook, Twitter, YouTube, more apps, cancel) and invisible hit areas, game time frozen
// and touches to the scene blocked while it is up. While it shows it owns the back key, which
// closes it without opening the quit dialog behind.
#include <memory>
#include <string>

#include "framework/promo/PictureDialog.h"
#include "platform/engine/Component.h"
#include "platform/ui/GUIStyle.h"

namespace cc {

class GlobalVariables;
class Texture2D;

class socialNetworks : public Component, public PictureDialogFields {
public:
    socialNetworks();

    std::shared_ptr<Texture2D> imageBackground;
    int setToFront = -1500000;
    // The maker's pages.
    std::string facebookPage = "https://www.facebook.com/velmoragames";
    std::string twitterPage = "https://twitter.com/velmoragames";
    std::string youtubeChannel = "https://www.youtube.com/@velmoragames";

    // Run-time state.
    bool socialActive = false;
    bool fistTime = false;  // the opening frame has been handled
    bool setTimeFreeze = false;
    float savedTimeScale = 1.0f;
    bool amActive = false;
    float imageSize = 0, myProportion = 0, myProportionheight = 0, myProportionwidth = 0, adX = 0, adY = 0,
          imageSizeX = 0, imageSizeY = 0, sWidth = 0, sHeigth = 0, placingx = 0, placingy = 0;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    void onGui() override;

    void resumeAgain();
    void RayBanObject();
    Routine doSocialActive();
    Routine getRedirect(std::string url);

    // Button areas in picture units (x, y, w, h).
    static constexpr float kFacebookButton[4] = {8, 7, 80, 56};
    static constexpr float kTwitterButton[4] = {88, 7, 80, 56};
    static constexpr float kYoutubeButton[4] = {8, 68, 80, 56};
    static constexpr float kMoreButton[4] = {88, 68, 80, 56};
    static constexpr float kCancelButton[4] = {168, 68, 81, 56};

    static socialNetworks* find();

private:
    void layout();
    // Closing for a link button: restored at once.
    void closeNow();

    DialogLayout layout_;
    TouchBlocker blocker_;
    TimeFreeze freeze_;
};

class socialNetworksIcon : public Component, public AnchorFields {
public:
    std::shared_ptr<Texture2D> facebookIcon;
    float iconSize = 96;  // base side in icon pixels
    int setToFront = -1000000;
    bool SimulatePhoneInEditor = true;
    bool DeactivateOnFamilyApp = false;
    ui::GUIStyle myGuiStyle;
    std::string facebookAppPage = "fb://page/velmoragames";
    std::string facebookWebPage = "https://www.facebook.com/velmoragames";

    // Run-time state.
    int iconWidth = 1, iconHeight = 1;
    float myProportion = 1, adX = 0, adY = 0;
    float side = 0;  // the side after the size table, icon pixels
    bool premiumApp = false;
    Ref<GlobalVariables> premiumCheck;

    void onStart() override;
    void onGui() override;

    void createIcon();
    void OpenFacebookPage();
};

}  // namespace cc
