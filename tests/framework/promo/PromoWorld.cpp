/*
 * Builds an app with the promotion spots a test asks for and reports what was drawn, opened,
 * logged, cached and requested. The constructor starts the engine first, then prepares the server
 * and the link hook, and creates the spots last, so they find the global object and its query in
 * place. Time moves only through frames, which the waiting and tapping helpers all use. Pictures
 * are found by comparing a spot's texture with the quads in the current draw list.
 */
#include "PromoWorld.h"

#include <algorithm>
#include <filesystem>

#include "framework/core/ServerContract.h"
#include "framework/core/VMSave.h"
#include "framework/promo/SpotPreDownload.h"
#include "framework/promo/SpotSetup.h"
#include "framework/promo/appSpot.h"
#include "framework/promo/shopSpot.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/net/WebRequest.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UiSystem.h"
#include "tests/tools/makerserver/LocalServer.h"

namespace cc::test {

PromoWorld::PromoWorld(PromoOptions o) {
    EngineConfig config;
    config.devicePreset = o.devicePreset;
    config.seed = o.seed;
    config.dataDir = o.dataDir;
    h_ = std::make_unique<Harness>(config);
    useLocalServer();
    // Faults and answers go in before the pre-downloads and spots exist, so even their first
    // request meets them.
    if (o.server) o.server(server());
    // The hook shares ownership of the list instead of capturing `this`, so it can still write
    // safely if it outlives this object.
    App::setOpenUrlHook([opened = opened_](const std::string& url) { opened->push_back(url); }, o.linkShown);
    // The drawing checks below read the draw list, so the UI has to fill it although the engine
    // has no window.
    ui::UiSystem::get().setDrawsWhenHeadless(true);

    SceneObject* g = SceneObject::create(kGlobalObjectName);
    global_ = g->addComponent<GlobalVariables>();
    dontDestroyOnLoad(g);
    global_->global_app_name = "coconutcup";
    global_->global_app_query = "app=coconutcup&dev=abc&=skipped";
    global_->premiumApp = o.premiumApp;
    global_->familyApp = o.familyApp;
    if (o.preDownload) promo::createPreDownloads();
    // Without this option app_ stays null, and app() must not be called; the same holds for shop_
    // and shop().
    if (o.appSpot) {
        app_ = promo::createAppSpot({ScreenAnchor::LeftBottom});
        app_->DeactivateOnFamilyApp = o.deactivateOnFamilyApp;
    }
    if (o.shopSpot) {
        SceneObject* canvas = SceneObject::create("Canvas");
        canvas->addComponent<ui::Canvas>();
        canvas->addComponent<ui::GraphicRaycaster>();
        SceneObject::create("EventSystem")->addComponent<ui::EventSystem>();
        shop_ = promo::createShopSpot(canvas, ui::Pin::Left, {24, 0}, {180, 180});
    }
}

PromoWorld::~PromoWorld() = default;

maker::MakerServer& PromoWorld::server() { return localServer(); }

void PromoWorld::frames(int n) { pumpFrames(*h_, n); }

void PromoWorld::seconds(float s) {
    // Rounds to the nearest frame, as a plain cast would drop a frame when the quotient lands just
    // below a whole number. With a frame time of 0.03, 0.05 seconds give 1.67 and so 2 frames.
    frames(static_cast<int>(s / static_cast<float>(h_->engine().config().frameTime) + 0.5f));
}

bool PromoWorld::until(const std::function<bool()>& done, float maxSeconds) {
    const int limit = static_cast<int>(maxSeconds / static_cast<float>(h_->engine().config().frameTime));
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frames(1);
    }
    // The loop tests before each frame, so this last call covers the final one. It also gives a
    // limit of zero frames one check.
    return done();
}

std::optional<Rect> PromoWorld::drawnWith(const std::shared_ptr<Texture2D>& texture) const {
    // A spot without a picture yet has a null texture, which would otherwise match a quad that has
    // none.
    if (!texture) return std::nullopt;
    for (const DrawQuad& q : DrawList2D::current().quads()) {
        // Fully transparent quads are skipped, because the player would not see them.
        if (q.texture != texture || q.color.a <= 0) continue;
        // Takes the smallest upright box around the corners, whatever their order or rotation.
        // Corners (10,20), (50,20), (50,60) and (10,60) give x 10, y 20, width 40, height 40. Only
        // the first visible quad with the texture counts.
        float x0 = q.corners[0].x, y0 = q.corners[0].y, x1 = x0, y1 = y0;
        for (const Vector2& c : q.corners) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return std::nullopt;
}

std::optional<Rect> PromoWorld::appIconDrawn() const { return app_ ? drawnWith(app_->tempImage) : std::nullopt; }
std::optional<Rect> PromoWorld::shopPictureDrawn() const { return shop_ ? drawnWith(shop_->tempImage) : std::nullopt; }

bool PromoWorld::spinnerDrawn() const {
    // The casts give both pointers the common base type, which the braced list needs; a spot that
    // was not created is null and skipped.
    for (const PromoSpot* s : {static_cast<const PromoSpot*>(app_), static_cast<const PromoSpot*>(shop_)})
        if (s && drawnWith(s->loadImage)) return true;
    return false;
}

void PromoWorld::tapAt(Vector2 p) {
    // Drawn rectangles count y from the top, taps from the bottom, so a point from drawnWith is
    // flipped here.
    h_->tap(Vector2(p.x, static_cast<float>(Screen::height()) - p.y));
    frames(2);
}

std::vector<std::string> PromoWorld::analytics(const std::string& event, const std::string& parameter) const {
    std::vector<std::string> out;
    if (AnalyticsRecorder* r = Analytics::recorder())
        for (const AnalyticsEvent& e : r->events())
            if (e.name == event && e.parameter == parameter) out.push_back(e.value);
    return out;
}

std::vector<std::string> PromoWorld::cached(const std::string& category) const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(VMSave::createdirectories(category), ec))
        if (e.is_regular_file() && e.path().extension() == ".png") out.push_back(e.path().filename().string());
    // Directory order is unspecified, so sorting lets tests compare against a fixed list.
    std::sort(out.begin(), out.end());
    return out;
}

size_t PromoWorld::requestsTo(const std::string& path) const { return localServer().requestsTo(path).size(); }

std::string appIconPath(const std::string& entry) { return std::string(contract::kAppSpotIconFolder) + entry + ".png"; }
std::string shopPicturePath(const std::string& entry) {
    return std::string(contract::kShopSpotIconFolder) + entry + ".png";
}

}  // namespace cc::test
