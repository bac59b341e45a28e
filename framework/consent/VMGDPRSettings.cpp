/*
 * Runs the settings panel as a menu with two sub-panels, withdrawal and privacy, switched by the
 * activate methods. activateSettings hides the competing objects and holds banners back, keeping
 * the references and the old banner flag in members. exit restores from those members, so it
 * belongs after activateSettings. Back steps from a sub-panel to the menu and from the menu out,
 * while OnClick erases the stored answers and restarts at scene 0.
 */
#include "framework/consent/VMGDPRSettings.h"

#include "framework/ads/VelmoraAdsManager.h"
#include "framework/consent/ConsentTextSetting.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Text.h"

namespace cc::VelmoraGDPR {

namespace {
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
// An unset reference counts as not shown.
bool shown(const Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

// Deactivates the object of that name, if present, and remembers it.
Ref<SceneObject> hideNamed(const char* name) {
    // An object that is absent gives an empty reference, which show() later skips, so exit needs
    // no record of what was found.
    SceneObject* o = SceneObject::find(name);
    if (!o) return {};
    o->setActive(false);
    return Ref<SceneObject>(o);
}

VelmoraAdsManager* adsManagerOf(const Ref<SceneObject>& o) { return o ? o->getComponent<VelmoraAdsManager>() : nullptr; }
}  // namespace

void VMGDPRSettings::onCreate() { detectLanguage("VMGDPRSettings: "); }

bool VMGDPRSettings::isOpen() const { return shown(Menu) || shown(withdrawPanel) || shown(privacyPanel); }

// Besides filling the texts this opens the menu and its background, even when no text set is
// found; activateSettings relies on that to make the panel appear.
void VMGDPRSettings::setTexts() {
    if (const consent::ConsentTexts* t = texts()) {
        consent::setText(wdTitle, t->withdrawTitle);
        consent::setText(wdText, consent::withdrawText(*t, myName));
        consent::setText(wdYes, t->yes);
        consent::setText(wdNo, t->no);
        consent::setText(wdPrivacyPolicy, t->privacyLink);
    }
    // Copied after wdTitle is filled, so the menu's title follows the language too.
    if (wdTitleMenu && wdTitle) wdTitleMenu->text = wdTitle->text;
    show(Menu, true);
    show(backgroundPanel, true);
}

void VMGDPRSettings::activateSettings() {
    if (debugOn) Log::info("VMGDPRSettings: activateSettings");
    shopspot = hideNamed("Shop Spot Android");
    appspot = hideNamed("App Spot Android");
    socialNetwork = hideNamed("Social Networks");
    myQuitMenu = hideNamed(kQuitMenuObjectName);
    if (SceneObject* ads = SceneObject::find(kAdsManagerObjectName)) {
        myVelmoraAdsManager = Ref<SceneObject>(ads);
        if (VelmoraAdsManager* m = adsManagerOf(myVelmoraAdsManager)) {
            // Saved before it is overwritten, so exit gives back the earlier setting: a flag that
            // was already true stays true after closing.
            mydontShowBannerNow = m->dontShowBannerNow;
            m->dontShowBannerNow = true;
        }
    }
    setTexts();
}

void VMGDPRSettings::activatePrivacyPanel() {
    show(Menu, false);
    show(withdrawPanel, false);
    show(privacyPanel, true);
}

void VMGDPRSettings::activateWithdrawPanel() {
    show(Menu, false);
    show(privacyPanel, false);
    show(withdrawPanel, true);
}

void VMGDPRSettings::exit() {
    show(shopspot, true);
    show(appspot, true);
    show(socialNetwork, true);
    if (VelmoraAdsManager* m = adsManagerOf(myVelmoraAdsManager)) m->dontShowBannerNow = mydontShowBannerNow;
    show(myQuitMenu, true);
    show(withdrawPanel, false);
    show(privacyPanel, false);
    show(Menu, false);
    show(backgroundPanel, false);
}

void VMGDPRSettings::Leave() {
    // Closes the panel first, so the hidden objects and the banner flag are restored before the
    // policy is opened.
    exit();
    openPrivacyPolicy();
}

void VMGDPRSettings::OnClick() {
    // The old run's framework objects go with this scene; the new run makes its own.
    for (const char* name : {kAdsManagerObjectName, kVideoAdsObjectName, kGlobalObjectName})
        if (SceneObject* o = SceneObject::find(name)) Scenes::moveObjectToActiveScene(o);
    // Erased and saved before the load, so scene 0 starts without the old answers.
    for (const char* k : {key::kAgeSelection, key::kConsentSet, key::kAgeTag, key::kAgeVerification}) Prefs::deleteKey(k);
    Prefs::save();
    Scenes::load(0);
}

void VMGDPRSettings::setLanguage(int) {
    rotateLanguage();
    setTexts();
}

void VMGDPRSettings::onUpdate() {
    // A closed panel leaves the press unconsumed for other screens.
    if (!Input::backKeyDown() || !isOpen()) return;
    // One press, one step back: the screen behind the panel does not see it.
    Input::useBackKey();
    // From the withdrawal panel the first press leads to the menu and a second one reaches exit.
    if (shown(withdrawPanel) || shown(privacyPanel)) {
        show(withdrawPanel, false);
        show(privacyPanel, false);
        show(Menu, true);
    } else {
        exit();
    }
}

}  // namespace cc::VelmoraGDPR
