/*
 * Keeps one downloaded picture and a handful of flags that the provider calls, the download
 * routine and the GUI pass share. ShowAd() and RefreshAd() lead through createBanner() to
 * download(), which fills in the picture, its size and its name over several frames. onGui() then
 * lays the picture out anew on each pass, draws it and turns a tap into clickThrough(). CheckAd()
 * only reads the flags, so the caller has to poll it to learn how a request went.
 */
#include "framework/ads/VelmoraBanner.h"

// Inner design: createBanner() starts one download routine, numbered so that only the latest
// one may change the banner. The routine posts the banner request without following the
// server's redirect; the redirect names the picture, which is read from the media cache when
// it is there and decodes, and otherwise downloaded, decoded and only then stored. A tap posts
// the click-through request and opens the link it answers.

#include "framework/ads/BannerDrawing.h"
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
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cc {

namespace {
const Logger kLog("VAM - ");
constexpr const char* kCacheFolder = "vm_sys_media/bn/";
constexpr int kMarkerDepthOffset = -1;

// Gives null for empty bytes, for bytes that do not decode and for a picture with a side above
// kMaxPictureSide: 4096 passes, 4097 does not. Cached and downloaded bytes both go through here,
// so the same limits hold for either source.
std::shared_ptr<Texture2D> decodePicture(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.empty()) return nullptr;
    auto tex = Texture2D::decode(bytes.data(), bytes.size(), name);
    if (!tex || tex->width() <= 0 || tex->height() <= 0 || tex->width() > VelmoraBanner::kMaxPictureSide ||
        tex->height() > VelmoraBanner::kMaxPictureSide)
        return nullptr;
    return tex;
}
}  // namespace

VelmoraBanner::VelmoraBanner() = default;
// A copy starts without the original's picture and requests.
VelmoraBanner::VelmoraBanner(const VelmoraBanner& other)
    : BannerProvider(other),
      LeftTop(other.LeftTop), MiddleTop(other.MiddleTop), RightTop(other.RightTop), LeftMiddle(other.LeftMiddle),
      Middle(other.Middle), RightMiddle(other.RightMiddle), LeftBottom(other.LeftBottom),
      MiddleBottom(other.MiddleBottom), RightBottom(other.RightBottom), marginOverall(other.marginOverall),
      marginLeft(other.marginLeft), marginRight(other.marginRight), marginTop(other.marginTop),
      marginBottom(other.marginBottom), bannerSizeWidth(other.bannerSizeWidth),
      bannerSizeHeight(other.bannerSizeHeight), SimulatePhoneInEditor(other.SimulatePhoneInEditor),
      setToFront(other.setToFront), myGuiStyle(other.myGuiStyle), printDebug(other.printDebug),
      showTestGUIButtons(other.showTestGUIButtons), myBannerUrlAndroid(other.myBannerUrlAndroid),
      myRedirectURLAndroid(other.myRedirectURLAndroid) {}

void VelmoraBanner::log(const std::string& line) const {
    if (printDebug) kLog.info("house banner: " + line);
}

// The order of the nine flags is a contract: setAnchors() writes them in the same order and
// SetPosition() indexes them by ScreenAnchor. A change of order here has to be made in those
// places too.
AnchorFlags VelmoraBanner::anchors() const {
    return {LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom, MiddleBottom, RightBottom};
}

void VelmoraBanner::setAnchors(const AnchorFlags& f) {
    bool* flags[] = {&LeftTop, &MiddleTop, &RightTop, &LeftMiddle, &Middle, &RightMiddle, &LeftBottom, &MiddleBottom, &RightBottom};
    for (size_t i = 0; i < f.size(); ++i) *flags[i] = f[i];
}

