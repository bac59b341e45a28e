#pragma once
// What every banner provider of the banner manager offers: show, remove, refresh, the status
// the manager reads once per frame and the edge it sits at. The network adapters, the Windows
// hook, the house banner and the offline banner implement it on their own child objects of
// "VelmoraAdsManager".
#include <optional>
#include <string>
#include <vector>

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
    // Where its banner would cover the screen at the top or bottom edge, with the screen and
    // picture of now (nullopt: it draws nothing on this platform). Only what may never cover a
    // control counts: a decoration that gives way to controls (the house banners' black strip)
    // is left out.
    virtual std::optional<Rect> footprintAt(bool top) const = 0;

    // Set by the scene's banner controller. Whether this provider's banner fits somewhere in the
    // running scene without covering a control (the manager passes over a provider without
    // room), and the screen's elements (controls and readouts) its decoration keeps clear of
    // (GUI pixels).
    bool hasRoom = true;
    std::vector<Rect> keepClear;
};

// "Landscape" when the screen is wider than high, else "Portrait".
std::string currentOrientationName();

}  // namespace cc
