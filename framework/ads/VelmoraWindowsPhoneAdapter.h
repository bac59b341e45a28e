#pragma once
// The hook through which a Windows host shows its own banner: the adapter only sends
// notifications (display, hide, resize, change of alignment, ids) and reads back an error the
// host writes. Nothing listens outside Windows builds; the manager reports it as
// "OSnotSupported" there.
#include <functional>
#include <string>

#include "framework/ads/BannerProvider.h"

namespace cc {

class VelmoraWindowsPhoneAdapter : public BannerProvider {
public:
    enum class placementEnum { bot = 0, top = 1, right = 2, left = 3 };
    using Notification = std::function<void(VelmoraWindowsPhoneAdapter&)>;

    std::string wpApplicationIdPhone, wpAdUnitIdPhone, wpApplicationIdWSA, wpAdUnitIdWSA;
    std::string wpApplicationId, wpAdUnitId;
    int widthPhone = 480, heightPhone = 80, widthWSA = 728, heightWSA = 90;
    int width = 0, height = 0;
    placementEnum adAlignement = placementEnum::top;
    std::string alignement = "top";
    Notification displayAdsEvent, hideAdsEvent, resizeAdsEvent, changeAlignementEvent, setIdEvent;
    std::string ErrorReceived;
    bool _bannerCreated = false;
    bool error = false;
    bool adOK = false;
    bool DebugOn = false;
    bool test = false;

    void ShowAd() override;
    void RemoveAd() override;
    void RefreshAd() override;
    std::string CheckAd() override;
    void SetPosition(const std::string& position) override;
    // The host draws its banner; the app cannot tell where.
    std::optional<Rect> bannerOnScreenRect() const override { return std::nullopt; }
    // The host draws its banner; nothing of this app's screen to keep clear.
    std::optional<Rect> footprintAt(bool) const override { return std::nullopt; }

    void onStart() override;
    void onUpdate() override;
    void onGui() override;

private:
    void createBanner();
    void notify(const Notification& n);
    void updateAlignmentText();
};

}  // namespace cc
