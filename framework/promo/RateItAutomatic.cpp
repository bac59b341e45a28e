// The automatic rating prompt. Its state lives in stored preferences (the start time, stars,
// tries and the per-run flag), so a decision outlives the run; the component itself only
// remembers what it hid while it shows (promotion spots, the banner flag) to give it back when
// it closes. The feedback post is handed to a persistent sender, so a scene change right after
// the send (the quit flow loads the quit scene) neither cancels it nor loses its answer.
#include "framework/promo/RateItAutomatic.h"

#include <cstdlib>

#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMWeb.h"
#include "framework/promo/MoreApps.h"
#include "framework/promo/RatingStartTime.h"
#include "framework/promo/RatingTexts.h"
#include "framework/promo/quitMenu.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/AndroidBridge.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace cc {

namespace {
const Logger kLog("Rating: ");
constexpr const char* kEvent = "ratingAutomatic_v2";
constexpr const char* kParameter = "button";
constexpr const char* kStorePage = "market://details?id=";
constexpr float kFeedbackFirstTimeout = 4.0f;
constexpr float kFeedbackSecondTimeout = 10.0f;
constexpr float kFeedbackSendDelay = 0.1f;
constexpr float kIdleCheckSeconds = 10.0f;
constexpr float kQuitFlowDelaySeconds = 2.0f;
// "vmstars" at or above this is the already-rated mark, not a star count.
constexpr int kStarsAlreadyRated = 10;
constexpr double kSecondsPerDay = 86400.0;

void setShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}
bool showing(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
void setText(const Ref<ui::Text>& t, const char* text) {
    if (ui::Text* x = t.get()) x->text = text;
}

// Sends the feedback form from a persistent object and logs the answer. It lives on until its
// request is answered (or timed out), whatever scene is loaded meanwhile.
class RatingFeedbackSender : public Component {
public:
    // The url and form are taken by value, so the routine keeps its own copies while it waits,
    // long after rateLog() has returned. debugOn is handed in because this object has no settings
    // of its own.
    Routine send(std::string url, WWWForm form, bool debugOn) {
        co_await SecondsRealtime{kFeedbackSendDelay};
        VelmoraWeb::VMWeb* web = VelmoraWeb::VMWeb::Instance();
        // The reference is tested on each frame of the wait below: the loop ends when the request
        // reports a status, and also when the request object is gone. In the second case there is
        // nothing left to log or destroy.
        Ref<VelmoraWeb::VMWeb> request(web);
        web->retrieveText(url, std::move(form), kFeedbackFirstTimeout, kFeedbackSecondTimeout, true);
        while (request && !request->status) co_await NextFrame{};
        if (request) {
            if (request->error) kLog.info("making log error: " + *request->error);
            else if (debugOn) kLog.info("making log - " + url + " status done answer " + request->textResult);
            request->destroyInstance();
        }
        // Takes away the holder made by rateLog(). It survives scene changes, so without this each
        // feedback post would leave one object behind.
        destroy(&sceneObject());
    }
};
}  // namespace

// Null when the scene has no object of that name or the object lacks this component, so a caller
// has to test the result.
RateItAutomatic* RateItAutomatic::find() {
    SceneObject* o = SceneObject::find(kRateItAutomaticObjectName);
    return o ? o->getComponent<RateItAutomatic>() : nullptr;
}

void RateItAutomatic::debug(const std::string& line) const {
    if (debugOn) kLog.info(line);
}

// Both language values must be in place before startSequence() picks the texts. When the bridge
// gives no code, or an empty one, languageISO keeps its preset; with the default "ita" neither
// Hindi nor Persian is chosen, and the texts follow mylanguage alone.
void RateItAutomatic::onCreate() {
    mylanguage = Device::systemLanguage();
    if (ui::InputField* f = feedbackInput.get()) f->lineType = ui::InputField::LineType::MultiLineNewline;
    std::string iso;
    if (AndroidBridge::iso3Language(iso) && !iso.empty()) languageISO = iso;
    else debug("No Language (the phone's language code could not be read)");
}

void RateItAutomatic::onStart() { startSequence(); }