// The blank texture of the banner's own size (320 x 50 by default) stands in until a picture
// arrives. imageWidth stays 0 meanwhile, which is how the other methods tell the placeholder from
// a real picture.
void VelmoraBanner::onStart() {
    sWidth = static_cast<float>(Screen::width());
    sHeigth = static_cast<float>(Screen::height());
    tempImage = std::make_shared<Texture2D>(static_cast<int>(bannerSizeWidth), static_cast<int>(bannerSizeHeight));
    if (GlobalVariables* g = GlobalVariables::find()) {
        premiumCheck = g;
        premiumApp = g->premiumApp;
    }
}

// Zeroing the size marks the picture as not loaded, so bannerOnScreenRect() reports nothing until
// the new one is in. showBanner and tempImage are left alone: on a refresh onGui() goes on drawing
// the former picture in its last rectangle.
void VelmoraBanner::createBanner() {
    bannerCreated = true;
    imageWidth = imageHeight = 0;
    myBannerUrl = myBannerUrlAndroid.empty() ? ServerSettings::get().androidUrl(contract::kHouseAdsPath) : myBannerUrlAndroid;
    myRedirectURL =
        myRedirectURLAndroid.empty() ? ServerSettings::get().androidUrl(contract::kAppSpotRedirectPath) : myRedirectURLAndroid;
    // Has to be set before the routine starts: download() reads it at its end as the permission to
    // show the banner, and RemoveAd() withdraws that permission by clearing it.
    loadingStatus = true;
    // The number is raised first, so a second call while routine 1 still waits starts routine 2
    // and leaves downloadSerial_ at 2. Routine 1 then finds 1 != 2 and changes nothing on the
    // banner.
    startRoutine(download(++downloadSerial_));
}

// Clears adOK, so CheckAd() answers kNotOK until the new picture is up. RefreshAd() leaves adOK as
// it is, and a banner on screen keeps its kOK while its replacement loads.
void VelmoraBanner::ShowAd() {
    error = adOK = false;
    createBanner();
}

void VelmoraBanner::RefreshAd() {
    error = false;
    createBanner();
}

// The running routine is neither stopped nor outnumbered here. It can still finish and leave its
// picture ready, and if it fails it sets error again after this call.
void VelmoraBanner::RemoveAd() {
    error = false;
    showBanner = false;
    loadingStatus = false;
    adOK = false;
}

// An error outranks a visible banner: when a refresh fails while the former picture is still
// shown, adOK and showBanner are both true and the answer is kError all the same.
std::string VelmoraBanner::CheckAd() {
    if (error) return bannerstatus::kError;
    return adOK && showBanner ? bannerstatus::kOK : bannerstatus::kNotOK;
}

// Exactly one flag is set for top or bottom. Any other text clears all nine, and then onGui()
// draws no edge marker.
void VelmoraBanner::SetPosition(const std::string& position) {
    AnchorFlags f{};
    if (position == bannerposition::kTop) f[static_cast<size_t>(ScreenAnchor::MiddleTop)] = true;
    if (position == bannerposition::kBottom) f[static_cast<size_t>(ScreenAnchor::MiddleBottom)] = true;
    setAnchors(f);
}

