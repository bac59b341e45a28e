#include "framework/ads/VelmoraVideoAds.h"

#include "framework/ads/AdPlayer.h"
#include "framework/ads/AdxCodeChanger.h"
#include "framework/ads/velmoraInterstitial.h"
#include "framework/ads/velmoraNoConnection.h"
#include "platform/engine/SceneObject.h"

namespace cc {

AdPlayer* createVelmoraVideoAds(const VelmoraVideoAdsSetup& setup) {
    if (SceneObject* existing = SceneObject::findIncludingInactive(kVideoAdsObjectName))
        if (AdPlayer* p = existing->getComponent<AdPlayer>()) return p;
    SceneObject* root = SceneObject::create(kVideoAdsObjectName);
    AdPlayer* player = root->addComponent<AdPlayer>();
    if (setup.configure) setup.configure(*player);
    if (setup.adxCodeChanger) root->addComponent<AdxCodeChanger>();
    SceneObject::create("velmoraInterstitial", root)->addComponent<velmoraInterstitial>();
    SceneObject::create("velmoraNoConnection", root)->addComponent<velmoraNoConnection>();
    return player;
}

}  // namespace cc
