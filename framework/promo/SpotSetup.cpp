/*
 * Builds the app spot and the shop spot as scene objects and hands back the spot component. Both
 * builders switch the carrying object off, add the component, fill in its settings and switch it
 * on last, so that the spot's creation step reads finished settings. The spinner pictures of both
 * come from one shared helper.
 */
#include "framework/promo/SpotSetup.h"

#include "framework/promo/SpotVariant.h"
#include "framework/promo/appSpot.h"
#include "framework/promo/shopSpot.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace cc::promo {

namespace {
void spinnerPictures(PromoSpot& spot) {
    spot.loadImage = Assets::load<Texture2D>("ui/spinner");
    spot.backgroundTexture = Assets::load<Texture2D>("promo/spinner_backdrop");
}
}  // namespace

appSpot* createAppSpot(const AppSpotPlacement& p) {
    SceneObject* o = SceneObject::create(kAppSpotObjectName);
    o->setActive(false);  // created with its settings in place
    auto* spot = o->addComponent<appSpot>();
    const AnchorFlags flags = flagsOf(p.anchor);
    // The pointers run row by row from the top left, the order in which appSpot::placeImage reads
    // the same flags. flagsOf must use that order too, or the icon lands at another anchor.
    bool* fields[kScreenAnchorCount] = {&spot->LeftTop,    &spot->MiddleTop,  &spot->RightTop,
                                        &spot->LeftMiddle, &spot->Middle,     &spot->RightMiddle,
                                        &spot->LeftBottom, &spot->MiddleBottom, &spot->RightBottom};
    for (int i = 0; i < kScreenAnchorCount; ++i) *fields[i] = flags[static_cast<size_t>(i)];
    spot->marginOverall = p.margin;
    spot->iconSize = p.iconSize;
    spinnerPictures(*spot);
    o->setActive(true);
    return spot;
}

shopSpot* createShopSpot(SceneObject* canvas, ui::Pin pin, Vector2 position, Vector2 size) {
    SceneObject* holder = ui::createElement(kShopSpotObjectName, canvas, position, size);
    ui::rectTransformOf(*holder)->pin(pin);
    // A white frame with a soft shadow behind the picture (shown with it).
    SceneObject* element = ui::createElement("ShopSpotButton", holder, {0, 0}, size);
    ui::rectTransformOf(*element)->stretchToParent();
    // The frame is optional: if the texture does not load, the spot is built without it.
    if (auto frame = Assets::load<Texture2D>("promo/spot_frame")) {
        SceneObject* back = ui::createElement("ShopSpotFrame", element, {0, 0}, size);
        ui::rectTransformOf(*back)->stretchToParent();
        // For a 200 by 100 spot this is 24 by 12.
        ui::rectTransformOf(*back)->sizeDelta = Vector2(size.x * 0.12f, size.y * 0.12f);
        auto* image = back->addComponent<ui::Image>();
        image->sprite = frame;
        // The frame takes no taps, which leaves them to the button on the parent element.
        image->raycastTarget = false;
        back->transform().setSiblingIndex(0);
    }
    auto* picture = element->addComponent<ui::RawImage>();
    auto* button = element->addComponent<ui::Button>();
    // The spot is created with its settings in place (it hides the picture at its creation).
    holder->setActive(false);
    auto* spot = holder->addComponent<shopSpot>();
    // Must be set before the holder is switched on: showElement returns at once while this pointer
    // is null, and the picture would not be hidden.
    spot->shopSpotButton = picture;
    spinnerPictures(*spot);
    holder->setActive(true);
    Ref<shopSpot> ref(spot);
    // The listener tests the reference on each click, so a click with no spot behind it does
    // nothing.
    button->onClick.addListener([ref] {
        if (ref) ref->click();
    });
    return spot;
}

}  // namespace cc::promo
