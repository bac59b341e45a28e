#pragma once
// The framework's shared state on the persistent object "_VM Global Variable - do not destroy".
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc {

class Texture2D;

inline constexpr const char* kGlobalObjectName = "_VM Global Variable - do not destroy";

class GlobalVariables : public Component {
public:
    using Images = std::vector<std::shared_ptr<Texture2D>>;

    std::string global_app_query;
    std::string global_app_name;
    std::string global_app_build_id;
    std::string global_postpread;
    std::string userid;
    bool premiumApp = false;
    bool optimizeAppSlow = false;
    int optimizeOriginalWidth = 0;
    int optimizeOriginalHeight = 0;
    int newResolutionWidth = 0;
    int newResolutionHeight = 0;
    // The reduction as a divider of the unreduced size (0: none decided). Later scenes derive
    // their size from it, so a scene of the other orientation gets the turned size, not a
    // stretched copy of the first scene's.
    float newResolutionDivider = 0;
    std::vector<std::string> appSpotlistArrayAndroid;
    int appSpotNumberAndroid = 0;
    std::vector<std::string> appSpotlistArrayIOS;
    int appSpotNumberIOS = 0;
    std::vector<std::string> appSpotlistArrayIOSPremium;
    int appSpotNumberIOSPremium = 0;
    std::vector<std::string> appSpotlistArrayWindows;
    int appSpotNumberWindows = 0;
    Images appSpotsImgAndroid;
    Images appSpotsImgIOS;
    Images appSpotsImgIOSPremium;
    Images appSpotsImgWindows;
    std::vector<std::string> shopSpotlistArrayAndroid;
    int shopSpotNumberAndroid = 0;
    std::vector<std::string> shopSpotlistArrayIOS;
    int shopSpotNumberIOS = 0;
    std::vector<std::string> shopSpotlistArrayWindows;
    int shopSpotNumberWindows = 0;
    Images shopSpotsImgAndroid;
    Images shopSpotsImgIOS;
    Images shopSpotsImgWindows;
    bool familyApp = false;
    bool ageVerification = false;
    int ageVerifYear = 0;
    bool TagForChildDirectedTreatment = false;

    // The screen never dims while the app runs.
    void onCreate() override;

    // The global object's component, or nullptr when there is no global object.
    static GlobalVariables* find();
};

}  // namespace cc
