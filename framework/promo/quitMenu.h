#pragma once
// The quit dialog the back key opens on the game's screens ("Quit Menu"): one picture with
// three painted buttons (quit, more apps, cancel) and invisible hit areas over them. Quit gives
// the rating prompt ("Rate It Automatic") a last chance, then loads the quit scene (the first
// scene, where the post-ad shows and closing it ends the app); more apps opens the maker's app
// catalogue; cancel or the back key again closes it. The same component shows a tap-to-resume
// picture whenever the app comes back from a pause. While a picture is up game time is frozen
// (and given back exactly as it was on opening) and taps cannot reach the scene behind.
//
// The back key goes to the front-most owner (BackKey): the quit picture takes it only when no
// dialog, pause menu or menu page of the scene wants it; the social-network dialog is in front.
#include <memory>
#include <string>
#include <vector>

#include "framework/promo/PictureDialog.h"
#include "platform/engine/Component.h"

namespace cc {

class Camera;
class GlobalVariables;
class Texture2D;

class quitMenu : public Component, public PictureDialogFields {
public:
    quitMenu();

    // Settings.
    std::shared_ptr<Texture2D> imageBackground;
    std::shared_ptr<Texture2D> imageBackgroundPremium;  // premium edition: no more-apps button
    std::shared_ptr<Texture2D> imageBackgroundResume;   // the tap-to-resume picture
    int gotoQuitLevel = 0;
    int setToFront = -2000000;

    // Run-time state.
    bool quitActive = false;
    bool resumeActive = false;
    bool doNotShowResume = false;
    bool doNotCheckKey = false;
    bool premiumApp = false;
    Ref<GlobalVariables> premiumCheck;
    bool rateDone = false;
    float savedTimeScale = 1.0f;
    bool setTimeFreeze = false;
    bool amActive = false;
    // Layout values of the last pass.
    float sWidth = 0, sHeigth = 0, placingx = 0, placingy = 0, imageSize = 0, myProportion = 0, adX = 0, adY = 0,
          imageSizeX = 0, imageSizeY = 0;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    void onGui() override;
    void onAppPause(bool paused) override;

    void createImage();
    void RayBanObject();
    void resumeAgain();
    Routine escCheck();
    Routine waitLoadScene(float time);
    // Run by the rating prompt once it closed in quit mode; loads the quit scene once only.
    Routine rateWaitLoadScene(float time);
    Routine getRedirect(std::string url);

    // The button areas, in picture units (x, y, w, h) of the painted picture.
    static constexpr float kQuitButton[4] = {8, 68, 80, 56};
    static constexpr float kMoreButton[4] = {88, 68, 80, 56};
    static constexpr float kCancelButton[4] = {168, 68, 81, 56};
    static constexpr float kResumeButton[4] = {49, 56, 154, 51};

    // The dialog of the scene, or nullptr.
    static quitMenu* find();

private:
    void open(bool quitPicture);
    void closeStep();
    void quitClicked();
    void moreClicked();
    void cancelClicked();
    void drawQuitPicture();
    void drawResumePicture();
    void setDoNotShowResume(bool value) { doNotShowResume = value; }
    bool socialMenuShowing() const;
    const Texture2D* layoutPicture() const;

    DialogLayout layout_;
    TouchBlocker blocker_;
    TimeFreeze freeze_;
};

}  // namespace cc
