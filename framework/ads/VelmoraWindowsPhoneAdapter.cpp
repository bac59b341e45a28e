/*
 * Turns banner calls into notifications for a Windows host and tracks the outcome in three flags:
 * _bannerCreated once a banner has been asked for, adOK while one is wanted, error after the host
 * wrote into ErrorReceived. onStart picks ids and size for the platform. ShowAd and RefreshAd both
 * go through createBanner, onUpdate polls for the host's error, and CheckAd reports the flags. In
 * test mode onGui sends the same notifications from touches and keys.
 */
#include "framework/ads/VelmoraWindowsPhoneAdapter.h"

#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Input.h"

namespace cc {

namespace {
const Logger kLog("VAM - ");
// Indexed by placementEnum, so the order must stay bot, top, right, left.
constexpr const char* kAlignmentNames[] = {"bot", "top", "right", "left"};
}  // namespace

void VelmoraWindowsPhoneAdapter::notify(const Notification& n) {
    // Calling an empty std::function throws, and a notification without a listener is normal here.
    if (n) n(*this);
}

void VelmoraWindowsPhoneAdapter::updateAlignmentText() { alignement = kAlignmentNames[static_cast<int>(adAlignement)]; }

void VelmoraWindowsPhoneAdapter::onStart() {
    updateAlignmentText();
    notify(displayAdsEvent);
    notify(hideAdsEvent);
    auto fill = [this](std::string& id, const char* fallback, const char* name) {
        if (!id.empty()) return;
        id = fallback;
        if (DebugOn) kLog.warning(std::string("Windows banner: no ") + name + " set; using the built-in one");
    };
    fill(wpApplicationIdPhone, "00000000-0000-0000-0000-000000000001", "wpApplicationIdPhone");
    fill(wpAdUnitIdPhone, "10000001", "wpAdUnitIdPhone");
    fill(wpApplicationIdWSA, "00000000-0000-0000-0000-000000000002", "wpApplicationIdWSA");
    fill(wpAdUnitIdWSA, "10000002", "wpAdUnitIdWSA");
    bool store = App::platform() == RuntimePlatform::WSAPlayer;
    wpApplicationId = store ? wpApplicationIdWSA : wpApplicationIdPhone;
    wpAdUnitId = store ? wpAdUnitIdWSA : wpAdUnitIdPhone;
    width = store ? widthWSA : widthPhone;
    height = store ? heightWSA : heightPhone;
    // Comes last so that the test ids replace those of either platform; width and height keep the
    // platform's values.
    if (test) {
        wpApplicationId = "test_client";
        wpAdUnitId = "Image480_80";
    }
}

void VelmoraWindowsPhoneAdapter::createBanner() {
    _bannerCreated = true;
    updateAlignmentText();
    // The side goes out before the display request, so a listener knows it by the time it shows
    // the banner. adOK then means requested, not confirmed by the host.
    notify(changeAlignementEvent);
    notify(displayAdsEvent);
    adOK = true;
}

void VelmoraWindowsPhoneAdapter::ShowAd() {
    error = adOK = false;
    createBanner();
}

void VelmoraWindowsPhoneAdapter::RemoveAd() {
    error = adOK = false;
    if (_bannerCreated) notify(hideAdsEvent);
}

void VelmoraWindowsPhoneAdapter::RefreshAd() {
    error = false;
    adOK = _bannerCreated;
    createBanner();
}

std::string VelmoraWindowsPhoneAdapter::CheckAd() {
    if (App::isEditor()) return bannerstatus::kNotOK;
    // Tested before adOK, because onUpdate sets error without clearing adOK.
    if (error) return bannerstatus::kError;
    return adOK ? bannerstatus::kOK : bannerstatus::kNotOK;
}

void VelmoraWindowsPhoneAdapter::SetPosition(const std::string& position) {
    if (position == bannerposition::kTop || position == bannerposition::kBottom) {
        adAlignement = position == bannerposition::kTop ? placementEnum::top : placementEnum::bot;
        updateAlignmentText();
        if (adOK && !error) {
            notify(changeAlignementEvent);
            notify(displayAdsEvent);
        }
    }
    // After RemoveAd or an error, a move must not bring the banner back: the new side is only
    // stored, and hide is sent again.
    if ((!adOK || error) && _bannerCreated) notify(hideAdsEvent);
}

void VelmoraWindowsPhoneAdapter::onUpdate() {
    if (ErrorReceived.empty()) return;
    // Hide goes out before the text is cleared, so a listener can still read it. The error flag
    // then stays until the next ShowAd, RefreshAd or RemoveAd.
    if (_bannerCreated) notify(hideAdsEvent);
    ErrorReceived.clear();
    error = true;
}

// Test controls of a Windows host: fingers and held keys.
void VelmoraWindowsPhoneAdapter::onGui() {
    if (!test) return;
    if (Input::touchCount() == 3) notify(hideAdsEvent);
    if (Input::touchCount() == 2) notify(displayAdsEvent);
    if (Input::getKey(KeyCode::A)) notify(displayAdsEvent);
    if (Input::getKey(KeyCode::Q)) notify(hideAdsEvent);
    if (Input::getKey(KeyCode::C)) notify(setIdEvent);
    const std::pair<KeyCode, placementEnum> arrows[] = {{KeyCode::UpArrow, placementEnum::top},
                                                        {KeyCode::DownArrow, placementEnum::bot},
                                                        {KeyCode::RightArrow, placementEnum::right},
                                                        {KeyCode::LeftArrow, placementEnum::left}};
    for (const auto& [key, where] : arrows)
        if (Input::getKey(key)) {
            adAlignement = where;
            updateAlignmentText();
            notify(changeAlignementEvent);
        }
    if (Input::getKey(KeyCode::W) || Input::getKey(KeyCode::S)) {
        // W wins when both keys are held. Both sides take the same step, so 480 x 80 becomes 490 x
        // 90, and this repeats on each pass while the key is down.
        int step = Input::getKey(KeyCode::W) ? 10 : -10;
        width += step;
        height += step;
        notify(resizeAdsEvent);
    }
}

}  // namespace cc
