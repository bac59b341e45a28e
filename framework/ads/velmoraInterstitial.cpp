/*
 * Fetches one house ad ahead of time, shows it full screen on request and reports when it closes.
 * onUpdate starts getIntersticials, which ends by putting the ad's name into isReady.
 * showVmInterstitial moves that name to myRedirectFilename, sets readyToShow and switches the
 * scene's raycasters off, after which onGui draws. closeInterstitial switches the raycasters on
 * again, starts the next fetch and tells the AdPlayer on the parent object. A tap on the picture
 * asks the server for a link to open, and coming back to the app closes the ad.
 */
#include "framework/ads/velmoraInterstitial.h"

// Inner design: one fetch routine per ad (numbered; a newer fetch makes an older one's results
// count for nothing) asks the server which ad to show, then loads the picture for the screen's
// orientation (or both when the device rotates): from the media cache when it is there and
// decodes, else from the app's built-in pictures, else downloaded, decoded and kept. Drawing
// runs in the immediate-mode GUI: a white screen, the picture spinning and growing in steps of
// 0.03 s of real time, then the close button and the tap-through area.

#include <algorithm>

#include "framework/ads/AdPlayer.h"
#include "framework/ads/ClickThrough.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/QueryForm.h"
#include "framework/core/SafeFileName.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMSave.h"
#include "framework/core/VMWeb.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GraphicRaycaster.h"

namespace cc {

namespace {
const Logger kLog("VAD ");
constexpr const char* kCacheFolder = "vm_sys_media/it/";
constexpr const char* kBuiltInFolder = "_VelmoraBasic/it/";

// Returns null for empty or undecodable bytes, for a picture without area and for one with a side
// above kMaxPictureSide. loadPicture takes null as the signal to try its next source.
std::shared_ptr<Texture2D> decodePicture(const std::vector<uint8_t>& bytes, const std::string& what) {
    if (bytes.empty()) return nullptr;
    auto tex = Texture2D::decode(bytes.data(), bytes.size(), what);
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || tex->width() > velmoraInterstitial::kMaxPictureSide ||
        tex->height() > velmoraInterstitial::kMaxPictureSide)
        return nullptr;
    return tex;
}

WWWForm adForm(const std::string& objectName) {
    GlobalVariables* g = GlobalVariables::find();
    WWWForm form = queryToForm(g ? g->global_app_query : std::string());
    for (const char* premium : {"IOS Premium", "WP Premium", "Android Premium"})
        if (objectName.find(premium) != std::string::npos) {
            form.addField(contract::field::kSpotType, "p");
            // One match is enough; going on could add the spot type a second time.
            break;
        }
    form.addField(contract::field::kPl, "y");
    return form;
}

// Decides whether a picture request carries the app's query data: loadPicture attaches the form
// only when the host equals one of these two exactly.
bool onMakersHost(const std::string& url) {
    const ServerSettings& s = ServerSettings::get();
    std::string host = urlAuthority(url);
    return host == s.androidHost || host == s.oldTlsHost;
}
}  // namespace

velmoraInterstitial::velmoraInterstitial() = default;
// A copy starts idle: no pictures, no fetch, nothing on screen.
velmoraInterstitial::velmoraInterstitial(const velmoraInterstitial& other)
    : Component(other), interstitialActive(other.interstitialActive),
      autoRotateScreenOrientation(other.autoRotateScreenOrientation), setToFront(other.setToFront),
      myGuiStyle(other.myGuiStyle), debugMessages(other.debugMessages) {}

void velmoraInterstitial::log(const std::string& line) const {
    if (debugMessages) kLog.info("house interstitial: " + line);
}

AdPlayer* velmoraInterstitial::player() const {
    Transform* parent = transform().parent();
    // Null when this object has no parent or the parent has no AdPlayer; closeInterstitial then
    // tells nobody.
    return parent ? parent->sceneObject().getComponent<AdPlayer>() : nullptr;
}

bool velmoraInterstitial::screenIsLandscape() {
    ScreenOrientation o = Screen::orientation();
    if (o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight) return true;
    if (o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown) return false;
    // Reached when the reported orientation is none of the four fixed ones. A square screen counts
    // as portrait.
    return Screen::width() > Screen::height();
}

// ---------------------------------------------------------------------------------------------
// Fetching

