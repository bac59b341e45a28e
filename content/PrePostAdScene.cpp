/*
 * Holds the configuration of this run and builds the objects of the app's first scene from it. The
 * settings live in one shared slot that is filled before the scene is built. appStartupConfig
 * turns their edition into plain flags, and buildPreAd copies those flags onto the pre-ad
 * component. Objects whose components must find their fields filled are created inactive, set up
 * and then switched on.
 */
#include "content/PrePostAdScene.h"

#include "content/AgeGateScreen.h"
#include "content/StartupLoad.h"
#include "framework/core/About.h"
#include "framework/core/CheckOptimization.h"
#include "framework/core/DebugStreamer.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/OptimizeScreen.h"
#include "framework/core/Velmora_Orientation.h"
#include "framework/core/loadingActivityIndicator.h"
#include "framework/core/undergroundSettings.h"
#include "framework/preads/CallJavaBridge.h"
#include "game/level/RaceProgress.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"
#include "platform/engine/Assets.h"

namespace cc::content {

namespace {
constexpr const char* kAppTitle = "Coconut Cup";
constexpr int kAppVersionCode = 1;
constexpr int kMainMenuIndex = 1;
constexpr int kLoadTriangles = 800;
// What the underground variant seeds once: a purse to try every car and paint with.
constexpr int kUndergroundCoins = 5000;
const Color kSky(0.45f, 0.78f, 0.95f, 1.0f);

// Setter and getter both go through the current Slots, so they share this one instance and no
// caller has to pass the settings along.
struct StartupSlot {
    AppStartupSettings settings;
};

// `gate` has to be built already, because its consent dialog is handed to the pre-ad here.
void buildPreAd(const AgeGateScreen& gate) {
    // Settings first: the component starts its work when the object becomes active.
    SceneObject* o = SceneObject::create(kPreAdObjectName);
    o->setActive(false);
    auto* pread = o->addComponent<CallJavaBridge>();
    const StartupConfig c = appStartupConfig();
    pread->myAppName = c.appName;
    // The same version string fills both version fields; the numeric code travels separately in
    // myBundleVersionCode.
    pread->myAppVersion = c.appVersion;
    pread->myBundleIdentifierAndroid = c.bundleId;
    pread->myBundleVersion = c.appVersion;
    pread->myBundleVersionCode = c.versionCode;
    pread->premiumApp = c.premiumApp;
    pread->familyApp = c.familyApp;
    pread->ageVerification = c.ageVerification;
    pread->TagForChildDirectedTreatment = c.childDirected;
    pread->nextLevel = kMainMenuIndex;
    pread->GDPRCanvas = Ref<SceneObject>(gate.consentDialog);
    pread->loadingImage = Assets::load<Texture2D>("ui/spinner");
    pread->exitButton = Assets::load<Texture2D>("ui/close");
    // The hook runs after the fields above are filled, so it can override them, and before
    // activation, so the component starts with its changes. An unset hook is skipped because
    // calling an empty std::function throws.
    if (appStartupSettings().preAdSettings) appStartupSettings().preAdSettings(*pread);
    o->setActive(true);
}

void buildOptimizer() {
    SceneObject* o = SceneObject::create(kOptimizerObjectName);
    auto* optimizer = o->addComponent<OptimizeScreen>();
    optimizer->loadImage = Assets::load<Texture2D>("ui/spinner");
    SceneObject::create("Check Optimization")->addComponent<CheckOptimization>();
    createStartupLoad(kLoadTriangles);
}
}  // namespace

// The match is exact and case-sensitive: "premium" gives Edition::Premium, while "Premium" or an
// empty name gives nullopt and leaves the fallback to the caller.
std::optional<Edition> parseEdition(const std::string& name) {
    if (name == "normal") return Edition::Normal;
    if (name == "premium") return Edition::Premium;
    if (name == "family") return Edition::Family;
    if (name == "child") return Edition::Child;
    if (name == "underground") return Edition::Underground;
    if (name == "agecheck") return Edition::AgeCheck;
    return std::nullopt;
}

// Replaces the whole struct, the hook included; nothing is merged with the earlier settings.
void setAppStartupSettings(const AppStartupSettings& settings) { Slots::current().get<StartupSlot>().settings = settings; }
const AppStartupSettings& appStartupSettings() { return Slots::current().get<StartupSlot>().settings; }

// Worked out afresh on each call, so it follows the settings stored at that moment. Normal and
// Underground leave the four edition flags false; Child is the one edition that sets two of them.
StartupConfig appStartupConfig() {
    const Edition e = appStartupSettings().edition;
    StartupConfig c;
    c.appName = kAppTitle;
    c.appVersion = App::version();
    c.bundleId = App::identifier();
    c.versionCode = kAppVersionCode;
    c.premiumApp = e == Edition::Premium;
    c.familyApp = e == Edition::Family;
    // Child-directed treatment keeps the age tagging of the ads, with the child's own year.
    c.ageVerification = e == Edition::AgeCheck || e == Edition::Child;
    c.childDirected = e == Edition::Child;
    return c;
}

// A year of zero or less means none was given: nothing is written, and a decision stored earlier
// stays.
void storeBirthYearDecision(int year) {
    if (year <= 0) return;
    Prefs::setInt(key::kAgeVerification, year);
    Prefs::setInt(key::kAgeSelection, year);
    // Whole years are compared, without month or day. In 2026 a birth year of 2010 gives 16 and
    // stores 1, while 2011 gives 15 and stores 2.
    Prefs::setInt(key::kConsentSet, Time::currentYear() - year >= 16 ? 1 : 2);
}

void buildPrePostAdScene() {
    SceneObject* cam = SceneObject::create("Main Camera");
    auto* camera = cam->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kSky;
    // Full ambient light: the load's fragments fly apart in their own bright colour (the scene
    // has no sun), not as dark shards over the spinner.
    RenderSettings::setAmbientLight(Color::white());
    SceneObject::create(kOrientationObjectName)->addComponent<Velmora_Orientation>();
    SceneObject::create(kAboutObjectName)->addComponent<About>();
    SceneObject* seeds = SceneObject::create("undergroundSettings");
    seeds->setActive(false);  // the seeding runs when the object becomes active: list first
    seeds->addComponent<undergroundSettings>()->storedValueSettings = {
        {game::prefkey::kTotalCoins, valuetype::Integer, kUndergroundCoins, "", 0.0f, true}};
    seeds->setActive(true);
    SceneObject* indicator = SceneObject::create(kLoadingIndicatorObjectName);
    indicator->addComponent<loadingActivityIndicator>()->loadImage = Assets::load<Texture2D>("ui/spinner");
    buildOptimizer();
    SceneObject::create("Velmora Debug Lines")->addComponent<DebugStreamer>();
    // The gate first: the pre-ad finds it when it is created.
    buildPreAd(buildAgeGateScreen());
}

}  // namespace cc::content