// Runs at scene start and again on each setLanguage(). The reset comes first so that the tests
// below already see the cleared values. In test mode it ends after the texts: no routine is
// started and the panel stays as the scene has it.
void RateItAutomatic::startSequence() {
    if (testResetStoredValues) resetStoredValues();
    applyLanguageTexts();
    if (test) return;
    ensureRatingStartTime(waitMinutes);
    if (blockedForGood()) {
        debug("Stars already set or cancel/exit already clicked");
        setShown(myPanel, false);
        return;
    }
    // Started even when the prompt is not due yet, since activateRating() tests the times again on
    // each try; a prompt that is too early now can still appear later in the same scene.
    if (talkingAnimatorIdleCheck) startRoutine(checkAnimationIdle());
    const int64_t now = ratingTicksNow();
    // Without a stored time, `at` equals `now`: the start time then counts as reached in the test
    // that hides the panel, but the quick start, which wants a time strictly in the past, is not
    // begun.
    const int64_t at = storedRatingStartTime().value_or(now);
    if (instantStartActive && at < now) startRoutine(instantStart());
    // Both limits must be reached, or the panel is hidden. With the default 120 s, an app that has
    // run for 30 s hides it even if the stored start time passed days ago. When both are reached
    // the panel is left as it is; showing it properly is up to show().
    if (!(now >= at && Time::timeAsDouble() >= waitAfterStartSeconds)) {
        debug("Time now still deeper than the saved value");
        setShown(myPanel, false);
    }
}

// Two separate stops: a star count above 0, which includes the already-rated mark of 10, and the
// flag that deactivateRating() sets on every real close.
bool RateItAutomatic::blockedForGood() const {
    return Prefs::getInt(key::kRatingStars) > 0 || Prefs::getInt(key::kRatingNoMoreSession) == 1;
}

// Looks every 10 s of real time whether the character is idle. activateRating() may decline
// because the prompt is not due, so the loop goes on until showedRateFrames is set. The flag is
// tested again after the wait because the quick start or the quit menu may have shown the prompt
// meanwhile.
Routine RateItAutomatic::checkAnimationIdle() {
    while (!showedRateFrames) {
        co_await SecondsRealtime{kIdleCheckSeconds};
        if (showedRateFrames) break;
        Animator* a = talkingAnimatorIdleCheck.get();
        if (a && a->getCurrentAnimatorStateInfo(0).isName(idleName)) {
            debug("IDLE Animation found!");
            activateRating();
        }
    }
}

Routine RateItAutomatic::instantStart() {
    // Set before the wait, and read by activateRating() as a pass for both time limits. With the
    // defaults the prompt can therefore come 3 s after the scene starts, although
    // waitAfterStartSeconds asks for 120.
    instantStartStarted = true;
    co_await SecondsRealtime{instantStartSeconds};
    activateRating();
}

void RateItAutomatic::activateRating() {
    // Test mode lowers the two time limits just before they are read. The blocked test below still
    // applies, so stored stars keep the prompt away here too.
    if (test) {
        waitAfterStartSeconds = 0;
        Prefs::setString(key::kRatingStartTime, "0");
    }
    if (blockedForGood()) {
        debug("Stars already set or cancel/exit already clicked");
        setShown(myPanel, false);
        // Nothing was shown, but the flag also ends the loop in checkAnimationIdle(), which would
        // otherwise keep asking every 10 s.
        showedRateFrames = true;
        return;
    }
    const int64_t at = ensureRatingStartTime(waitMinutes);
    // Example with the default 120 s: the stored time has passed and the app has run for 90 s, so
    // 120 < 90 fails and the prompt waits, unless the quick start has begun.
    const bool due = (at < ratingTicksNow() && waitAfterStartSeconds < Time::timeAsDouble()) || instantStartStarted;
    if (!due) return;
    show("standard_rate_start");
}

// Skips the time limits but not the blocked test. On false no panel is up, so no button of the
// prompt will carry on the quit; the caller has to do that itself.
bool RateItAutomatic::quitRating() {
    if (blockedForGood()) {
        debug("Stars already set or cancel/exit already clicked");
        setShown(myPanel, false);
        showedRateFrames = true;
        return false;
    }
    // Stays set while the panel is open: deactivateRating() reads it to decide whether closing
    // goes on to the quit scene.
    quitModus = true;
    show("quit_rate_start");
    return true;
}

