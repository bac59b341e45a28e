#pragma once
// Per scene: tells the banner manager where its banner goes (top, bottom or none) whenever the
// scene becomes the active one, and on SetPosition. Family apps may switch a scene's banner off.
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class VelmoraAdsManager;

class VelmoraBannerController : public Component {
public:
    enum class myPlacement { Bottom = 0, Top = 1, NoBanner = 2 };

    myPlacement adPlacement = myPlacement::Bottom;
    bool DeactivateOnFamilyApp = false;

    // "top", "bottom" or "nobanner": set and apply at once.
    void SetPlacement(const std::string& text);
    void apply();

    void onCreate() override;
    void onStart() override;

private:
    static VelmoraAdsManager* manager();
    int appliedFor_ = 0;  // the scene activation last applied
};

}  // namespace cc