void velmoraInterstitial::onUpdate() {
    if (interstitialActive && !started) {
        started = true;
        // Only one started interstitial may remain: an instance that finds another one already
        // started destroys its own object and does nothing further.
        for (velmoraInterstitial* other : SceneObject::findObjectsOfType<velmoraInterstitial>(true))
            if (other != this && other->isAlive() && other->started) {
                destroy(&sceneObject());
                return;
            }
        // Both addresses must be set before the fetch starts, since the routine reads the first
        // one and a later tap reads the second.
        myInterstitialUrl = ServerSettings::get().androidUrl(contract::kInterstitialPath);
        myRedirectURL = ServerSettings::get().androidUrl(contract::kInterstitialRedirectPath);
        if (GlobalVariables* g = GlobalVariables::find(); g && g->premiumApp) {
            premiumApp = true;
            interstitialActive = false;
        } else {
            startRoutine(getIntersticials());
        }
    }
    // A picture made for the other orientation: fetch again, this time both.
    bool misfit = (orientation == "Landscape" && !screenIsLandscape()) || (orientation == "Portrait" && screenIsLandscape());
    // A filled isReady means the fetch has finished. Setting autoRotateScreenOrientation below
    // makes this happen only once, even if the second fetch again brings a single picture.
    // Clearing started sends the next update through the block above, which fetches again.
    if (misfit && !isReady.empty() && !autoRotateScreenOrientation && !readyToShow) {
        log("the screen turned: fetching both pictures");
        isReady.clear();
        started = false;
        myRedirectFilename.clear();
        autoRotateScreenOrientation = true;
    }
}

Routine velmoraInterstitial::getIntersticials() {
    const int serial = ++fetchSerial_;
    // Counts the running fetches. The destructor lowers the count on every way out, including the
    // early co_return lines.
    struct Busy {
        int& count;
        explicit Busy(int& c) : count(c) { ++count; }
        ~Busy() { --count; }
    } busy(fetching_);
    isReady.clear();
    // The form is built from the app query, so the fetch waits, frame by frame, until the globals
    // exist and both texts are filled.
    while (!GlobalVariables::find() || GlobalVariables::find()->global_app_name.empty() ||
           GlobalVariables::find()->global_app_query.empty())
        co_await NextFrame{};
    WWWForm form = adForm(sceneObject().name());
    Ref<VelmoraWeb::VMWeb> web = VelmoraWeb::VMWeb::Instance();
    web->retrieveText(myInterstitialUrl, form, 2, 5, true);
    while (web && !web->status) co_await NextFrame{};
    // The request object can disappear during the wait, and the Ref is then empty.
    if (!web) co_return;
    // Error and text are copied out before destroyInstance gives the request object up.
    std::optional<std::string> failure = web->error;
    std::string answer = web->textResult;
    web->destroyInstance();
    if (failure) {
        kLog.warning("house interstitial: no ad chosen: " + *failure);
        co_return;
    }
    contract::InterstitialChoice choice = contract::parseInterstitialChoice(answer);
    // The name comes from the server and becomes part of file paths, so it goes through
    // safeFileName first; an empty result ends the fetch.
    std::string name = safeFileName(choice.name);
    if (name.empty()) {
        kLog.warning("house interstitial: the ad choice names no usable ad");
        co_return;
    }
    // Both are dropped even if only one is loaded again. Otherwise the last ad's portrait picture
    // could be shown under the new ad's name.
    ImagePortrait.reset();
    ImageLandscape.reset();
    bool both = autoRotateScreenOrientation;
    if (both || screenIsLandscape()) {
        orientation = "Landscape";
        co_await loadPicture(landscapeFile(name), choice.landscapeUrl, name, true);
    }
    if (serial != fetchSerial_) co_return;
    // The screen is asked again after the first load. If it was landscape then and has turned to
    // portrait since, the portrait picture is loaded as well and the ad ends up with both.
    if (both || !screenIsLandscape()) {
        orientation = "Portrait";
        co_await loadPicture(portraitFile(name), choice.portraitUrl, name, false);
    }
    // A newer fetch may have started during the load; going on would let this older one publish
    // its name in isReady.
    if (serial != fetchSerial_) co_return;
    if (ImagePortrait && ImageLandscape) {
        orientation = "Autorotate";
        // Stays on, so later fetches load both pictures from the start.
        autoRotateScreenOrientation = true;
    }
    // One picture is enough, because pictureForScreen falls back to the other orientation. The
    // name is set last, since a filled isReady is what allows showVmInterstitial to run.
    if (ImagePortrait || ImageLandscape) {
        isReady = name;
        log("ready: " + name);
    } else {
        kLog.warning("house interstitial: no picture of " + name + " could be loaded");
    }
}

