#pragma once
// What every banner provider of the banner manager offers: show, remove, refresh, the status
// the manager reads once per frame and the edge it sits at. The network adapters, the Windows
// hook, the house banner and the offline banner implement it on their own child objects of
// "VelmoraAdsManager".
#include <optional>
#include <string>

#include "platform/core/Math.h"

#include "platform/engine/Component.h"

namespace cc {

// Status texts the manager reads.
namespace bannerstatus {
inline constexpr const char* kOK = "adOK";         // a banner is on screen
inline constexpr const char* kNotOK = "adNotOK";   // not yet
inline constexpr const char* kError = "error";     // failed; the manager moves on
inline constexpr const char* kOSnotSupported = "OSnotSupported";
}  // namespace bannerstatus

// Positions the scenes' banner controllers send.
namespace bannerposition {
inline constexpr const char* kTop = "top";
inline constexpr const char* kBottom = "bottom";
inline constexpr const char* kNoBanner = "nobanner";
}  // namespace bannerposition

class BannerProvider : public Component {
public:
    virtual void ShowAd() = 0;
    virtual void RemoveAd() = 0;
    virtual void RefreshAd() = 0;
    virtual std::string CheckAd() = 0;
    virtual void SetPosition(const std::string& position) = 0;

    // Where this provider's banner covers the screen now (its whole strip), nullopt while
    // nothing of it is on screen. What a player sees, for placement checks and tests.
    virtual std::optional<Rect> bannerOnScreenRect() const = 0;
};

// "Landscape" when the screen is wider than high, else "Portrait".
std::string currentOrientationName();

}  // namespace cc
