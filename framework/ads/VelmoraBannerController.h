#pragma once
// Per scene: tells the banner manager where its banner goes (top, bottom or none) whenever the
// scene becomes the active one, and on SetPlacement. Family apps may switch a scene's banner
// off. With `keepClearOfControls` (on unless a scene says otherwise) a banner never covers a
// control a player can press, and this is decided per provider, since their banners differ in
// size: a provider whose banner would cover a control at the chosen edge goes to the other
// edge, and where it fits at neither it has no room in this scene, so the manager passes over
// it (a full-width network banner may have no room where the maker's narrower banner fits).
// This is checked again a few times a second, as menus move and screens turn. The manager
// gives a scene without a controller a default one (bottom, kept clear).
#include <array>
#include <string>
#include <vector>

#include "framework/ads/BannerPlacement.h"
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

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    static constexpr size_t kProviders = 5;
    using Edges = std::array<BannerEdge, kProviders>;  // in the order of VelmoraAdsManager::providers()

    Edges edgesFor() const;
    void apply(const Edges& edges);
    void applyNow();
    void applyForActivation();
    static VelmoraAdsManager* manager();
    int appliedFor_ = 0;  // the scene activation last applied
    Edges applied_{BannerEdge::None, BannerEdge::None, BannerEdge::None, BannerEdge::None, BannerEdge::None};
    float nextCheck_ = 0;
};

}  // namespace cc