Routine velmoraInterstitial::loadPicture(std::string file, std::string url, std::string name, bool landscape) {
    std::shared_ptr<Texture2D> picture;
    std::vector<uint8_t> bytes;
    std::string cached = VMSave::GetPersistentFile(kCacheFolder + file);
    // A cached file that no longer decodes leaves picture null, so the built-in one and then the
    // download still get their turn.
    if (!cached.empty() && VMSave::ReadData(cached, bytes)) picture = decodePicture(bytes, file);
    if (picture) log("picture " + file + " from the cache");
    if (!picture)
        if (auto builtIn = Assets::loadBytes(kBuiltInFolder + file)) picture = decodePicture(*builtIn, file);
    if (!picture && !url.empty()) {
        // rfind with position 0 tests only the beginning, so the address must start with "http" as
        // well as pass parseLink.
        if (!contract::parseLink(url, false) || url.rfind("http", 0) != 0) {
            kLog.warning("house interstitial: the picture address of " + name + " is no web address");
        } else {
            Ref<VelmoraWeb::VMWeb> web = VelmoraWeb::VMWeb::Instance();
            std::optional<WWWForm> form;
            if (onMakersHost(url)) form = adForm(sceneObject().name());
            web->retrieveBinary(url, form, 4, 15, true);
            while (web && !web->status) co_await NextFrame{};
            if (!web) co_return;
            std::optional<std::string> failure = web->error;
            bytes = web->bytesResult;
            web->destroyInstance();
            if (failure) {
                kLog.warning("house interstitial: picture " + file + " not loaded: " + *failure);
            } else {
                picture = decodePicture(bytes, file);
                // The bytes are stored as received, and only after they decoded, so a broken
                // download does not enter the cache.
                if (picture) VMSave::SaveData(kCacheFolder + file, bytes);
                else kLog.warning("house interstitial: picture " + file + " does not decode; nothing is kept");
            }
        }
    }
    if (!picture) co_return;
    // Clamping keeps the opposite edge from bleeding in when the picture is drawn scaled.
    picture->wrapMode = WrapMode::Clamp;
    (landscape ? ImageLandscape : ImagePortrait) = picture;
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void velmoraInterstitial::switchInputOff() {
    grObjects.clear();
    // Only raycasters that are enabled now are switched off and remembered, so one that the scene
    // had disabled itself stays disabled after switchInputOn.
    for (ui::GraphicRaycaster* r : SceneObject::findObjectsOfType<ui::GraphicRaycaster>())
        if (r->enabled()) {
            r->setEnabled(false);
            grObjects.emplace_back(r);
        }
}

void velmoraInterstitial::switchInputOn() {
    // A raycaster may have been destroyed while the ad was up; its Ref then gives null and is
    // skipped.
    for (Ref<Component>& r : grObjects)
        if (Component* c = r.get()) c->setEnabled(true);
    grObjects.clear();
}

void velmoraInterstitial::showVmInterstitial() {
    if (isReady.empty()) return;
    readyToShow = true;
    myRedirectFilename = isReady;
    rotAngle = 0;
    // Zero lets the first repaint take an animation step at once.
    savedTime = 0;
    // The size is a divisor for pictureRect. Divided by 1.2 per step, 1000 falls to 1 or below
    // after 38 steps, a little over a second at 0.03 s each.
    sizeInterstitial = 1000;
    // The ad is used up, so a second call does nothing until another fetch succeeds.
    isReady.clear();
    switchInputOff();
    log("on screen: " + myRedirectFilename);
}

void velmoraInterstitial::closeInterstitial() {
    // Closing can come from the button, the Escape key or a return to the app; this check lets
    // just one of them count, so the AdPlayer hears of each showing once.
    if (!readyToShow) return;
    readyToShow = false;
    switchInputOn();
    // Keeps onUpdate from starting a second fetch beside the one started here.
    started = true;
    startRoutine(getIntersticials());
    log("closed");
    // Told last, when input is back on and the next fetch has been started.
    if (AdPlayer* p = player()) p->VelmoraInterstitial();
}

// Coming back to the app (after a click-through, or after the user left it) closes the ad.
void velmoraInterstitial::onAppPause(bool paused) {
    if (!paused) closeInterstitial();
}

std::shared_ptr<Texture2D> velmoraInterstitial::pictureForScreen() const {
    const auto& wanted = screenIsLandscape() ? ImageLandscape : ImagePortrait;
    const auto& other = screenIsLandscape() ? ImagePortrait : ImageLandscape;
    // Null only when neither picture is loaded.
    return wanted ? wanted : other;
}

Rect velmoraInterstitial::pictureRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The lower limit of 1 also keeps the division valid before a showing has set the size. On a
    // screen 1000 wide, size 1 gives a width of 900 with margins of 50, and size 1000 gives 0.9.
    float s = std::max(1.0f, sizeInterstitial);
    float pw = w * 0.9f / s, ph = h * 0.9f / s;
    return Rect((w - pw) / 2, (h - ph) / 2, pw, ph);
}