void RateItAutomatic::show(const char* logType) {
    debug("I show now the rating");
    showedRateFrames = true;
    setShown(myPanel, true);
    // Set by realRating() in this or an earlier run: the player has already said yes, so the first
    // question is skipped for the ask-again screen. Its "already done" choice appears only once a
    // "rate" answer has led to the store.
    if (Prefs::getInt(key::kRatingPositive) == 1) {
        if (ui::Image* img = rateCharacterImageUI.get(); img && !rateCharacterImage.empty()) {
            // A picture from the set: index 0 up to, not including, count - 1 (a single
            // picture is that picture).
            const int n = static_cast<int>(rateCharacterImage.size());
            const int i = n > 1 ? Random::Range(0, n - 1) : 0;
            img->sprite = rateCharacterImage[static_cast<size_t>(i)];
        }
        setShown(startPicturePanel, false);
        setShown(askAgainPanel, true);
        if (Prefs::getInt(key::kRatingStoreVisited) > 0) setShown(alreadyDone, true);
    } else {
        setShown(askAgainPanel, false);
        setShown(startPicturePanel, true);
    }
    // The references are kept in members because restoreHidden() shows these same objects again.
    // One that is not found stays null and is skipped both times.
    appspot = SceneObject::find(kAppSpotObjectName);
    shopspot = SceneObject::find(kShopSpotObjectName);
    socialNetwork = SceneObject::find(kSocialNetworksObjectName);
    for (const Ref<SceneObject>* o : {&appspot, &shopspot, &socialNetwork}) setShown(*o, false);
    if (SceneObject* m = SceneObject::find(kAdsManagerObjectName)) {
        adsManager = m;
        // Read before the banners are turned off, so that the value given back on closing is the
        // one from before the prompt.
        if (VelmoraAdsManager* am = m->getComponent<VelmoraAdsManager>()) dontShowBannerNowSave = am->dontShowBannerNow;
        deactivateBanners();
    }
    // The panel brings its own event system only when none is current, since its buttons need one
    // to receive taps and two would compete.
    if (!ui::EventSystem::current()) setShown(myEventSystem, true);
    Analytics::logEvent(kEvent, kParameter, logType);
    kLog.info(std::string("logtype: ") + logType);
}

// Only changes the screen; the prompt stays open and no try is counted until deactivateRating()
// closes it. The stored yes makes later prompts open on the ask-again screen.
void RateItAutomatic::realRating() {
    debug("Final Rating now");
    setShown(startPicturePanel, false);
    setShown(endPicturePanel, true);
    Prefs::setInt(key::kRatingPositive, 1);
    Analytics::logEvent(kEvent, kParameter, "yes");
}

void RateItAutomatic::deactivateRating(const std::string& logType) {
    debug("logType: " + logType);
    // "no" leads on to the feedback screen without closing: no try is counted, no flag set and
    // nothing hidden is given back. Any other value runs through the whole close below.
    if (logType == "no") {
        setShown(startPicturePanel, false);
        setShown(endTextPanelQuit, true);
        return;
    }
    // Which screen the prompt was left from, read before it is hidden.
    std::string value = logType;
    // Example: after "no" the feedback screen is up and none of the three tested panels shows, so
    // leaving from there is logged as plain "exit".
    if (logType == "exit") {
        value = showing(startPicturePanel) ? "exit_start_screen"
                : showing(endPicturePanel) ? "exit_yes_screen"
                : showing(askAgainPanel)   ? "exit_ask_again_screen"
                                           : "exit";
    } else if (logType == "rate_2") {
        value = "rate_ask_again_screen";
    }
    setShown(myPanel, false);
    // Runs before restoreHidden(), so the saved banner flag is written last and activateAds()
    // cannot override it.
    activateBanners();
    const int tries = Prefs::getInt(key::kRatingTries) + 1;
    Prefs::setInt(key::kRatingTries, tries);
    Prefs::setInt(key::kRatingNoMoreSession, 1);
    // The first three closes only set the flag above. From the fourth on, the start time is also
    // pushed, by 0.9 * 86400 = 77760 seconds with the default setting.
    if (tries >= 4) pushRatingStartTime(waitDaysAfterSessionRatings * kSecondsPerDay);
    Analytics::logEvent(kEvent, kParameter, value);
    restoreHidden();

    // From here on "rate_2" acts like "rate"; the two differ only in the analytics value already
    // logged.
    std::string action = logType == "rate_2" ? "rate" : logType;
    if (action == "alreadydone") {
        // A real star count is kept; only 0 is replaced by the mark. Either way the value is above
        // 0, so blockedForGood() holds from now on. Continuing as "exit" lets a quit in progress
        // go on.
        if (Prefs::getInt(key::kRatingStars) == 0) Prefs::setInt(key::kRatingStars, kStarsAlreadyRated);
        action = "exit";
    }
    quitMenu* menu = quitMenu::find();
    if (action == "rate") {
        Prefs::setInt(key::kRatingStoreVisited, 1);
        Clicked();
    } else if (action == "ratequit" || action == "ratecancel") {
        // Only "ratequit" posts the feedback; "ratecancel" leaves without it. Both then wait 2 s
        // before the quit scene, where a plain exit passes 0. The routine is started on the menu,
        // so it does not depend on this component.
        if (action == "ratequit") startRoutine(rateLog());
        debug("start quit");
        if (quitModus && menu) menu->startRoutine(menu->rateWaitLoadScene(kQuitFlowDelaySeconds));
    } else if (action == "exit" && quitModus) {
        debug("exit and quit");
        if (menu) menu->startRoutine(menu->rateWaitLoadScene(0));
    }
}

