#include "content/SocialNetworksPrefab.h"

#include "framework/core/FrameworkNames.h"
#include "framework/promo/socialNetworks.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

void addSocialNetworks() {
    auto* dialog = SceneObject::create(kSocialMenuObjectName)->addComponent<socialNetworks>();
    dialog->imageBackground = Assets::load<Texture2D>("ui/social/social_menu");
    dialog->imageSizeLandscape = 1.4f;
    dialog->imageSizePortrait = 1.6f;
    dialog->Middle = true;
    dialog->rayban = true;

    auto* icon = SceneObject::create(kSocialNetworksObjectName)->addComponent<socialNetworksIcon>();
    icon->facebookIcon = Assets::load<Texture2D>("ui/social/social_icon");
    // On the right edge, below the car's stats: the left column holds the shop spot and the
    // app spot.
    icon->Middle = false;
    icon->RightMiddle = true;
    icon->marginOverall = 1;
    icon->marginRight = 2;
    icon->iconSize = 20;
    icon->DeactivateOnFamilyApp = true;
}

}  // namespace cc::content