// Runs over many frames, so a newer request may overtake it at each wait. The serial guards the
// banner's fields only; a routine that was overtaken may still store its picture, which is useful
// to a later request for the same name.
Routine VelmoraBanner::download(int serial) {
    GlobalVariables* g = GlobalVariables::find();
    WWWForm form = queryToForm(g ? g->global_app_query : std::string());
    form.addField(contract::field::kPl, "y");
    // The serial test comes first so that a late failure of an old request cannot mark a newer one
    // as failed. The reason is logged only for the current request.
    auto fail = [this, serial](const std::string& why) {
        if (serial != downloadSerial_) return;
        imageWidth = imageHeight = 0;
        error = true;
        loadingStatus = false;
        kLog.warning("house banner: " + why);
    };

    Ref<VelmoraWeb::VMWeb> web = VelmoraWeb::VMWeb::Instance();
    web->retrieveImageNoFollow(myBannerUrl, form, 2, 7, true);
    while (web && !web->status) co_await NextFrame{};
    if (!web) co_return;
    // The results are copied out before destroyInstance(), because the request object must not be
    // read after that call.
    std::optional<std::string> failure = web->error;
    std::string location = web->redirectLocation;
    std::string name = safeFileName(web->filename);
    std::vector<uint8_t> bytes = web->bytesResult;
    web->destroyInstance();
    if (failure) {
        fail("no banner: " + *failure);
        co_return;
    }

    std::shared_ptr<Texture2D> picture;
    // rfind() with position 0 tests the start of the text, so a "market:" address is refused here.
    // An empty name is refused as well, since the name is both the cache key and the id sent by
    // the click-through.
    if (!location.empty()) {
        // The picture's own address: only a web address, only a name that is safe on disk.
        if (!contract::parseLink(location, false) || location.rfind("http", 0) != 0 || name.empty()) {
            fail("the banner answer names no usable picture");
            co_return;
        }
        std::string cached = VMSave::GetPersistentFile(kCacheFolder + name);
        std::vector<uint8_t> stored;
        // A stored file that cannot be read or does not decode leaves picture null. The branch
        // below then downloads it again and saves it under the same name, so a damaged cache entry
        // costs one download, not the banner.
        if (!cached.empty() && VMSave::ReadData(cached, stored)) picture = decodePicture(stored, name);
        if (picture) {
            log("picture " + name + " from the cache");
        } else {
            Ref<VelmoraWeb::VMWeb> pic = VelmoraWeb::VMWeb::Instance();
            pic->retrieveBinary(location, std::nullopt, 2, 7, true);  // as a followed redirect would: no form
            while (pic && !pic->status) co_await NextFrame{};
            if (!pic) co_return;
            failure = pic->error;
            bytes = pic->bytesResult;
            pic->destroyInstance();
            if (failure) {
                fail("picture download failed: " + *failure);
                co_return;
            }
            picture = decodePicture(bytes, name);
            if (!picture) {
                fail("the picture " + name + " does not decode; nothing is kept");
                co_return;
            }
            VMSave::SaveData(kCacheFolder + name, bytes);
            log("picture " + name + " downloaded and kept");
        }
    } else {
        // The server answered with the picture itself.
        picture = decodePicture(bytes, name);
        if (!picture) {
            fail("the banner answer is no picture");
            co_return;
        }
        // Without a usable name the picture is still shown but not stored. myPictureName then ends
        // up empty and a tap opens nothing.
        if (!name.empty()) VMSave::SaveData(kCacheFolder + name, bytes);
    }
    // The last wait is behind this point. No co_await follows, so the fields below change together
    // and onGui() cannot see a new picture with an old size or name.
    if (serial != downloadSerial_) co_return;

    myPictureName = name;
    picture->wrapMode = WrapMode::Clamp;
    tempImage = picture;
    imageWidth = picture->width();
    imageHeight = picture->height();
    bannerCreated = true;
    bannerShowed = true;
    // Removed by the manager meanwhile: the picture stays ready but hidden.
    if (loadingStatus) showBanner = true;
    // After RemoveAd() during the download both flags are false and CheckAd() gives kNotOK;
    // otherwise both are true. loadingStatus may only be cleared after it has been read above.
    adOK = showBanner;
    loadingStatus = false;
    log("banner " + name + (showBanner ? " on screen" : " ready, not shown"));
}

