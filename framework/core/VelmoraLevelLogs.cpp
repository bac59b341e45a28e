/*
 * Sends level events as form posts. Both public log calls start a routine that brings its
 * arguments to text and ends in post(), which derives the host label from the app name, fills the
 * form and waits for the request. The app name and query come from the global object, or from
 * constants without one. The first component created registers itself in the current slots, where
 * instance() finds it.
 */
#include "framework/core/VelmoraLevelLogs.h"

#include "framework/core/GlobalVariables.h"
#include "framework/core/QueryForm.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneObject.h"
#include "platform/net/WebRequest.h"

namespace cc {

namespace {
struct LevelLogsSlot {
    Ref<VelmoraLevelLogs> instance;
};

// The app name becomes a host label: keep only what a label may hold.
std::string hostLabel(const std::string& name) {
    // Capitals are dropped, not lowered, along with spaces, dots and hyphens: "My App-2" gives
    // "ypp2".
    std::string out;
    for (char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    // 63 characters is the longest label DNS allows.
    return out.substr(0, 63);
}
}  // namespace

VelmoraLevelLogs* VelmoraLevelLogs::instance() { return Slots::current().get<LevelLogsSlot>().instance.get(); }

void VelmoraLevelLogs::onCreate() {
    auto& slot = Slots::current().get<LevelLogsSlot>();
    if (!slot.instance) slot.instance = Ref<VelmoraLevelLogs>(this);
}

void VelmoraLevelLogs::onEnable() {
    // Enabling can happen many times; the object needs to be marked only once.
    if (keptAlive_) return;
    keptAlive_ = true;
    dontDestroyOnLoad(&sceneObject());
}

void VelmoraLevelLogs::onDestroy() {
    auto& slot = Slots::current().get<LevelLogsSlot>();
    // Only the registered component empties the slot, so destroying a later one leaves the first
    // in place. Once empty, the slot is filled by the next component created.
    if (slot.instance.get() == this) slot.instance = {};
}

void VelmoraLevelLogs::makeLog(int currentLevel, int currentGroup, const std::string& sucess) {
    startRoutine(log(currentLevel, currentGroup, sucess));
}

void VelmoraLevelLogs::makestringLog(const std::string& level, const std::string& levelgroup, const std::string& sucess) {
    startRoutine(stringlog(level, levelgroup, sucess));
}

// The text is taken by value because the routine can outlive the call that started it; a reference
// could dangle.
Routine VelmoraLevelLogs::log(int currentLevel, int currentGroup, std::string sucess) {
    co_await post(std::to_string(currentLevel), std::to_string(currentGroup), std::move(sucess));
}

Routine VelmoraLevelLogs::stringlog(std::string level, std::string levelgroup, std::string sucess) {
    co_await post(std::move(level), std::move(levelgroup), std::move(sucess));
}

WWWForm VelmoraLevelLogs::buildForm(const std::string& level, const std::string& group, const std::string& code,
                                    const std::string& query) {
    WWWForm form;
    form.addField(contract::field::kLevel, level);
    form.addField(contract::field::kLevelGroup, group);
    form.addField(contract::field::kLevelEvent, code);
    addQueryFields(form, query, QueryFilter{.skipEmptyName = false});
    return form;
}

// An event raised without a network is dropped, not queued.
Routine VelmoraLevelLogs::post(std::string level, std::string group, std::string code) {
    // The platform is asked directly: the cached online status does not apply here.
    if (App::internetReachability() == NetworkReachability::NotReachable) co_return;
    std::string appName = kDefaultAppName;
    std::string query = kTestQuery;
    if (GlobalVariables* g = GlobalVariables::find()) {
        appName = g->global_app_name;
        query = g->global_app_query;
    }
    std::string label = hostLabel(appName);
    // A name such as "ABC" leaves nothing after filtering, and the host would lack its first
    // label.
    if (label.empty()) label = kDefaultAppName;
    ServerSettings::LevelLogTarget target = ServerSettings::get().levelLogTarget(label);
    WebRequest::Options options{.timeoutSeconds = postTimeout, .hostHeader = target.hostHeader};
    std::shared_ptr<WebRequest> req = WebRequest::post(target.url, buildForm(level, group, code, query), options);
    // The routine's frame holds the request until it ends or times out; neither answer nor error
    // is read.
    co_await req;
}

}  // namespace cc
