#pragma once
// Names the framework's parts meet by: scene objects found by name, messages sent by name and
// the stored preference keys of the framework core, start-up and consent. Defined once here.
namespace cc {

// Scene objects.
inline constexpr const char* kVideoAdsObjectName = "VelmoraVideoAds";
inline constexpr const char* kAdsManagerObjectName = "VelmoraAdsManager";
inline constexpr const char* kLoadingIndicatorObjectName = "Loading Indicator";
inline constexpr const char* kOptimizerObjectName = "Optimize Screen Resolution";
inline constexpr const char* kBackgroundOptimizerObjectName = "Background Screen Optimizer";
inline constexpr const char* kPreAdObjectName = "PreAd";
inline constexpr const char* kAboutObjectName = "About";
inline constexpr const char* kAgeGateObjectName = "Velmora Age Verification";
inline constexpr const char* kConsentDialogObjectName = "GDPR";
inline constexpr const char* kQuitMenuObjectName = "Quit Menu";
inline constexpr const char* kStartupLoadObjectName = "Exploding Object (Mesh Explosion)";
inline constexpr const char* kDebugStreamerObjectName = "Debug Streamer";
// The rating prompt, the social-network icon and dialog, the promotion spots and the quit
// controller, found by the quit menu, the rating prompt and the consent settings.
inline constexpr const char* kRateItAutomaticObjectName = "Rate It Automatic";
inline constexpr const char* kSocialNetworksObjectName = "Social Networks";
inline constexpr const char* kSocialMenuObjectName = "Social Networks Menu";
inline constexpr const char* kAppSpotObjectName = "App Spot Android";
inline constexpr const char* kShopSpotObjectName = "Shop Spot Android";
inline constexpr const char* kQuitControllerObjectName = "QuitController";

// Scenes.
inline constexpr const char* kPrePostAdSceneName = "PrePostAd";
inline constexpr const char* kVideoAdSceneName = "VideoAd";

// Messages.
inline constexpr const char* kVideoAdFinished = "VelmoraVideoAdFinished";
inline constexpr const char* kShowVideoAd = "VelmoraShowVideoAd";
inline constexpr const char* kShowVideoAdInstant = "VelmoraShowVideoAdInstant";

// Stored keys.
namespace key {
inline constexpr const char* kPoints = "vmgp_points";
inline constexpr const char* kPointsSet = "vmgp_pointsSet";
inline constexpr const char* kOriginalLevel = "vmgp_originalLevel";
inline constexpr const char* kOriginalOrientation = "vmgp_originalOrientation";
inline constexpr const char* kName = "vmgp_name";
inline constexpr const char* kReturnOrientation = "Velmora_Orientation";
inline constexpr const char* kAgeVerification = "VMAVerification";
inline constexpr const char* kConsentSet = "VMGDPRset";
inline constexpr const char* kAgeSelection = "VMmyAgeSelection";
inline constexpr const char* kAgeTag = "VM_AGE_TAG";
inline constexpr const char* kRatingNoMoreSession = "vmratingNoMoreSession";
// The rating prompts.
inline constexpr const char* kRatingStartTime = "vmStartTime";
inline constexpr const char* kRatingStars = "vmstars";
inline constexpr const char* kRatingTries = "vmratingtries";
inline constexpr const char* kRatingPositive = "posrater";
inline constexpr const char* kRatingStoreVisited = "vmstarsalreadydone";
inline constexpr const char* kRatingPostad = "vmRatingPostad";
inline constexpr const char* kHomeButtonPressedInGame = "HomeButtonPressedInGame";
}  // namespace key

}  // namespace cc
