/*
 * Assembles the object that carries the app's video ads, together with the offline card beneath
 * it. createVelmoraVideoAds returns the AdPlayer of an object that already exists, or makes a new
 * one: the player first, then the caller's settings, then the house and offline interstitials as
 * child objects. buildOfflineCanvas fills the offline child using the panel and label helpers,
 * puts the countdown timer on the ring image and leaves the canvas hidden. The buttons in
 * uGuiVMAdBtn.cpp find the finished object by the same kVideoAdsObjectName.
 */
#include "framework/ads/VelmoraVideoAds.h"

#include <cmath>

#include "framework/ads/AdPlayer.h"
#include "framework/ads/AdxCodeChanger.h"
#include "framework/ads/velmoraInterstitial.h"
#include "framework/ads/velmoraNoConnection.h"
#include "framework/ads/velmoraTimer.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cc {

namespace {
constexpr int kOfflineCanvasOrder = 30000;  // in front of every scene canvas

// A soft white ring for the countdown (filled radially by the timer).
std::shared_ptr<Texture2D> ringTexture(int size) {
    auto tex = std::make_shared<Texture2D>(size, size);
    const float c = (static_cast<float>(size) - 1) / 2, outer = c, inner = c * 0.72f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
            // Alpha is the distance in pixels to the nearer edge of the band, clamped to 0..1,
            // which gives soft edges one pixel wide. For size 128 the band runs from 45.72 to
            // 63.5: a pixel at distance 50 gets 1, one at 63 gets 0.5, the corners get 0.
            float a = std::clamp(std::min(outer - d, d - inner), 0.0f, 1.0f);
            tex->setPixel(x, y, Color(1, 1, 1, a));
        }
    tex->apply();
    return tex;
}

ui::Image* panel(const char* name, SceneObject* parent, Vector2 pos, Vector2 size, const Color& color) {
    auto* image = ui::createElement(name, parent, pos, size)->addComponent<ui::Image>();
    image->color = color;
    return image;
}

ui::Text* label(const char* name, SceneObject* parent, Vector2 pos, Vector2 size, const char* text, int fontSize) {
    auto* t = ui::createElement(name, parent, pos, size)->addComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->fontStyle = ui::FontStyle::Bold;
    t->color = Color(1, 1, 1, 1);
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

}  // namespace

// A friendly full-screen card with one of the maker's app pictures and the countdown ring. It
// swallows taps so nothing behind it is pressed.
void buildOfflineCanvas(velmoraNoConnection& offline) {
    SceneObject* root = ui::createElement("NoConnectionCanvas", &offline.sceneObject());
    auto* canvas = root->addComponent<ui::Canvas>();
    canvas->sortingOrder = kOfflineCanvasOrder;
    canvas->uiScaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1280, 720);
    canvas->matchWidthOrHeight = 0.5f;
    root->addComponent<ui::GraphicRaycaster>();
    ui::Image* back = panel("Background", root, {0, 0}, {1280, 720}, Color(0.16f, 0.62f, 0.86f, 1));
    // Stretched because 1280 x 720 is only the reference size: on a screen of another shape the
    // canvas is longer one way and a fixed card would leave a bare strip.
    ui::rectTransformOf(back->sceneObject())->stretchToParent();
    label("Title", root, {0, 290}, {1200, 80}, "No internet right now", 52);
    label("Subtitle", root, {0, -300}, {1200, 60}, "Your race goes on in a moment!", 36);
    ui::Image* picture = panel("Picture", root, {-150, 0}, {300, 460}, Color(1, 1, 1, 1));
    picture->sprite = Assets::load<Texture2D>("_VelmoraBasic/it/interstitial_1");
    picture->preserveAspect = true;
    // Picture, ring and texts give up their taps, which leaves them to the background behind.
    picture->raycastTarget = false;
    ui::Image* ringBack = panel("RingBack", root, {260, 0}, {220, 220}, Color(1, 1, 1, 0.25f));
    std::shared_ptr<Texture2D> ring = ringTexture(128);
    ringBack->sprite = ring;
    ringBack->raycastTarget = false;
    ui::Image* fill = panel("Ring", root, {260, 0}, {220, 220}, Color(1, 0.85f, 0.2f, 1));
    fill->sprite = ring;
    fill->type = ui::ImageType::Filled;
    fill->fillMethod = ui::FillMethod::Radial360;
    fill->fillOrigin = ui::FillOrigin::RadialTop;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    // The timer sits on the filled ring's own object, the one offline.timer is set to below. Its
    // time is taken here, when the card is built.
    auto* timer = fill->sceneObject().addComponent<velmoraTimer>();
    timer->time = offline.timerSeconds;
    offline.adCanvas = root;
    offline.timer = &fill->sceneObject();
    root->setActive(false);
}

AdPlayer* createVelmoraVideoAds(const VelmoraVideoAdsSetup& setup) {
    // A second call leaves an existing player as it is: setup, with its configure callback, is
    // read only when a new object is made.
    if (SceneObject* existing = SceneObject::findIncludingInactive(kVideoAdsObjectName))
        if (AdPlayer* p = existing->getComponent<AdPlayer>()) return p;
    SceneObject* root = SceneObject::create(kVideoAdsObjectName);
    AdPlayer* player = root->addComponent<AdPlayer>();
    if (setup.configure) setup.configure(*player);
    if (setup.adxCodeChanger) root->addComponent<AdxCodeChanger>();
    // Has to be a direct child: velmoraInterstitial::player() looks for the AdPlayer on its parent
    // object.
    auto* house = SceneObject::create("velmoraInterstitial", root)->addComponent<velmoraInterstitial>();
    house->myGuiStyle.normal.background = Assets::load<Texture2D>("ui/close");
    auto* offline = SceneObject::create("velmoraNoConnection", root)->addComponent<velmoraNoConnection>();
    buildOfflineCanvas(*offline);
    return player;
}

}  // namespace cc
