/*
 * Builds the more-apps address and form, posts them and opens the link that comes back.
 * moreAppsRedirect waits frame by frame for the shared web helper's request, then opens the link
 * or logs why it did not, and finally gives the request up.
 */
#include "framework/promo/MoreApps.h"

#include "framework/core/GlobalVariables.h"
#include "framework/core/QueryForm.h"
#include "framework/core/ServerContract.h"
#include "framework/core/VMWeb.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/engine/App.h"

namespace cc {

namespace {
const Logger kLog("More apps: ");
constexpr float kFirstTimeout = 5.0f;
constexpr float kSecondTimeout = 15.0f;
constexpr const char* kValueYes = "y";
constexpr const char* kValueAndroid = "android";
}  // namespace

WWWForm appQueryForm() {
    WWWForm form;
    if (GlobalVariables* g = GlobalVariables::find()) addQueryFields(form, g->global_app_query);
    return form;
}

WWWForm moreAppsForm() {
    WWWForm form = appQueryForm();
    form.addField(contract::field::kPl, kValueYes);
    form.addField(contract::field::kOs, kValueAndroid);
    // The field's name serves as its value too.
    form.addField(contract::field::kAppQuitMenu, contract::field::kAppQuitMenu);
    return form;
}

// The query is appended as it stands, without escaping, so callers must pass text that already
// fits in an address.
std::string moreAppsUrl(std::string_view serverBase, std::string_view query) {
    return std::string(serverBase) + contract::kMoreAppsPath + "?" + std::string(query);
}

Routine moreAppsRedirect(std::string url) {
    VelmoraWeb::VMWeb* web = VelmoraWeb::VMWeb::Instance();
    // The request object can disappear during the wait; the Ref then turns false, which ends the
    // loop and the routine without touching it.
    Ref<VelmoraWeb::VMWeb> request(web);
    web->retrieveText(url, moreAppsForm(), kFirstTimeout, kSecondTimeout);
    while (request && !request->status) co_await NextFrame{};
    if (!request) co_return;
    if (request->error) {
        kLog.info("no link, nothing opened: " + *request->error);
    } else if (std::optional<std::string> link = contract::parseLink(request->textResult, true)) {
        App::openURL(*link);
    } else {
        kLog.info("the answer is no store or web link; nothing opened");
    }
    // Reached after an error, a link and an unusable answer alike, so the request does not stay
    // behind.
    request->destroyInstance();
}

}  // namespace cc