// Reads the screen size on each call, so a turned or resized screen is followed at the next GUI
// pass. The left top corner is used when the flags yield no anchor.
void VelmoraBanner::layout() {
    sWidth = static_cast<float>(Screen::width());
    sHeigth = static_cast<float>(Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    ScreenAnchor anchor = anchorFromFlags(anchors()).value_or(ScreenAnchor::LeftTop);
    HouseBannerLayout l = layoutHouseBanner(
        anchor, Vector2(static_cast<float>(imageWidth), static_cast<float>(imageHeight)),
        Vector2(bannerSizeWidth, bannerSizeHeight), margins(), SimulatePhoneInEditor);
    myProportion = l.proportion;
    rectBanner = l.rect;
    adX = rectBanner.x;
    adY = rectBanner.y;
}

// Repeats the conditions under which onGui() draws and adds two: a real picture and an enabled
// component. The rectangle is the one of the last layout(), so it is as recent as the last GUI
// pass.
std::optional<Rect> VelmoraBanner::bannerOnScreenRect() const {
    if (!bannerCreated || !showBanner || premiumApp || imageWidth <= 0 || !isActiveAndEnabled()) return std::nullopt;
    return houseBannerStrip(rectBanner, keepClear);
}

// Laid out as the banner would be at that edge, with the picture it has (or will have: the
// placeholder has the banner's own size until one is loaded).
std::optional<Rect> VelmoraBanner::footprintAt(bool top) const {
    Vector2 image = imageWidth > 0 ? Vector2(static_cast<float>(imageWidth), static_cast<float>(imageHeight))
                                   : Vector2(bannerSizeWidth, bannerSizeHeight);
    // The edge comes from the argument and not from the anchor flags, and no member is changed. An
    // edge can therefore be tried while the banner stands at the other one.
    HouseBannerLayout l = layoutHouseBanner(top ? ScreenAnchor::MiddleTop : ScreenAnchor::MiddleBottom, image,
                                            Vector2(bannerSizeWidth, bannerSizeHeight), margins(), SimulatePhoneInEditor);
    return houseBannerFootprint(l.rect);
}

void VelmoraBanner::openClickThrough() {
    bannerShowed = true;
    if (!myPictureName.empty()) startRoutine(clickThrough(myPictureName));
}

// The name is taken by value because the routine outlives its caller, and a refresh may replace
// myPictureName while the answer is awaited. The tap then still counts for the picture that was
// tapped.
Routine VelmoraBanner::clickThrough(std::string name) {
    GlobalVariables* g = GlobalVariables::find();
    WWWForm form = queryToForm(g ? g->global_app_query : std::string());
    form.addField(contract::field::kRedirectId, name);
    form.addField(contract::field::kPl, "y");
    ClickThroughAnswer a;
    co_await askClickThroughLink(myRedirectURL + "?" + WWWForm::escape(name), std::move(form), 5, &a);
    // Three outcomes open nothing: no answer ends quietly here, while a failure and an answer that
    // holds no link are logged below.
    if (!a.answered) co_return;
    if (a.failure) {
        kLog.warning("house banner click-through failed: " + *a.failure);
        co_return;
    }
    if (!a.link) {
        kLog.warning("house banner click-through answer is no link; nothing is opened");
        co_return;
    }
    log("opening " + *a.link);
    App::openURL(*a.link);
}

void VelmoraBanner::onGui() {
    // Read again on each pass, so a premium flag that changes while the app runs takes the banner
    // off without a restart.
    if (premiumCheck) premiumApp = premiumCheck->premiumApp;
    if (showTestGUIButtons) {
        if (ui::GUI::button(Rect(250, 147, 90, 50), ui::GUIContent("Hide VmB"))) showBanner = false;
        if (ui::GUI::button(Rect(250, 200, 90, 50), ui::GUIContent("Show VmB"))) showBanner = true;
    }
    if (!bannerCreated || !showBanner || premiumApp) return;
    // The depth applies to what is drawn after it, hence one call before the marker and one before
    // the banner. With the default setToFront the marker gets -1000001 and the banner -1000000.
    ui::GUI::setDepth(setToFront + kMarkerDepthOffset);
    if (MiddleBottom || MiddleTop) drawBannerMarker("vmi", MiddleBottom);
    ui::GUI::setDepth(setToFront);
    // While a new picture loads the size is 0 and layout() is skipped, which keeps the former
    // picture in its former rectangle.
    if (imageWidth > 0) layout();
    if (drawHouseBanner(rectBanner, tempImage, myGuiStyle, keepClear)) openClickThrough();
}

}  // namespace cc
