#pragma once
// The framework's version record, appended to every server query.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class About : public Component {
public:
    float verVelmora = 145.4f;
    std::string verAdmobAndroidIOS = "18.2.0 - GoogleAD v4.0.0 - Firebase 6.6.0";
    std::string verVelmoraVideoAd = "1.2.1";
    std::string verWindowsAds = "2016.01.05";
    std::string verGooglePlayServices = "18.2.0";
    std::string alltogether;
    std::string fillAllCodes;

    void onCreate() override;

    // Removes every ".", "/", "-", " " and "_".
    static std::string clean(const std::string& value);
    // The larger of verVelmora and 145.4.
    float patchVersion() const;
    // "vavm=...&vaam=...&vavmva=...&vawa=...&vagps=..."
    std::string buildVersionString() const;
    // A float in its shortest text form (145.4 -> "145.4").
    static std::string floatText(float v);
};

}  // namespace cc
