#pragma once
// Per scene: tells the banner manager where its banner goes (top, bottom or none) whenever the
// scene becomes the active one, and on SetPlacement. Family apps may switch a scene's banner
// off. With `keepClearOfControls` (on unless a scene says otherwise) a banner never covers a
// control a player can press: when the chosen edge is taken by a button the banner goes to
// the other edge, and when both are taken it stays away; this is checked again a few times a
// second, as menus move and screens turn. The manager gives a scene without a controller a
// default one (bottom, kept clear).
#include <string>

#include "platform/engine/Component.h"

namespace cc {

class VelmoraAdsManager;

class VelmoraBannerController : public Component {
public:
    enum class myPlacement { Bottom = 0, Top = 1, NoBanner = 2 };

    myPlacement adPlacement = myPlacement::Bottom;
    bool DeactivateOnFamilyApp = false;
    bool keepClearOfControls = true;

    static constexpr float kRecheckSeconds = 0.25f;  // real time

    // "top", "bottom" or "nobanner": set and apply at once.
    void SetPlacement(const std::string& text);
    // The placement in force: adPlacement, moved away from the scene's controls.
    myPlacement effectivePlacement() const;
    myPlacement appliedPlacement() const { return applied_; }

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void apply(myPlacement placement);
    void applyForActivation();
    static VelmoraAdsManager* manager();
    int appliedFor_ = 0;  // the scene activation last applied
    myPlacement applied_ = myPlacement::NoBanner;
    float nextCheck_ = 0;
};

}  // namespace cc
