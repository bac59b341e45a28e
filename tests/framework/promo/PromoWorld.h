#pragma once
// A small app around the promotion spots for tests: the global object with a common query,
// the pre-downloads, an app spot and a shop spot on a canvas, and the local maker server over
// loopback (its requests, faults and answers are cleared for every world). What the player
// gets is read from the frame's drawing: the quads drawn with a spot's picture, the spinner.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/GlobalVariables.h"
#include "platform/core/Math.h"
#include "platform/engine/Harness.h"
#include "platform/services/Analytics.h"
#include "tools/makerserver/MakerServer.h"

namespace cc {
class appSpot;
class shopSpot;
class Texture2D;
}  // namespace cc

namespace cc::test {

struct PromoOptions {
    bool preDownload = true;
    bool appSpot = true;
    bool shopSpot = false;
    bool premiumApp = false;
    bool familyApp = false;
    bool deactivateOnFamilyApp = false;  // the app spot's scene setting
    std::string dataDir;  // a run's data directory; empty: a fresh one
    uint64_t seed = 1;
    std::string devicePreset = "desktop";
    // What the recorded link opener does to the app: a desktop browser opens beside it, a
    // phone's store pauses it.
    LinkShown linkShown = LinkShown::BesideApp;
    // Faults and answers of the server, set before anything asks it.
    std::function<void(maker::MakerServer&)> server;
};

class PromoWorld {
public:
    explicit PromoWorld(PromoOptions o = {});
    ~PromoWorld();

    Harness& harness() { return *h_; }
    maker::MakerServer& server();
    GlobalVariables& global() { return *global_; }
    cc::appSpot& app() { return *app_; }
    cc::shopSpot& shop() { return *shop_; }

    // Frames paced by the loopback traffic, so time-outs measure server time, not loops.
    void frames(int n);
    void seconds(float s);
    // Runs until `done` or `maxSeconds` of frames; false on time-out.
    bool until(const std::function<bool()>& done, float maxSeconds = 20);

    // Where the app spot's icon was drawn in the last frame (GUI pixels), nullopt when it was not.
    std::optional<Rect> appIconDrawn() const;
    std::optional<Rect> shopPictureDrawn() const;
    bool spinnerDrawn() const;
    // A tap at a point in GUI pixels (top-left origin): down this frame, up the next.
    void tapAt(Vector2 guiPoint);

    const std::vector<std::string>& openedLinks() const { return *opened_; }
    // Values of the analytics events `event` with parameter `parameter`, in order.
    std::vector<std::string> analytics(const std::string& event, const std::string& parameter) const;
    // Files in the media cache folder of a spot kind ("appspot", "shopspot": the base folder).
    std::vector<std::string> cached(const std::string& category) const;
    size_t requestsTo(const std::string& path) const;

private:
    std::optional<Rect> drawnWith(const std::shared_ptr<Texture2D>& texture) const;
    std::unique_ptr<Harness> h_;
    GlobalVariables* global_ = nullptr;
    cc::appSpot* app_ = nullptr;
    cc::shopSpot* shop_ = nullptr;
    std::shared_ptr<std::vector<std::string>> opened_ = std::make_shared<std::vector<std::string>>();
};

// The icon URL path of an app-spot entry on the local server.
std::string appIconPath(const std::string& entry);
std::string shopPicturePath(const std::string& entry);

}  // namespace cc::test
