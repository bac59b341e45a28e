#pragma once
// Builders that scenes (and tests) use to put the two spots on screen, with the framework's
// spinner pictures and the generated backdrop. The app spot is a scene object of its own
// ("App Spot Android"); the shop spot is a user-interface element ("Shop Spot Android") under a
// canvas, whose child picture element is the button that opens its link.
#include <functional>

#include "framework/core/ScreenSizeRule.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace cc {

class SceneObject;
class appSpot;
class shopSpot;

namespace promo {

struct AppSpotPlacement {
    ScreenAnchor anchor = ScreenAnchor::LeftBottom;
    int margin = 3;        // marginOverall, icon-texture pixels
    float iconSize = 32;   // icon-texture pixels
};
appSpot* createAppSpot(const AppSpotPlacement& placement);

// The element sits at `position` (canvas units) from the point `pin` of `canvas`.
shopSpot* createShopSpot(SceneObject* canvas, ui::Pin pin, Vector2 position, Vector2 size);

}  // namespace promo
}  // namespace cc