// Undoes what show() hid. If show() found no ads manager the reference is null and the banner flag
// is left alone.
void RateItAutomatic::restoreHidden() {
    for (const Ref<SceneObject>* o : {&appspot, &shopspot, &socialNetwork}) setShown(*o, true);
    if (SceneObject* m = adsManager.get())
        if (VelmoraAdsManager* am = m->getComponent<VelmoraAdsManager>()) am->dontShowBannerNow = dontShowBannerNowSave;
}

void RateItAutomatic::Clicked() { App::openURL(kStorePage + App::identifier()); }

// Uses the manager remembered by show() and searches by name otherwise, so it also works when the
// prompt has not been shown.
void RateItAutomatic::activateBanners() {
    if (SceneObject* m = adsManager ? adsManager.get() : SceneObject::find(kAdsManagerObjectName))
        if (VelmoraAdsManager* am = m->getComponent<VelmoraAdsManager>()) am->activateAds();
}

void RateItAutomatic::deactivateBanners() {
    if (SceneObject* m = adsManager ? adsManager.get() : SceneObject::find(kAdsManagerObjectName))
        if (VelmoraAdsManager* am = m->getComponent<VelmoraAdsManager>()) am->deactivateAds();
}

// Clears the start time, the stars and the post-ad mark. The tries, the stored yes, the store
// visit and the per-run flag are kept.
void RateItAutomatic::resetStoredValues() {
    Prefs::deleteKey(key::kRatingPostad);
    Prefs::deleteKey(key::kRatingStartTime);
    Prefs::deleteKey(key::kRatingStars);
}

WWWForm RateItAutomatic::feedbackForm() const {
    namespace f = contract::field;
    WWWForm form = appQueryForm();
    std::string feedback;
    // The input field wins over the plain text; with neither in the scene an empty feedback is
    // sent.
    if (const ui::InputField* in = feedbackInput.get()) feedback = in->text();
    else if (const ui::Text* t = feedbackText.get()) feedback = t->text;
    form.addField(f::kFeedback, feedback);
    const int stars = Prefs::getInt(key::kRatingStars);
    // The already-rated mark must not reach the server as a star count: a stored 5 is sent as 5, a
    // stored 10 as 0.
    form.addField(f::kStars, stars > 9 ? 0 : stars);
    form.addField(f::kPl, "y");
    form.addField(f::kOs, "android");
    form.addField(f::kAppQuitMenu, f::kAppQuitMenu);
    form.addField(f::kRateTries, Prefs::getInt(key::kRatingTries));
    form.addField(f::kImageShown, imageShown);
    return form;
}

// Has no wait of its own: the form is filled from the input field and the preferences at once,
// before a scene change can take the field away. The sending has to be started on the sender,
// because that object outlives the scene and this one need not.
Routine RateItAutomatic::rateLog() {
    debug("making log");
    WWWForm form = feedbackForm();
    debug("making log - send");
    SceneObject* holder = SceneObject::create("Rating Feedback Post");
    dontDestroyOnLoad(holder);
    RatingFeedbackSender* sender = holder->addComponent<RatingFeedbackSender>();
    sender->startRoutine(sender->send(ServerSettings::get().androidUrl(contract::kRatingPath), std::move(form), debugOn));
    co_return;
}

