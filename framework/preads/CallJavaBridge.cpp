/*
 * Runs the first scene as one long coroutine beside immediate-mode drawing; the two meet in
 * preAdImage, phase_ and stopGUI. The coroutine fills preAdImage, onGui shows a spinner until it
 * is there and then turns taps into closeAction or getRedirect, and the Back key takes the same
 * closing path. onCreate has to run before onEnable, because the request is built from the query
 * and the mode it prepares. Each exit asks prePostAd again whether to quit or to load the next
 * scene, since onAppPause can change it in between.
 */
#include "framework/preads/CallJavaBridge.h"

// Inner design. The component keeps the settings of the scene and one Phase. Creation fills the
// global object and the common query; the first enable applies the stored age decision and
// starts GetAndroidPreAd, the one routine that requests, prepares and finally either shows a
// picture (Showing) or goes on by itself. Leaving happens in one place (myloadLevel, guarded so
// it runs once) or ends the app (QuitWait). Pictures pass through MediaCache, which keeps only
// what decodes and names files safely.

#include <algorithm>

#include "framework/core/About.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/MediaCache.h"
#include "framework/core/QueryForm.h"
#include "framework/core/SafeFileName.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/Spinner.h"
#include "framework/core/VMWeb.h"
#include "framework/core/loadingActivityIndicator.h"
#include "framework/preads/CommonQuery.h"
#include "framework/preads/StartupState.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/App.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Analytics.h"
#include "platform/ui/GUI.h"

