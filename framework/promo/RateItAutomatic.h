#pragma once
// The automatic rating prompt ("Rate It Automatic"): a full-screen panel of a menu scene that
// asks whether the player likes the app. Yes leads to the store page, no to a feedback form
// posted to the maker's server. It shows itself once the stored start time has passed and the
// app has run for a while (when the scene's talking character is idle, or a few seconds after
// the scene starts), and the quit menu gives it a last chance when the player leaves. Its
// decisions are counted in stored preferences: at most once per run of the app, pushed back by
// most of a day after the fourth and every later close, never again once rated.
//
// Buttons of the panel call realRating() (yes) and deactivateRating(logType) with "no",
// "exit", "rate", "rate_2", "alreadydone", "ratequit" or "ratecancel".
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/net/WWWForm.h"

namespace cc {

class Animator;
class Texture2D;
namespace ui {
class Image;
class InputField;
class Text;
}  // namespace ui

class RateItAutomatic : public Component {
public:
    // Settings.
    double waitMinutes = 10;
    double waitAfterStartSeconds = 120;
    float instantStartSeconds = 3;
    double waitDaysAfterSessionRatings = 0.9;
    bool instantStartActive = false;
    Ref<Animator> talkingAnimatorIdleCheck;
    std::string idleName = "Idle";
    bool test = false, testResetStoredValues = false, debugOn = false;
    int imageShown = 0;
    std::string languageISO = "ita";

    // Scene parts.
    Ref<SceneObject> myPanel, startPicturePanel, endPicturePanel, endTextPanelQuit, askAgainPanel, alreadyDone,
        myEventSystem;
    Ref<ui::Image> rateCharacterImageUI;
    std::vector<std::shared_ptr<Texture2D>> rateCharacterImage;
    Ref<ui::Text> feedbackText;
    Ref<ui::InputField> feedbackInput;
    Ref<ui::Text> textPictureTop, rateIt, textFinalPictureTitle, yesButton, noButton, textNoFeedback, cancelButton,
        rateItBubble, alreadyDoneText, rateItAskAgainTitle, rateItAskAgain, textNoTitle, textNoRateIt;
    // Pre-made right-to-left objects (Persian, then Arabic).
    Ref<SceneObject> textPictureTopRTL, testFinalPictureTitleRTL, rateItRTL, yesButtonRTL, noButtonRTL, textNoFeedbackRTL,
        textNoRateItRTL, cancelButtonRTL, textNoRateItButtonRTL, textNoRateItAskAgainButtonRTL,
        rateItAskAgainTitlePersText, alreadyDonePersText, rateItPersianText;
    Ref<SceneObject> textPictureTopRTLArab, testFinalPictureTitleRTLArab, rateItRTLArab, yesButtonRTLArab,
        noButtonRTLArab, textNoFeedbackRTLArab, textNoRateItRTLArab, cancelButtonRTLArab, textNoRateItButtonRTLArab,
        textNoRateItAskAgainButtonRTLArab, rateItAskAgainTitleArabText, alreadyDoneArabText, rateItArabText;

    // Run-time state.
    std::string mylanguage;
    bool showedRateFrames = false;
    bool quitModus = false;
    bool instantStartStarted = false;
    bool dontShowBannerNowSave = false;
    Ref<SceneObject> appspot, shopspot, socialNetwork, adsManager;

    void onCreate() override;
    void onStart() override;

    void activateRating();
    // Called by the quit menu: shows the prompt whatever the start time; true when shown.
    bool quitRating();
    void realRating();
    void deactivateRating(const std::string& logType);
    void Clicked();
    void activateBanners();
    void deactivateBanners();
    void resetStoredValues();
    void setLanguage();

    Routine checkAnimationIdle();
    Routine instantStart();
    Routine rateLog();

    // The feedback form as it is posted: the common query, then the prompt's own fields.
    WWWForm feedbackForm() const;

    static RateItAutomatic* find();

private:
    void startSequence();
    bool blockedForGood() const;
    // Steps 5 to 9 of showing the prompt; `logType` is the analytics value.
    void show(const char* logType);
    void restoreHidden();
    void debug(const std::string& line) const;
    void applyLanguageTexts();
};

}  // namespace cc