void RateItAutomatic::applyLanguageTexts() {
    // Hindi and Persian are recognised by the phone's ISO code, Arabic by the language name.
    // setLanguage() changes only the name, so a phone set to Hindi or Persian keeps that choice
    // while the names are stepped through.
    const bool hindi = languageISO == "hin";
    // Persian has two ISO 639-2 codes, "per" and "fas", and a phone may report either.
    const bool persian = languageISO == "per" || languageISO == "fas";
    const bool arabic = mylanguage == "Arabic";
    const RatingPromptTexts* t = ratingPromptTexts(hindi ? "Hindi" : mylanguage);
    // For a language without a table entry the labels keep the texts they already have.
    if (t) {
        setText(textPictureTop, t->textPictureTop);
        setText(rateIt, t->rateIt);
        setText(textFinalPictureTitle, t->textFinalPictureTitle);
        setText(yesButton, t->yesButton);
        setText(noButton, t->noButton);
        setText(textNoFeedback, t->textNoFeedback);
        setText(cancelButton, t->cancelButton);
        setText(rateItBubble, t->rateItBubble);
        setText(alreadyDoneText, t->alreadyDoneText);
        setText(rateItAskAgainTitle, t->rateItAskAgainTitle);
    }
    // Right-to-left scripts show their pre-made objects instead of the texts.
    const Ref<SceneObject>* persianObjects[] = {&textPictureTopRTL, &testFinalPictureTitleRTL, &rateItRTL, &yesButtonRTL,
                                                &noButtonRTL, &textNoFeedbackRTL, &textNoRateItRTL, &cancelButtonRTL,
                                                &textNoRateItButtonRTL, &textNoRateItAskAgainButtonRTL,
                                                &rateItAskAgainTitlePersText, &alreadyDonePersText, &rateItPersianText};
    const Ref<SceneObject>* arabicObjects[] = {&textPictureTopRTLArab, &testFinalPictureTitleRTLArab, &rateItRTLArab,
                                               &yesButtonRTLArab, &noButtonRTLArab, &textNoFeedbackRTLArab,
                                               &textNoRateItRTLArab, &cancelButtonRTLArab, &textNoRateItButtonRTLArab,
                                               &textNoRateItAskAgainButtonRTLArab, &rateItAskAgainTitleArabText,
                                               &alreadyDoneArabText, &rateItArabText};
    for (const Ref<SceneObject>* o : persianObjects) setShown(*o, persian);
    // Both can be true, since they come from different sources: code "fas" with the name "Arabic"
    // shows the Persian set only, so the two sets never overlap.
    for (const Ref<SceneObject>* o : arabicObjects) setShown(*o, arabic && !persian);
    if (persian || arabic) {
        for (const Ref<ui::Text>* x : {&textPictureTop, &rateIt, &textFinalPictureTitle, &yesButton, &noButton,
                                       &textNoFeedback, &cancelButton, &rateItBubble, &alreadyDoneText,
                                       &rateItAskAgainTitle})
            setText(*x, "");
    }
    // Has to come after the blanking above: these three labels repeat the rateIt text, and in the
    // right-to-left case they must become empty along with it.
    if (const ui::Text* r = rateIt.get()) {
        for (const Ref<ui::Text>* x : {&textNoTitle, &textNoRateIt, &rateItAskAgain})
            if (ui::Text* target = x->get()) target->text = r->text;
    }
}

// Steps to the next language and runs the whole start sequence again, not just the texts, so the
// blocked and time tests are repeated as well.
void RateItAutomatic::setLanguage() {
    for (const Ref<SceneObject>* o :
         {&textPictureTopRTL, &testFinalPictureTitleRTL, &rateItRTL, &yesButtonRTL, &noButtonRTL, &textNoFeedbackRTL,
          &textNoRateItRTL, &cancelButtonRTL, &textNoRateItButtonRTL, &textNoRateItAskAgainButtonRTL,
          &rateItAskAgainTitlePersText, &alreadyDonePersText, &rateItPersianText, &textPictureTopRTLArab,
          &testFinalPictureTitleRTLArab, &rateItRTLArab, &yesButtonRTLArab, &noButtonRTLArab, &textNoFeedbackRTLArab,
          &textNoRateItRTLArab, &cancelButtonRTLArab, &textNoRateItButtonRTLArab, &textNoRateItAskAgainButtonRTLArab,
          &rateItAskAgainTitleArabText, &alreadyDoneArabText, &rateItArabText})
        setShown(*o, false);
    mylanguage = nextRatingLanguage(mylanguage);
    startSequence();
}

}  // namespace cc
