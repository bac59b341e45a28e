#include "framework/ads/BannerSetup.h"

#include "framework/ads/BannerNetworkAdapter.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/ads/VelmoraWindowsPhoneAdapter.h"
#include "platform/engine/SceneObject.h"

namespace cc {

VelmoraAdsManager* createVelmoraAdsManager(const BannerSetup& setup) {
    if (SceneObject* existing = SceneObject::findIncludingInactive(kAdsManagerObjectName))
        if (auto* m = existing->getComponent<VelmoraAdsManager>()) return m;
    SceneObject* root = SceneObject::create(kAdsManagerObjectName);
    // Children first: the manager finds its providers when it is created.
    SceneObject::create(VelmoraAdsManager::kAdMobChild, root)->addComponent<VelmoraAdMobAndroidIOSAdapter>();
    SceneObject::create(VelmoraAdsManager::kAdxChild, root)->addComponent<VelmoraAdxAdapter>();
    SceneObject::create(VelmoraAdsManager::kWindowsChild, root)->addComponent<VelmoraWindowsPhoneAdapter>();
    auto* manager = root->addComponent<VelmoraAdsManager>();
    manager->priorityAdsProviderCodeArray = {1, 2, 3, 4, 5, 6, 7};
    if (setup.configure) setup.configure(*manager);
    dontDestroyOnLoad(root);
    return manager;
}

}  // namespace cc
