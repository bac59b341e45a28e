/*
 * Shows one promoted app or shop picture, replaces it at intervals and follows a tap to its link.
 * onCreate and onStart decide whether the spot is active and choose its addresses; createIconList
 * then gets the list, draws an entry and obtains its picture, sharing lists and pictures with the
 * pre-download through the global object. The flag loading spans a click-through: tapped() sets
 * it, drawSpinner shows and times it, and reloads wait for it.
 */
#include "framework/promo/PromoSpot.h"

#include <algorithm>

#include "framework/ads/ClickThrough.h"
#include "framework/core/Spinner.h"
#include "framework/promo/SpotList.h"
#include "framework/promo/SpotListExchange.h"
#include "framework/promo/SpotPictures.h"
#include "framework/promo/SpotPreDownload.h"
#include "framework/core/ServerContract.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/GUI.h"

namespace cc {

using promo::SpotKind;

namespace {
constexpr int kPictureSide = 128;
constexpr float kFirstWait = 2.0f;
constexpr float kStepWait = 0.1f;
constexpr float kSpinnerLimit = 5.0f;

// Whether a pre-download of this kind is still loading pictures.
bool preDownloadWorking(SpotKind kind) {
    for (SpotPreDownload* p : SceneObject::findObjectsOfType<SpotPreDownload>(true))
        if (p->kind() == kind && !p->finished()) return true;
    return false;
}
}  // namespace

PromoSpot::PromoSpot(SpotKind kind) : kind_(kind) {}

void PromoSpot::debug(const std::string& line) const {
    if (debugOn) Log::info(info().logPrefix + line);
}

bool PromoSpot::repaintPass() { return ui::GuiEvent::current().type == ui::EventType::Repaint; }

void PromoSpot::onCreate() {
    tempImage = std::make_shared<Texture2D>(kPictureSide, kPictureSide);
    // The variant comes from the scene object's name. Without one the spot stays inactive and
    // createIconList ends at once.
    variant_ = promo::variantOf(kind_, sceneObject().name());
    if (GlobalVariables* g = GlobalVariables::find(); g && variant_) {
        spotActive() = true;
        promo::SpotGlobals globals = promo::spotGlobals(*g, kind_, *variant_);
        listArray = *globals.entries;
        spotNumber() = *globals.number;
    }
}

void PromoSpot::onStart() {
    // onEnable starts nothing until this is set, so the first draw comes from onStart, after the
    // addresses are chosen.
    started_ = true;
    GlobalVariables* g = GlobalVariables::find();
    if (!g || !variant_) {
        spotActive() = false;
        debug("Active = False");
        return;
    }
    // Only the Android spots are served in this build.
    spotActive() = *variant_ == promo::SpotVariant::Android;
    if (g->familyApp && DeactivateOnFamilyApp) {
        sceneObject().setActive(false);
        return;
    }
    premiumCheck = g;
    premiumApp = g->premiumApp;
    // Comes after the variant test, so premium overrides an otherwise active Android spot.
    if (premiumApp) spotActive() = false;
    chooseUrls(*variant_);
    debug(std::string("Active = ") + (spotActive() ? "True" : "False"));
    if (!spotActive()) return;
    timerForReload = Time::realtimeSinceStartup();
    pictureRoutine_ = startRoutine(createIconList());
}

void PromoSpot::chooseUrls(promo::SpotVariant v) {
    const promo::SpotEndpoints e = promo::spotEndpoints(kind_, v);
    // A value set on the component wins; the built-in endpoint only fills an empty one.
    auto pick = [](const std::string& setting, const std::string& fallback) { return setting.empty() ? fallback : setting; };
    switch (v) {
        case promo::SpotVariant::Android:
            myIconList = pick(myIconListAndroid, e.list);
            myIconUrl = pick(myIconUrlAndroid, e.pictureBase);
            myRedirectURL = pick(myRedirectURLAndroid, e.redirect);
            break;
        case promo::SpotVariant::IosPremium:
        // Both iOS variants read the same settings, but the fallbacks in e were looked up for the
        // exact variant.
        case promo::SpotVariant::IosFree:
            myIconList = pick(myIconListIosFree, e.list);
            myIconUrl = pick(myIconUrlIosFree, e.pictureBase);
            myRedirectURL = pick(myRedirectURLIosFree, e.redirect);
            break;
        case promo::SpotVariant::WindowsPhone:
            myIconList = pick(myIconListWindowsPhone, e.list);
            myIconUrl = pick(myIconUrlWindowsPhone, e.pictureBase);
            myRedirectURL = pick(myRedirectURLWindowsPhone, e.redirect);
            break;
    }
}

void PromoSpot::onEnable() {
    // A dialog that hid the spot stopped its routines; a spot that had nothing to show yet
    // starts over when it is shown again.
    if (started_ && spotActive() && !spotShow() && !pictureRoutine_.running())
        pictureRoutine_ = startRoutine(createIconList());
}

// The routine that would end a click-through stops with the spot, and a flag left set would make
// tapped() ignore further taps.
void PromoSpot::onDisable() { loading = false; }

void PromoSpot::onAppPause(bool paused) {
    if (!paused) loading = false;
}

bool PromoSpot::refreshPremium() {
    if (!premiumCheck) return false;
    // The stored value is updated right after the comparison, so a change is reported once, to the
    // first caller that asks.
    const bool changed = premiumCheck->premiumApp != premiumApp;
    premiumApp = premiumCheck->premiumApp;
    return changed;
}

// Runs in two stages: the list, fetched only while the weighted one is empty, then one drawn entry
// and its picture. The global object is looked up again after the waits, because it may have gone
// in the meantime.
Routine PromoSpot::createIconList() {
    GlobalVariables* g = GlobalVariables::find();
    if (!g || !variant_) co_return;
    const WWWForm form = promo::listForm(g->global_app_query, premiumSpot());
    // Applies to each draw, reloads included, not just the first.
    co_await Seconds{kFirstWait};
    // Later reloads draw again from the list already weighted; one that stayed empty is asked for
    // anew at the next run.
    if (listArrayPrioClean.empty()) {
        g = GlobalVariables::find();
        if (!g) co_return;
        // Entries already in the global object save the exchange; otherwise the result is read
        // from there afterwards, so both ways join below.
        if (promo::spotGlobals(*g, kind_, *variant_).entries->empty()) {
            co_await Seconds{kStepWait};
            co_await promo::obtainSpotList(kind_, *variant_, myIconList, form, info().logPrefix, debugOn);
        } else {
            debug("Get the listarray from " + std::string(kind_ == SpotKind::App ? "app" : "shop") +
                  "spotpredownload - " + std::to_string(promo::spotGlobals(*g, kind_, *variant_).entries->size()));
        }
        g = GlobalVariables::find();
        if (!g) co_return;
        const promo::SpotGlobals globals = promo::spotGlobals(*g, kind_, *variant_);
        listArray = *globals.entries;
        spotNumber() = *globals.number;
        // The list's number becomes the reload interval only above the minimum; at or below it the
        // present interval stays.
        if (spotNumber() > promo::kMinReloadSeconds) waitTimeNextReload = static_cast<float>(spotNumber());
        listArrayPrioClean = promo::weightedList(listArray);
    }
    if (listArrayPrioClean.empty()) co_return;

    const std::string entry = promo::drawEntry(listArrayPrioClean, Random::global());
    myPictureName = promo::pictureName(entry);
    debug("Get Icon Image: " + myIconUrl + promo::escapeUrlPart(entry) + promo::kPictureExtension);
    std::shared_ptr<Texture2D> picture;
    bool preDownloaded = false;
    if ((g = GlobalVariables::find()) && spotNumber() > 0) {
        // Pictures share the list's indexes. For an entry at index 2 with two pictures present,
        // the loop waits until a third arrives or the pre-download finishes. An entry not found
        // gives the list's size, which skips the wait and leads to a separate download.
        const size_t i = static_cast<size_t>(std::find(listArray.begin(), listArray.end(), entry) - listArray.begin());
        // The pre-download may still be on its way to this entry: wait for it rather than
        // fetching the same picture twice.
        while (i < listArray.size() && (g = GlobalVariables::find()) &&
               promo::spotGlobals(*g, kind_, *variant_).pictures->size() <= i && preDownloadWorking(kind_))
            co_await NextFrame{};
        // The loop also ends when the global object disappears.
        if (!g) co_return;
        const GlobalVariables::Images& pictures = *promo::spotGlobals(*g, kind_, *variant_).pictures;
        if (i < pictures.size()) {
            // A null element is a picture the pre-download could not get; it is not asked again.
            preDownloaded = true;
            picture = pictures[i];
        }
    }
    // Reached when the pre-download has no element for the entry, or the list's number is not
    // positive.
    if (!preDownloaded) {
        promo::SpotPicture loaded;
        promo::SpotPictureRequest request{kind_, myIconUrl, entry, form, kStepWait, debugOn};
        // The result is written through a pointer to a local, which stays alive because this
        // routine is suspended until the load ends.
        co_await promo::loadSpotPicture(std::move(request), &loaded);
        picture = loaded.image;
    }
    // A failed draw keeps the picture already on screen.
    if (!picture) co_return;
    tempImage = picture;
    tempImage->wrapMode = WrapMode::Clamp;
    tempImage->apply();
    // Called last, once tempImage holds the finished picture.
    pictureLoaded();
}

void PromoSpot::tapped() {
    // One click-through at a time: the spinner is up until it ends.
    if (loading) return;
    loading = true;
    // The spinner's time limit counts from this tap, not from an earlier one.
    deltaTimeStamp = 0;
    startRoutine(getRedirect(myRedirectURL, myPictureName));
}

// The strings are taken by value: the routine outlives the call that started it, and a reload may
// change myPictureName while the answer is awaited.
Routine PromoSpot::getRedirect(std::string url, std::string query) {
    GlobalVariables* g = GlobalVariables::find();
    WWWForm form = promo::spotForm(g ? g->global_app_query : std::string(), premiumSpot());
    // The entry travels twice, unescaped in this field and escaped in the address.
    form.addField(contract::field::kRedirectId, query);
    ClickThroughAnswer answer;
    std::string full = url + "?" + promo::escapeUrlPart(query);
    co_await askClickThroughLink(std::move(full), std::move(form), 5, &answer);
    // This and the other early returns leave loading set; the spinner's limit, onDisable or a
    // return to the app clears it.
    if (!answer.answered) co_return;
    if (answer.failure) {
        debug("redirect - Error: " + *answer.failure);
        co_return;
    }
    debug("redirect URL: " + answer.text);
    const std::string event = info().analyticsEvent;
    // Logged before the link is checked, so a click counts even when nothing can be opened.
    Analytics::logEvent(event, event + "_click", clickValue(answer.text));
    if (!answer.link) {
        Log::warning(info().logPrefix + std::string("the link answer is no store or web link; nothing opened"));
        co_return;
    }
    // On a phone the store comes to the front and the app's return ends the spinner; where the
    // link opens beside the running app no return comes, so the wait is over once it is handed on.
    if (App::openURL(*answer.link) == LinkShown::BesideApp) loading = false;
}

void PromoSpot::reloadWhenDue() {
    // Two draws must not overlap, nor may the picture change during a click-through.
    if (loading || pictureRoutine_.running()) return;
    const float now = Time::realtimeSinceStartup();
    // With the timer at 100 and an interval of 30, the first call after second 130 starts a draw.
    // The clock restarts as the draw begins, so its waits and downloads count towards the next
    // interval.
    if (now <= timerForReload + waitTimeNextReload) return;
    timerForReload = now;
    pictureRoutine_ = startRoutine(createIconList());
}

void PromoSpot::drawSpinner() {
    if (!loading) return;
    // The immediate-mode GUI can run several passes in a frame; counting only repaints keeps time
    // and rotation from advancing more than once.
    const bool repaint = repaintPass();
    if (repaint) {
        deltaTimeStamp += Time::deltaTime();
        if (deltaTimeStamp > kSpinnerLimit) loading = false;  // this pass still draws
        spinnerStep(rotAngle, savedTime);
    }
    // Tested after the time limit, so loading still ends when no spinner picture is set.
    if (!loadImage) return;
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    ui::GUI::setColor(Color::white());
    // The scale at which the spinner picture would just fit the screen: 256x256 on 1920x1080 gives
    // min(4.22, 7.5) = 4.22.
    const float q = std::min(H / static_cast<float>(loadImage->height()), W / static_cast<float>(loadImage->width()));
    ui::GUI::setDepth(setToFront);
    const Rect r = centredSpinnerRect(W, H, q, *loadImage);
    if (backgroundTexture) ui::GUI::drawTexture(r, backgroundTexture);
    drawRotated(loadImage, r, rotAngle, W, H);
}

}  // namespace cc