Rect velmoraInterstitial::closeButtonRect() const {
    // This invisible tap area is larger than the drawn button, which uses 60. A 540 x 960 picture
    // on a 1080 x 1920 screen gives a proportion of 2: 200 pixels to tap, 120 drawn.
    float side = 100 * myProportion;
    return Rect(static_cast<float>(Screen::width()) - side, 0, side, side);
}

void velmoraInterstitial::onGui() {
    if (!readyToShow) return;
    if (GlobalVariables* g = GlobalVariables::find()) premiumApp = g->premiumApp;
    if (premiumApp) return;
    std::shared_ptr<Texture2D> picture = pictureForScreen();
    if (!picture) {
        // Nothing to show after all: the request still gets its answer.
        kLog.warning("house interstitial: no picture to show; closing");
        closeInterstitial();
        return;
    }
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    ui::GUI::setDepth(setToFront);
    // The smaller ratio is the scale at which the whole picture fits. decodePicture refuses
    // pictures without area, so neither division is by zero.
    myProportion = std::min(h / static_cast<float>(picture->height()), w / static_cast<float>(picture->width()));
    ui::GUI::box(Rect(0, 0, w, h), ui::GUIContent());
    // The GUI code runs for several events per frame; stepping only on Repaint keeps the speed
    // independent of them. Real time keeps the animation going even when game time stands still.
    if (ui::GuiEvent::current().type == ui::EventType::Repaint && sizeInterstitial > 1 &&
        Time::realtimeSinceStartup() >= savedTime) {
        savedTime = Time::realtimeSinceStartup() + kAnimationStepSeconds;
        rotAngle += 25;
        // At 25 degrees a step the angle reaches 350 after 14 steps and starts again at 0 on the
        // fifteenth.
        if (rotAngle >= 360) rotAngle = 0;
        sizeInterstitial /= 1.2f;
        if (sizeInterstitial <= 1) {
            sizeInterstitial = 1;
            rotAngle = 0;
        }
    }
    // The matrix is put back after the picture, so the buttons below are neither drawn nor
    // hit-tested rotated.
    ui::Affine2D before = ui::GUI::matrix();
    ui::GUIUtility::rotateAroundPivot(rotAngle, Vector2(w / 2, h / 2));
    ui::GUI::drawTexture(pictureRect(), picture, ui::ScaleMode::ScaleToFit);
    ui::GUI::setMatrix(before);
    // Taps and closing wait until the picture has reached its full size.
    if (sizeInterstitial > 1) return;

    // The tap-through area first, so the close buttons drawn after it take their corner.
    if (ui::GUI::button(Rect(0, 0, w, h), ui::GUIContent(), ui::GUIStyle::none())) startClickThrough();
    float closeSide = 60 * myProportion;
    bool close = ui::GUI::button(Rect(w - closeSide, 0, closeSide, closeSide), ui::GUIContent(), myGuiStyle);
    // The button call stands left of the ||, so it runs on each pass; after a true close it would
    // be skipped, and immediate-mode controls have to be called every time.
    close = ui::GUI::button(closeButtonRect(), ui::GUIContent(), ui::GUIStyle::none()) || close;
    if (!close && ui::GuiEvent::current().type == ui::EventType::Repaint && Input::getKeyUp(KeyCode::Escape))
        close = true;
    if (close) closeInterstitial();
}

// ---------------------------------------------------------------------------------------------
// Click-through

void velmoraInterstitial::startClickThrough() {
    std::string name = myRedirectFilename;
    // The server is asked by the plain ad name: "race_landscape" becomes "race". An empty name
    // sends no request.
    size_t cut = name.find("_landscape");
    if (cut != std::string::npos) name.erase(cut, std::string("_landscape").size());
    if (!name.empty()) startRoutine(clickThrough(name));
}

// The name is taken by value because the routine is still waiting after startClickThrough has
// returned and its local string is gone.
Routine velmoraInterstitial::clickThrough(std::string name) {
    GlobalVariables* g = GlobalVariables::find();
    WWWForm form = queryToForm(g ? g->global_app_query : std::string());
    form.addField(contract::field::kPl, "y");
    form.addField(contract::field::kVelmoraAdId, name);
    ClickThroughAnswer a;
    co_await askClickThroughLink(myRedirectURL + "?" + WWWForm::escape(name), std::move(form), 7, &a);
    // Without an answer the routine ends silently and the ad stays on screen.
    if (!a.answered) co_return;
    if (a.failure) {
        kLog.warning("house interstitial click-through failed: " + *a.failure);
        co_return;
    }
    if (a.link) {
        log("opening " + *a.link);
        App::openURL(*a.link);
    } else {
        kLog.warning("house interstitial click-through answer is no link; nothing is opened");
    }
}

}  // namespace cc