namespace cc {

using VelmoraWeb::VMWeb;

namespace {
const Logger kLog("Pread --- ");
constexpr const char* kMediaCategory = "prepostad";
constexpr const char* kBuiltInFolder = "_VelmoraBasic/pp/";
constexpr size_t kMaxCachedNames = 1001;
constexpr int kFramesBeforeShowing = 10;

bool contains(const std::string& s, const char* needle) { return s.find(needle) != std::string::npos; }
bool endsWith(const std::string& s, const std::string& suffix) {
    // The size check comes first because the unsigned subtraction would wrap for a name shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// "com.foo.jpg" becomes "com.foo", the form in which a picture is named to the click address; a
// name with another ending comes back unchanged.
std::string withoutJpg(std::string name) {
    if (endsWith(name, ".jpg")) name.resize(name.size() - 4);
    return name;
}
// A promotion picture in the cache: "com." inside, ending in ".jpg" (a half-written temporary
// file never qualifies).
bool promotionPicture(const std::string& name) { return contains(name, "com.") && endsWith(name, ".jpg"); }

cc::GlobalVariables* global() { return cc::GlobalVariables::find(); }
}  // namespace

void CallJavaBridge::log(const std::string& line) const {
    if (debugOn) kLog.info(line);
}

void CallJavaBridge::analytics(const std::string& parameter, const std::string& value) const {
    Analytics::logEvent("prepostAd", parameter, value);
}

// Fills only what is empty, so values set in the scene win. Missing app details are warned about;
// missing addresses are not, because empty is the regular way to ask for the default.
void CallJavaBridge::fillMissingSettings() {
    auto fill = [](std::string& field, const char* value, const char* name) {
        if (!field.empty()) return;
        field = value;
        kLog.warning(std::string(name) + " is not set; using \"" + value + "\"");
    };
    fill(myBundleIdentifierAndroid, "com.velm.preadplugintest", "myBundleIdentifierAndroid");
    fill(myAppVersion, "1.0", "myAppVersion");
    fill(myBundleVersion, "1.0", "myBundleVersion");
    fill(myAppName, "Test", "myAppName");
    const ServerSettings& server = ServerSettings::get();
    if (myPreADUrl.empty()) myPreADUrl = server.androidUrl(contract::kPreadPath);
    if (myRedirectURL.empty()) myRedirectURL = server.androidUrl(contract::kPreadRedirectPath);
    if (myPostADUrl.empty()) myPostADUrl = server.androidUrl(contract::kPostadPath);
    // By default a click on the post-ad goes to the same path as one on the pre-ad; only the
    // picture request differs.
    if (myPostRedirectURL.empty()) myPostRedirectURL = server.androidUrl(contract::kPreadRedirectPath);
}

StartupConfig CallJavaBridge::config() const {
    // The values are matched to the fields of StartupConfig by position. Several neighbours are
    // bools, so a swapped pair would still compile and silently exchange two settings.
    return {myAppName,   myAppVersion, myBundleIdentifierAndroid,    myBundleVersionCode, premiumApp,
            familyApp,   ageVerification, TagForChildDirectedTreatment, noAgeGateShow};
}

// The rules work on a copy of the settings, and only familyApp and ageVerification are taken back
// from it. This has to happen before fillGlobal, which is handed a new copy with the corrected
// values.
void CallJavaBridge::applyEditions() {
    StartupConfig c = config();
    applyEditionRules(c);
    familyApp = c.familyApp;
    ageVerification = c.ageVerification;
    // The gate may be switched off in the scene, so inactive objects are searched too.
    if (SceneObject* gate = SceneObject::findIncludingInactive(kAgeGateObjectName)) {
        gate->setActive(ageVerification);
        if (ageVerification) ageVerificationCanvas = Ref<SceneObject>(gate);
    }
}

// The presence of the global object decides the mode. The first entry finds none, creates it and
// becomes "pread"; a later entry finds the survivor and becomes "postad".
void CallJavaBridge::createOrFindGlobal() {
    if (global()) {
        prePostAd = "postad";
    } else {
        SceneObject* g = GlobalVariables ? instantiate(*GlobalVariables) : SceneObject::create(kGlobalObjectName);
        g->setName(kGlobalObjectName);
        if (!g->getComponent<cc::GlobalVariables>()) g->addComponent<cc::GlobalVariables>();
        // Keeps the object through scene changes; without this the next entry would count as a
        // cold start again.
        dontDestroyOnLoad(g);
        prePostAd = "pread";
    }
    global()->global_postpread = prePostAd;
}

void CallJavaBridge::onCreate() {
    for (auto* other : SceneObject::findObjectsOfType<CallJavaBridge>(true))
        if (other != this && other->isAlive() && !other->duplicate_) {
            // An instance that is already alive and no duplicate itself wins over this one. The
            // flag makes onEnable, onUpdate and onGui return early for as long as this object
            // still exists.
            duplicate_ = true;
            destroy(&sceneObject());
            return;
        }
    if (!useOptimizer)
        for (const char* name : {kOptimizerObjectName, kBackgroundOptimizerObjectName})
            if (SceneObject* o = SceneObject::find(name)) o->setActive(false);
    form = WWWForm();
    fillMissingSettings();
    Prefs::setInt(key::kRatingNoMoreSession, 0);
    applyEditions();
    createOrFindGlobal();
    // The post-ad addresses are copied over the pre-ad fields, so the request and the click read
    // the same two fields in both modes. It needs the defaults from fillMissingSettings and the
    // mode from createOrFindGlobal, hence its place after both.
    if (isPostAd()) {
        myPreADUrl = myPostADUrl;
        myRedirectURL = myPostRedirectURL;
    }
    fillGlobal(*global(), config());
    myQuery = buildCommonQuery({myAppVersion, myAppName, myBundleIdentifierAndroid, myBundleVersionCode});
    if (SceneObject* about = SceneObject::find(kAboutObjectName))
        if (auto* a = about->getComponent<About>()) {
            versionVelmora = "V" + About::floatText(a->verVelmora);
            versionPatch = About::floatText(a->patchVersion());
        }
    // This component draws its own spinner; myloadLevel switches the shared indicator on again
    // when the scene is left.
    if (loadingActivityIndicator* indicator = loadingActivityIndicator::find()) indicator->setEnabled(false);
}

void CallJavaBridge::onEnable() {
    // enabledOnce_ keeps a later switching off and on of the object from starting a second request
    // routine.
    if (duplicate_ || enabledOnce_) return;
    enabledOnce_ = true;
    cc::GlobalVariables* g = global();
    applyAgeDecision(g, config());
    // A decision stored by an earlier run needs no gate: it must not show until the picture does.
    if (ageVerification && Prefs::getInt(key::kAgeVerification) > 0 && (Prefs::getInt(key::kConsentSet) != 0 || noAgeGateShow) &&
        ageVerificationCanvas)
        ageVerificationCanvas->setActive(false);
    if (auto bytes = Assets::loadBytes("VGPversion", {"", ".txt"})) {
        VGPVersion.assign(bytes->begin(), bytes->end());
        // Newlines and tabs are removed because the text is drawn behind versionPatch in a
        // one-line label.
        std::erase(VGPVersion, '\n');
        std::erase(VGPVersion, '\t');
    } else {
        VGPVersion = "<=14";
    }
    if (SceneObject* about = SceneObject::find(kAboutObjectName))
        if (auto* a = about->getComponent<About>()) myQuery += "&" + a->alltogether;
    // Published after the About text is appended, because GetAndroidPreAd takes the query from the
    // global object and uses myQuery only when there is none.
    if (g) g->global_app_query = myQuery;
    Prefs::setInt(key::kHomeButtonPressedInGame, 0);
    startRoutine(GetAndroidPreAd());
}

// A fixed orientation decides alone, whatever the window size. Under AutoRotation or Unknown the
// size decides, and a square counts as portrait: 1920x1080 gives false, 1080x1080 gives true.
bool CallJavaBridge::portraitScreen() const {
    const ScreenOrientation o = Screen::orientation();
    const bool rotating = o == ScreenOrientation::AutoRotation || o == ScreenOrientation::Unknown;
    return (Screen::height() >= Screen::width() || !rotating) && o != ScreenOrientation::LandscapeLeft &&
           o != ScreenOrientation::LandscapeRight;
}

// Picks a random promotion picture from the cache and sets the image, its name and
// redirect_cache_id together. A filled redirect_cache_id later tells getRedirect that the picture
// came from this fallback and not from the server's answer.
void CallJavaBridge::loadCachedPicture(bool byOrientation) {
    const bool landscape = requestedAdType == "l";
    std::vector<std::string> names = MediaCache::list(
        kMediaCategory,
        [&](const std::string& n) {
            if (!promotionPicture(n)) return false;
            // For a "p" request "com.a.jpg" qualifies and "com.a_landscape.jpg" does not; for "l"
            // it is the other way round.
            return !byOrientation || contains(n, "_landscape") == landscape;
        },
        kMaxCachedNames);
    preAdImage.reset();
    myPictureName.clear();
    redirect_cache_id.clear();
    // A cached file that no longer decodes is dropped; the next name is tried instead.
    while (!names.empty()) {
        const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())));
        if (auto image = MediaCache::load(kMediaCategory, names[pick])) {
            preAdImage = image;
            myPictureName = withoutJpg(names[pick]);
            redirect_cache_id = myPictureName;
            return;
        }
        // Each failed name leaves the list, so the loop ends after at most one try per name. If
        // none loads, preAdImage stays empty and the caller goes on without a picture.
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

// Without a picture there is nothing to look at: the flow goes on as after a close.
void CallJavaBridge::goOn() {
    if (isPostAd()) QuitWait();
    else myloadLevel();
}

Routine CallJavaBridge::GetAndroidPreAd() {
    // 1. Where age verification is in force, nothing is asked before a birth year exists.
    if (ageVerification && Prefs::getInt(key::kAgeVerification) == 0) {
        phase_ = Phase::WaitingForBirthYear;
        // While this is set, onGui draws nothing and the Back key is ignored, so the age gate has
        // the screen to itself.
        stopGUI = true;
        log("waiting for the birth year");
        while (!global() || global()->ageVerifYear <= 0) co_await NextFrame{};
        stopGUI = false;
        // A year entered in this session makes step 5a go on without a picture; the request is
        // still sent and awaited, and its answer is dropped.
        passedAgeGate_ = true;
    }
    // 2.-4.
    phase_ = Phase::Requesting;
    // Fixed here for the whole flow: the server gets this value, and the offline fallback filters
    // the cache by it even if the device is turned meanwhile.
    requestedAdType = portraitScreen() ? "p" : "l";
    const std::string globalQuery = global() ? global()->global_app_query : myQuery;
    form = queryToForm(globalQuery + "&" + contract::field::kAdType + "=" + requestedAdType);
    form.addField(contract::field::kPl, "y");
    VMWeb* query = VMWeb::Instance();
    // The request object can be destroyed while this routine is suspended. The Ref then tests
    // false, which ends the wait and lets the routine stop before it touches the object.
    Ref<VMWeb> queryRef(query);
    query->retrieveText(myPreADUrl, form, true, 2.0f, 3.0f);
    while (queryRef && !queryRef->status) co_await NextFrame{};
    if (!queryRef) co_return;

    // 5a.-b. Editions without a picture go on at once, and so does a player known to be a
    // child: the picture fills the screen and half of it is a link out to a store page.
    if (((premiumApp || familyApp) && !ageVerification) || passedAgeGate_ || knownChild(config())) {
        queryRef->destroyInstance();
        goOn();
        co_return;
    }
    // ageVerification is on here, since the branch above took these editions when it is off. No
    // year was entered in this session either, so one was already stored and ageVerif normally has
    // only the consent left to settle.
    if (premiumApp || familyApp) {
        queryRef->destroyInstance();
        if (isPostAd()) QuitWait();
        else ageVerif();
        co_return;
    }
    bool offlinePicture = false;
    if (queryRef->error) {
        // 5c. The server cannot be reached: a cached picture of this orientation, if any.
        kLog.info("no answer (" + *queryRef->error + "); a cached picture instead");
        loadCachedPicture(true);
        offlinePicture = true;
    } else if (auto address = contract::parseImageAddress(queryRef->textResult)) {
        // 5e.-6. The picture: from the cache, from the built-in set, else downloaded.
        const std::string name = safeFileName(address->fileName);
        // An empty name skips the cache and the built-in set, and the download below is not stored
        // under it, so a cached picture takes its place.
        if (!name.empty()) {
            if (auto cached = MediaCache::load(kMediaCategory, name)) {
                preAdImage = cached;
            } else if (auto bytes = Assets::loadBytes(kBuiltInFolder + name)) {
                preAdImage = Texture2D::decode(bytes->data(), bytes->size(), name);
            }
        }
        if (preAdImage) {
            myPictureName = withoutJpg(name);
        } else {
            phase_ = Phase::Downloading;
            VMWeb* download = VMWeb::Instance();
            Ref<VMWeb> downloadRef(download);
            download->retrieveBinary(address->url, form, 2.0f, 7.0f, true);
            while (downloadRef && !downloadRef->status) co_await NextFrame{};
            if (!downloadRef) co_return;
            CachedPicture stored;
            // The image is taken from the cache's result and not from the raw bytes. It stays
            // empty after a failed download, an empty name or bytes that do not decode, and each
            // of these leads to the fallback.
            if (!downloadRef->error && !name.empty())
                stored = MediaCache::store(kMediaCategory, name, downloadRef->bytesResult);
            if (stored.image) {
                preAdImage = stored.image;
                myPictureName = withoutJpg(name);
            } else {
                kLog.info(downloadRef->error ? "the picture could not be downloaded; a cached one instead"
                                             : "the picture does not decode; a cached one instead");
                // Here either orientation will do, unlike offline; drawImage scales the picture to
                // fit the screen.
                loadCachedPicture(false);
            }
            downloadRef->destroyInstance();
        }
    } else {
        kLog.info("the answer holds no picture address");
    }
    // 7. The next scene loads in the background while the picture shows (a cached picture
    // shown offline leaves that to the measurement).
    if (useOptimizer && !isPostAd() && !offlinePicture)
        if (OptimizeScreen* optimizer = OptimizeScreen::find()) optimizer->LoadLevel(nextLevel);
    // 8.
    if (queryRef) queryRef->destroyInstance();
    // Logged with or without a picture, but not for the editions and players that left in step 5a.
    analytics("prepostad", prePostAd);
    if (preAdImage) {
        // The routine ends here; from now on onGui and the Back key drive the flow.
        phase_ = Phase::Showing;
    } else {
        log(offlinePicture ? "no cached picture; going on" : "no picture to show; going on");
        goOn();
    }
}

void CallJavaBridge::onUpdate() {
    if (duplicate_ || stopGUI) return;
    // Back also acts while a request is running. If that led to myloadLevel, leaving_ makes a
    // later call from the routine do nothing.
    if (Input::backKeyUp()) closeAction();
}

void CallJavaBridge::onAppPause(bool paused) {
    // Back from the background, a post-ad no longer ends the app: closing it goes on instead.
    if (!paused && !duplicate_) prePostAd = "pread";
}

// A post-ad ends the app, a family edition or one without age verification loads the next scene,
// and the others must first pass ageVerif.
void CallJavaBridge::closeAction() {
    if (isPostAd()) QuitWait();
    else if (familyApp || !ageVerification) myloadLevel();
    else ageVerif();
}

// Settles what is still missing before the next scene. With a stored year and consent it leaves at
// once; with 1990 stored, consent 0 and the gate in use it opens GDPRCanvas; with no year it opens
// the age canvas.
void CallJavaBridge::ageVerif() {
    if (Prefs::getInt(key::kAgeVerification) != 0) {
        if (ageVerificationCanvas) ageVerificationCanvas->setActive(false);
        if (Prefs::getInt(key::kConsentSet) != 0 || noAgeGateShow) {
            // With the gate switched off (noAgeGateShow) the stored 1900 is the decision.
            if (cc::GlobalVariables* g = global()) g->ageVerifYear = Prefs::getInt(key::kAgeVerification);
            myloadLevel();
            return;
        }
        if (GDPRCanvas) GDPRCanvas->setActive(true);
    } else if (ageVerificationCanvas) {
        ageVerificationCanvas->setActive(true);
    }
    phase_ = Phase::HandedOver;
    preAdImage.reset();
    // Needed for the opened canvas to stay visible: while a picture shows, onGui switches both
    // canvases off in each pass.
    stopGUI = true;
}

void CallJavaBridge::myloadLevel() {
    if (leaving_) return;
    // Set before anything else, because Back, a tap and the routine can each arrive here and the
    // scene must be requested once.
    leaving_ = true;
    phase_ = Phase::Leaving;
    log("leaving for scene " + std::to_string(nextLevel));
    if (loadingActivityIndicator* indicator = loadingActivityIndicator::find()) indicator->setEnabled(true);
    OptimizeScreen* optimizer = useOptimizer ? OptimizeScreen::find() : nullptr;
    if (optimizer) {
        // Makes onGui stop before the picture while the optimizer works, leaving the background
        // and the version label.
        if (cc::GlobalVariables* g = global(); g && g->optimizeAppSlow) StopShowingPread = true;
        optimizer->LoadLevelAndOptimize(nextLevel);
        return;
    }
    // No optimizer run takes place on this path, so a slow mark is cleared before the scene loads.
    if (cc::GlobalVariables* g = global()) g->optimizeAppSlow = false;
    if (!Scenes::isLoading()) Scenes::loadAsync(nextLevel);
}

// Both strings are taken by value, so the coroutine keeps its own copies across the wait.
Routine CallJavaBridge::getRedirect(std::string url, std::string query) {
    // Both orientations of a promotion lead to one target: "com.foo_landscape" is asked for as
    // "com.foo". The name follows the question mark bare, without a key.
    query = contract::replaceAll(std::move(query), "_landscape", "");
    const std::string address = url + "?" + WWWForm::escape(query);
    // The form still holds the fields of the picture request, so they travel with the click as
    // well.
    form.addField(contract::field::kPl, "y");
    form.addField(contract::field::kRedirectCacheId, redirect_cache_id);
    // True only for a picture chosen by loadCachedPicture; it raises the two numbers passed to the
    // request from 3 and 7 to 8 and 10.
    const bool cached = !redirect_cache_id.empty();
    VMWeb* click = VMWeb::Instance();
    Ref<VMWeb> clickRef(click);
    click->retrieveText(address, form, cached ? 8.0f : 3.0f, cached ? 10.0f : 7.0f);
    while (clickRef && !clickRef->status) co_await NextFrame{};
    if (!clickRef) co_return;
    if (!clickRef->error) {
        if (auto link = contract::parseLink(clickRef->textResult, true)) {
            analytics(prePostAd + "_click", contract::replaceAll(clickRef->textResult, "market://details/?", ""));
            App::openURL(*link);
        } else {
            kLog.warning("the click answer is no store or web link; nothing opened");
        }
    }
    clickRef->destroyInstance();
    // Reached after a failed click too, so a dead connection does not hold the player here. The
    // outcome equals that of closeAction for each combination of the flags.
    if (isPostAd()) QuitWait();
    else if (familyApp) myloadLevel();
    else if (ageVerification) ageVerif();
    else myloadLevel();
}

void CallJavaBridge::QuitWait() {
    if (debugOn) Log::info("CallJavaBridge: quit now");
    phase_ = Phase::Quitting;
    dieApp = true;
    App::quit();
}

bool CallJavaBridge::IsPlayServicesAvailable() const { return true; }

// ---- drawing ----------------------------------------------------------------------------

void CallJavaBridge::drawVersionLabel() {
    // The font takes 2.5 percent of the shorter side: 1080x1920 gives min(27, 48) = 27.
    // Multiplying first matters, as 25 / 1000 alone is 0 in integers. A side under 40 pixels still
    // yields 0, which the style raises to 1.
    const int fontSize = std::min(screenWidth * 25 / 1000, screenHeight * 25 / 1000);
    ui::GUIStyle style;
    style.fontSize = std::max(1, fontSize);
    style.normal.textColor = Color(0.3f, 0.3f, 0.3f, 1.0f);
    const std::string text = versionPatch + " " + VGPVersion;
    const float f = static_cast<float>(fontSize);
    if (portraitScreen()) {
        // This swaps the members, so the spinner or picture drawn later in the same pass uses the
        // swapped sizes too; onGui reads them afresh in the next pass.
        if (screenHeight < screenWidth) std::swap(screenWidth, screenHeight);
        ui::GUI::label(Rect(0, static_cast<float>(screenHeight) - f - 1, 200, 20), ui::GUIContent(text), style);
    } else {
        if (screenWidth < screenHeight) std::swap(screenWidth, screenHeight);
        // The rotation applies to everything drawn afterwards, so the matrix is saved here and put
        // back after the label.
        const ui::Affine2D saved = ui::GUI::matrix();
        ui::GUIUtility::rotateAroundPivot(90.0f, Vector2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
        // The label starts 7 font sizes left of the bottom right corner and is turned about that
        // corner onto the right edge. At 1920x1080 the size is 27, so x is 1920 - 189 = 1731
        // before the turn.
        ui::GUI::label(Rect(static_cast<float>(screenWidth) - 7 * f, static_cast<float>(screenHeight), 200, 50),
                       ui::GUIContent(text), style);
        ui::GUI::setMatrix(saved);
    }
}

void CallJavaBridge::drawSpinner() {
    if (!loadingImage) return;
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    // The smaller of the two ratios, so the scaled image exceeds neither side of the screen.
    const float p = std::min(H / static_cast<float>(loadingImage->height()), W / static_cast<float>(loadingImage->width()));
    spinnerStep(rotAngle, savedTime);
    drawRotated(loadingImage, centredSpinnerRect(W, H, p, *loadingImage), rotAngle, W, H);
}

// Sizes are in picture pixels times the fit scale p, measured from the screen's corner and not the
// picture's. A 320x480 picture on 640x960 has p = 2, so the button lies at x 640 - 42 = 598, y 2,
// and is 40 wide. Empty without a picture.
Rect CallJavaBridge::closeButtonRect() const {
    if (!preAdImage) return {};
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float p = std::min(H / static_cast<float>(preAdImage->height()), W / static_cast<float>(preAdImage->width()));
    return Rect(W - 21 * p, p, 20 * p, 20 * p);
}

Rect CallJavaBridge::tapAreaRect() const {
    if (!preAdImage) return {};
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float p = std::min(H / static_cast<float>(preAdImage->height()), W / static_cast<float>(preAdImage->width()));
    // The upper half of the screen, less a strip at the top: the close button ends at 21 * p and
    // this area starts at 25 * p, so the two do not overlap.
    if (!portraitScreen()) return Rect(0, 25 * p, W, static_cast<float>(screenHeight / 2) - 25 * p);
    // Top edge of the centred picture. The area runs from mid-screen to 415 picture pixels below
    // that edge: for 320x480 on 640x960, p is 2 and top is 0, so it starts at 480 and is 350 high,
    // ending at 830. The height is positive only while half the picture height is below 415.
    const float top = static_cast<float>(screenHeight / 2) - p * static_cast<float>(preAdImage->height() / 2);
    return Rect(0, static_cast<float>(screenHeight / 2), W, top - static_cast<float>(screenHeight / 2) + 415 * p);
}

// Needs preAdImage, which onGui checks before the call. Draws the picture first and then lays
// invisible buttons over it.
void CallJavaBridge::drawImage() {
    const float W = static_cast<float>(screenWidth), H = static_cast<float>(screenHeight);
    const float p = std::min(H / static_cast<float>(preAdImage->height()), W / static_cast<float>(preAdImage->width()));
    calculatePosition = static_cast<float>(screenHeight / 2) - p * static_cast<float>(preAdImage->height() / 2);
    myProportion = p;
    ui::GUI::drawTexture(Rect(0, 0, W, H), preAdImage, ui::ScaleMode::ScaleToFit, false);
    const ui::GUIStyle& invisible = ui::GUIStyle::none();
    const Rect close = closeButtonRect();
    // Taps are collected and handled after the last button, because closeAction can release
    // preAdImage through ageVerif. If both flags are set, closing wins.
    bool closeTapped = false, pictureTapped = false;
    if (exitButton) ui::GUI::drawTexture(close, exitButton);
    if (ui::GUI::button(close, ui::GUIContent(), invisible)) closeTapped = true;
    if (portraitScreen()) {
        // A larger target around the drawn button: at p = 2 it is 60 pixels wide instead of 40.
        if (ui::GUI::button(Rect(W - 31 * p, p, 30 * p, 30 * p), ui::GUIContent(), invisible)) closeTapped = true;
        if (ui::GUI::button(tapAreaRect(), ui::GUIContent(), invisible)) pictureTapped = true;
        // Everything below the tap area closes, starting one picture pixel under it: 832 after 830
        // in the 640x960 case. The height H simply reaches past the bottom edge.
        if (ui::GUI::button(Rect(0, calculatePosition + 416 * p, W, H), ui::GUIContent(), invisible)) closeTapped = true;
    } else {
        if (ui::GUI::button(tapAreaRect(), ui::GUIContent(), invisible)) pictureTapped = true;
        if (ui::GUI::button(Rect(0, static_cast<float>(screenHeight / 2), W, static_cast<float>(screenHeight / 2)),
                            ui::GUIContent(), invisible))
            closeTapped = true;
    }
    if (closeTapped) closeAction();
    else if (pictureTapped && phase_ == Phase::Showing) {
        // Changed before the routine starts, so a second tap on the picture fails the Showing
        // check and sends no second click. The close areas keep working meanwhile.
        phase_ = Phase::Leaving;
        startRoutine(getRedirect(myRedirectURL, myPictureName));
    }
}

void CallJavaBridge::onGui() {
    if (duplicate_ || stopGUI) return;
    screenWidth = Screen::width();
    screenHeight = Screen::height();
    ui::GUI::setDepth(0);
    // Counts only passes with a picture, so the spinner stays for the first 10 of them and the
    // 11th draws the picture. Once it has been drawn, preadAlreadyShown lifts this delay for good.
    if (preAdImage) ++waitFrames;
    if (backgroundTexture)
        ui::GUI::drawTexture(Rect(0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)),
                             backgroundTexture);
    drawVersionLabel();
    if (!preAdImage || (waitFrames <= kFramesBeforeShowing && !preadAlreadyShown)) {
        drawSpinner();
        return;
    }
    preadAlreadyShown = true;
    savedTime = 0;
    if (StopShowingPread) return;
    if (GDPRCanvas) GDPRCanvas->setActive(false);
    if (ageVerificationCanvas) ageVerificationCanvas->setActive(false);
    drawImage();
}

}  // namespace cc
