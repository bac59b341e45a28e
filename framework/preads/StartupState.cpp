/*
 * Builds the app-wide start state from one StartupConfig. startWithoutPreAd runs the whole path:
 * the edition rules come first because they change flags the later steps read, then the global
 * object is found or created, filled and given its query, and last the age decision is settled in
 * the preferences. knownChild reads those same preferences, so it reflects this run only after
 * applyAgeDecision.
 */
#include "framework/preads/StartupState.h"

#include "framework/core/About.h"
#include "framework/core/ConsentAge.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/preads/CommonQuery.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace cc {

void applyEditionRules(StartupConfig& config) {
    // Either condition clears both flags, whatever the configuration asked for.
    if (config.bundleId.find(".underground") != std::string::npos || config.premiumApp)
        config.familyApp = config.ageVerification = false;
}

void fillGlobal(GlobalVariables& g, const StartupConfig& config) {
    if (config.premiumApp) g.premiumApp = true;
    if (config.familyApp) g.familyApp = true;
    // Unlike the two flags above, this one is overwritten in both directions.
    g.ageVerification = config.ageVerification;
    g.global_app_name = cleanAppName(config.appName);
    g.global_app_build_id = cleanIdentifier(config.bundleId);
    g.TagForChildDirectedTreatment = config.childDirected;
}

std::string commonQueryWithVersion(const StartupConfig& config) {
    std::string query = buildCommonQuery({config.appVersion, config.appName, config.bundleId, config.versionCode});
    if (SceneObject* about = SceneObject::find(kAboutObjectName))
        if (auto* a = about->getComponent<About>()) query += "&" + a->alltogether;
    return query;
}

void applyAgeDecision(GlobalVariables* g, const StartupConfig& config) {
    if (config.childDirected) {
        // Agrees with the selection of 4 stored below: in 2024 the year becomes 2020.
        const int year = Time::currentYear() - 4;
        Prefs::setInt(key::kAgeVerification, year);
        Prefs::setInt(key::kConsentSet, 1);
        Prefs::setInt(key::kAgeSelection, 4);
        if (g) g->ageVerifYear = year;
    }
    // A birth year without the consent mark is a decision never finished, so all three keys go
    // together.
    if (config.ageVerification && Prefs::getInt(key::kAgeVerification) > 0 && Prefs::getInt(key::kConsentSet) == 0 &&
        !config.childDirected) {
        Prefs::deleteKey(key::kAgeSelection);
        Prefs::deleteKey(key::kConsentSet);
        Prefs::deleteKey(key::kAgeVerification);
    }
    // Comes after the discard, so a year thrown away there no longer counts as stored here.
    if (config.noAgeGateShow && Prefs::getInt(key::kAgeVerification) <= 0 && !config.childDirected) {
        Prefs::setInt(key::kAgeVerification, 1900);
        if (g) g->ageVerifYear = 1900;
        Prefs::deleteKey(key::kAgeSelection);
        Prefs::deleteKey(key::kConsentSet);
    }
    // A decision stored by an earlier run holds in this one too: the ads and the pre-ad must
    // not wait for a birth year that is already known.
    if (g && g->ageVerifYear == 0 && Prefs::getInt(key::kAgeVerification) > 0 && Prefs::getInt(key::kConsentSet) != 0)
        g->ageVerifYear = Prefs::getInt(key::kAgeVerification);
}

bool knownChild(const StartupConfig& config) {
    if (config.childDirected) return true;
    // Without the consent mark nothing is decided yet, and an undecided player is not reported as
    // a child.
    if (!config.ageVerification || Prefs::getInt(key::kConsentSet) == 0) return false;
    const int year = Prefs::getInt(key::kAgeVerification);
    return year > 0 && underConsentAge(year, Time::currentYear());
}

GlobalVariables& startWithoutPreAd(StartupConfig config) {
    applyEditionRules(config);
    GlobalVariables* g = GlobalVariables::find();
    if (!g) {
        SceneObject* o = SceneObject::create(kGlobalObjectName);
        g = o->addComponent<GlobalVariables>();
        dontDestroyOnLoad(o);
    }
    g->global_postpread = "pread";
    fillGlobal(*g, config);
    // The version record, as the first scene's "About" object would give it.
    SceneObject* about = SceneObject::find(kAboutObjectName);
    // commonQueryWithVersion looks the version record up by object name, so a short-lived object
    // is made when the scene has none.
    SceneObject* temporary = nullptr;
    if (!about) {
        temporary = SceneObject::create(kAboutObjectName);
        temporary->addComponent<About>();
    }
    g->global_app_query = commonQueryWithVersion(config);
    // Removed at once, so that no later search by name finds it; an "About" object of the scene
    // itself is left alone.
    if (temporary) destroyImmediate(temporary);
    applyAgeDecision(g, config);
    return *g;
}

}  // namespace cc
