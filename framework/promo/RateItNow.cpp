/*
 * Runs a five-star rating panel: a tap on a star colours the row and stores the count, and closing
 * the panel can lead to the store page. startSequence() decides whether the start button stays or,
 * in the post-ad scene, opens the panel by itself; there, closing it also ends the app. The star
 * count passes from VMStars to RateItNow through the stored preferences, which also keep the start
 * time and the post-ad mark.
 */
#include "framework/promo/RateItNow.h"

#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/preads/CallJavaBridge.h"
#include "framework/promo/RatingStartTime.h"
#include "framework/promo/RatingTexts.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace cc {

namespace {
const Logger kLog("Rating: ");
constexpr const char* kStorePage = "market://details?id=";
constexpr float kQuitDelaySeconds = 1.0f;
constexpr const char* kPostAd = "postad";
const Color kLit = Color::white();
const Color kDark(1.0f, 0.0f, 0.0f, 55.0f / 255.0f);

void setShown(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->setActive(on);
}
}  // namespace

// `star` counts from 0. Tapping index 2 lights images 0 to 2, offers OK and stores 3; index 4
// lights all five, offers the rate button and stores 5. The count is stored on the tap, not on
// closing.
void VMStars::click(int star) {
    for (int i = 0; i < 5; ++i)
        if (ui::Image* img = starImages[static_cast<size_t>(i)].get()) img->color = i <= star ? kLit : kDark;
    setShown(buttonRate, star == 4);
    setShown(buttonOK, star != 4);
    Prefs::setInt(key::kRatingStars, star + 1);
}

void RateItNow::debug(const std::string& line) const {
    if (debugOn) kLog.info(line);
}

void RateItNow::onCreate() { mylanguage = Device::systemLanguage(); }

void RateItNow::onStart() { startSequence(); }

void RateItNow::startSequence() {
    if (testResetStoredValues) {
        Prefs::deleteKey(key::kRatingPostad);
        Prefs::deleteKey(key::kRatingStartTime);
        Prefs::deleteKey(key::kRatingStars);
    }
    if (const FiveStarTexts* t = fiveStarTexts(mylanguage)) {
        const std::pair<const Ref<ui::Text>*, const char*> texts[] = {
            {&textTop, t->textTop}, {&textStar, t->textStar}, {&text1, t->text[0]}, {&text2, t->text[1]},
            {&text3, t->text[2]},   {&text4, t->text[3]},     {&text5, t->text[4]}, {&ok, t->ok},
            {&rateIt, t->rateIt}};
        for (const auto& [ref, text] : texts)
            if (ui::Text* x = ref->get()) x->text = text;
    }
    if (test) return;
    if (Prefs::getInt(key::kRatingStars) > 0) {
        debug("Stars already set");
        setShown(startButton, false);
    }
    if (Scenes::activeScene().name == kPrePostAdSceneName) {
        debug("You are in the prepostad scene - should I ask for rating?");
        const GlobalVariables* g = GlobalVariables::find();
        // Opens the panel only if it has not been closed before (the mark is still 0) and the
        // global object says this is the post-ad.
        if (Prefs::getInt(key::kRatingPostad) == 0 && g && g->global_postpread == kPostAd) {
            debug("You are in the prepostad scene - and this is the POSTAD.");
            setShown(startButton, false);
            postAdMode = true;
            setShown(myEventSystem, true);
            setShown(myPanel, true);
            // The panel takes the screen: the post-ad picture waits behind it.
            if (SceneObject* pre = SceneObject::find(kPreAdObjectName))
                if (CallJavaBridge* bridge = pre->getComponent<CallJavaBridge>()) bridge->stopGUI = true;
            // Leaves before the start time is looked at: the post-ad panel does not wait for it.
            return;
        }
        sceneObject().setActive(false);
    }
    const int64_t at = ensureRatingStartTime(waitMinutes);
    if (ratingTicksNow() < at) {
        debug("Time now still deeper than the saved value");
        setShown(startButton, false);
    }
}

void RateItNow::activateRating() {
    setShown(myPanel, true);
    setShown(okButton, false);
    setShown(rateButton, false);
    showAnswer(0);
}

// 1 to 5 shows that one answer, and 0 shows the invitation to pick a star; 3 leaves only text3
// visible.
void RateItNow::showAnswer(int stars) {
    const Ref<ui::Text>* answers[] = {&text1, &text2, &text3, &text4, &text5};
    for (int i = 0; i < 5; ++i)
        if (ui::Text* t = answers[i]->get()) t->sceneObject().setActive(i + 1 == stars);
    if (ui::Text* t = textStar.get()) t->sceneObject().setActive(stars == 0);
}

void RateItNow::deactivateRating(const std::string& logType) {
    setShown(myPanel, false);
    setShown(okButton, false);
    setShown(rateButton, false);
    // Set on every close, in either mode, so the panel does not open by itself after a later ad.
    Prefs::setInt(key::kRatingPostad, 1);
    if (postAdMode) {
        // Both ways end in the quit, as Clicked() starts QuitWait() itself in this mode.
        if (logType == "rate") Clicked();
        else startRoutine(QuitWait());
        return;
    }
    // Closed without a tap on a star, the start button stays and the player can come back.
    if (Prefs::getInt(key::kRatingStars) > 0) setShown(startButton, false);
    if (logType == "rate") Clicked();
}

void RateItNow::Clicked() {
    App::openURL(kStorePage + App::identifier());
    if (postAdMode) startRoutine(QuitWait());
}

void RateItNow::setLanguage() {
    mylanguage = nextRatingLanguage(mylanguage);
    startSequence();
}

Routine RateItNow::QuitWait() {
    // Lets only the first call through, so a second tap during the wait starts no second quit.
    if (dieApp) co_return;
    dieApp = true;
    debug("quitting in 1 second");
    co_await SecondsRealtime{kQuitDelaySeconds};
    App::quit();
}

}  // namespace cc
