/*
 * Assembles the banner manager and its providers under one root, or hands back the manager that is
 * already there. The providers and the offline pictures come first, then the manager, then its
 * default codes, and last the app's configure callback, which can therefore override the defaults.
 */
#include "framework/ads/BannerSetup.h"

#include "framework/ads/BannerNetworkAdapter.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/ads/VelmoraBanner.h"
#include "framework/ads/VelmoraHouseAd.h"
#include "framework/ads/VelmoraWindowsPhoneAdapter.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace cc {

namespace {
// The built-in offline banners: picture i advertises package i.
constexpr const char* kOfflineBanners[][2] = {
    {"_VelmoraBasic/banner/banner_1", "com.velmora.islandhopper"},
    {"_VelmoraBasic/banner/banner_2", "com.velmora.jellyjump"},
    {"_VelmoraBasic/banner/banner_3", "com.velmora.moonbakery"},
};
}  // namespace

VelmoraAdsManager* createVelmoraAdsManager(const BannerSetup& setup) {
    // Inactive objects count too, because deactivateAds switches this object off for premium users
    // and a search of active ones would build a second.
    if (SceneObject* existing = SceneObject::findIncludingInactive(kAdsManagerObjectName))
        if (auto* m = existing->getComponent<VelmoraAdsManager>()) return m;
    SceneObject* root = SceneObject::create(kAdsManagerObjectName);
    // Children first: the manager finds its providers when it is created.
    SceneObject::create(VelmoraAdsManager::kAdMobChild, root)->addComponent<VelmoraAdMobAndroidIOSAdapter>();
    SceneObject::create(VelmoraAdsManager::kAdxChild, root)->addComponent<VelmoraAdxAdapter>();
    SceneObject::create(VelmoraAdsManager::kHouseBannerChild, root)->addComponent<VelmoraBanner>();
    auto* offline = SceneObject::create(VelmoraAdsManager::kOfflineBannerChild, root)->addComponent<VelmoraHouseAd>();
    for (const auto& [picture, link] : kOfflineBanners)
        if (auto tex = Assets::load<Texture2D>(picture)) {
            // Picture and link are added together, so their indices stay in step: if the second
            // texture fails to load, the third picture and the third link both land at index 1.
            offline->bannerAndroid.push_back(tex);
            offline->bannerAndroidLink.push_back(link);
        }
    SceneObject::create(VelmoraAdsManager::kWindowsChild, root)->addComponent<VelmoraWindowsPhoneAdapter>();
    auto* manager = root->addComponent<VelmoraAdsManager>();
    // checkAds measures codes against this array's length: with seven entries, code 8 falls back
    // to the first provider.
    manager->priorityAdsProviderCodeArray = {1, 2, 3, 4, 5, 6, 7};
    if (setup.configure) setup.configure(*manager);
    dontDestroyOnLoad(root);
    return manager;
}

}  // namespace cc
