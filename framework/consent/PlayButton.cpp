/*
 * Settles the age gate's outcome once a birth year is chosen: a player below the consent age is
 * stored and sent on at once, while others are first shown the consent dialog. Both outcomes write
 * the year to Prefs, copy it to GlobalVariables and start a report to the server. The stored value
 * links these steps, since the copy and the report read it back, so it must be written first.
 */
#include "framework/consent/PlayButton.h"

#include "framework/consent/AgeModule.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/QueryForm.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "framework/core/VMNetwork.h"
#include "framework/core/VMWeb.h"
#include "framework/preads/CallJavaBridge.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"

namespace cc::VelmoraAge {

using VelmoraWeb::VMWeb;

namespace {
// Lives on the request's own object (kept across scene loads) and removes it once answered.
class AgeReportWait : public Component {
public:
    void onStart() override { startRoutine(wait()); }

private:
    Routine wait() {
        VMWeb* web = sceneObject().getComponent<VMWeb>();
        while (web && !web->status) co_await NextFrame{};
        if (web) web->destroyInstance();
    }
};

std::string storeKey() {
    // Falls back to the fixed key when there is no AgeModule, so reads and writes still agree on
    // one entry.
    AgeModule* gate = AgeModule::Instance();
    return gate ? gate->storeKey : key::kAgeVerification;
}

void setGlobalYear() {
    if (GlobalVariables* g = GlobalVariables::find()) g->ageVerifYear = Prefs::getInt(storeKey());
}

void hideParentOf(SceneObject& o) {
    if (Transform* p = o.transform().parent()) p->sceneObject().setActive(false);
}

CallJavaBridge* preAd() {
    SceneObject* o = SceneObject::find(kPreAdObjectName);
    return o ? o->getComponent<CallJavaBridge>() : nullptr;
}
}  // namespace

void PlayButton::OnClick() {
    const int year = Prefs::getInt(key::kAgeSelection);
    // Compares calendar years only. If kConsentAge were 16 and gateYear() 2024, 2009 would give 15
    // and skip the dialog, while 2008 would give 16 and open it. Year 0 leaves the full gate year
    // as the difference.
    if (AgeModule::gateYear() - year < kConsentAge) {
        Prefs::setInt(key::kConsentSet, 2);
        Prefs::setInt(storeKey(), year);
        Prefs::save();
        setGlobalYear();
        startRoutine(ageLog());
        if (GDPR) GDPR->setActive(false);
        if (CallJavaBridge* p = preAd()) p->ageVerif();
        return;
    }
    if (GDPR) GDPR->setActive(true);
    hideParentOf(sceneObject());
}

void PlayButton::OnClickAfterGDPR() {
    const int year = Prefs::getInt(key::kAgeSelection);
    // With the gate switched off no year was tapped: the stored one (1900) stays the decision
    // and the pre-ad, already waiting on the dialog, is told to go on.
    const bool noYearTapped = year == 0 && Prefs::getInt(storeKey()) > 0;
    if (!noYearTapped) Prefs::setInt(storeKey(), year);
    Prefs::save();
    Prefs::setInt(key::kConsentSet, 1);
    Prefs::save();
    setGlobalYear();
    startRoutine(ageLog());
    hideParentOf(sceneObject());
    if (noYearTapped)
        if (CallJavaBridge* p = preAd()) p->ageVerif();
}

// Contains no co_await, so waiting for the reply falls to AgeReportWait on the request's object.
// Offline, it ends without queuing a retry.
Routine PlayButton::ageLog() {
    if (!VMNetwork::VMOnline()) co_return;
    WWWForm form;
    form.addField(contract::field::kYear, std::to_string(Prefs::getInt(storeKey())));
    if (GlobalVariables* g = GlobalVariables::find())
        addQueryFields(form, g->global_app_query, QueryFilter{true, {"own_apps"}});
    VMWeb* web = VMWeb::Instance();
    web->retrieveText(ServerSettings::get().androidUrl(contract::kAgeGatePath), form, 5.0f, 15.0f, true);
    web->sceneObject().addComponent<AgeReportWait>();
    co_return;
}

}  // namespace cc::VelmoraAge
