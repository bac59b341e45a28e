// The exchanges with the ad server: the network order before each request and at start-up,
// and the log of every ad seen.
#include "framework/ads/AdPlayer.h"
#include "framework/core/QueryForm.h"
#include "framework/core/ServerContract.h"
#include "framework/core/VMNetwork.h"
#include "framework/core/VMWeb.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/services/Analytics.h"

namespace cc {

using VelmoraWeb::VMWeb;

namespace {
// Asks the ad server for the network order by posting a form and polling for the answer once per
// frame, then stores the result in adOrder. The exchange before a request also sets
// timeToWaitTillNewList, the time up to which normal requests are declined, and goes on to
// internalShowAd whether or not a list arrived. adPlayedLog reports a seen ad and moves that same
// time, so its answer decides how soon the next normal request gets through.
const Logger kLog("VAD ");
float now() { return Time::realtimeSinceStartup(); }
constexpr float kTimeout1 = 5;
constexpr float kTimeout2 = 15;
constexpr float kWaitAfterAd = 7;

struct TextAnswer {
    bool ok = false;
    std::string text;
};
}  // namespace

// The list keeps its full number of slots; those after the first stay empty strings.
std::vector<std::string> AdPlayer::houseOnlyOrder() {
    std::vector<std::string> order(contract::kAdOrderSlots);
    order[0] = "velmorainterstitial";
    return order;
}

WWWForm AdPlayer::requestForm(bool startup) const {
    WWWForm form;
    addQueryFields(form, postQuery);
    if (playNow) form.addField(contract::field::kInstant, "y");
    bool incentiveField = AdmobIncentiveActive || AdmobIncentiveActiveIOS;
    // Sent for start-up too, but there it follows the priority-list field instead of preceding the
    // year.
    if (!startup && incentiveField) form.addField(contract::field::kIncentive, "true");
    // age holds a birth year; 0 means unknown and leaves the field out.
    if (age > 0) form.addField(contract::field::kYear, age);
    if (startup) {
        form.addField(contract::field::kGetPrioList, "y");
        if (incentiveField) form.addField(contract::field::kIncentive, "true");
    }
    return form;
}

namespace {
// One text exchange through VMWeb, waited for frame by frame; the request object is gone after.
Routine postText(std::string url, WWWForm form, TextAnswer& out) {
    Ref<VMWeb> web = VMWeb::Instance();
    web->retrieveText(url, std::move(form), kTimeout1, kTimeout2, true);
    while (web && !web->status) co_await NextFrame{};
    // The request object can vanish during the wait. out then keeps ok == false, which callers
    // treat like a failed exchange.
    if (!web) co_return;
    out.ok = !web->error.has_value();
    out.text = web->textResult;
    // The text has to be copied out before this call, since the request object is given up here.
    web->destroyInstance();
}
}  // namespace

Routine AdPlayer::GetMyAdsPriorityList() {
    // 1. Normal requests wait out the server's time; instant and rewarded ones do not.
    if (timeToWaitTillNewList > 0 && timeToWaitTillNewList >= now() && !playNow) {
        declineRequest();
        co_return;
    }
    if (getPrioList) {
        // Replaced before the exchange, so a failed or ignored answer leaves only the house ad to
        // walk, not an earlier list.
        if (ageVerification) adOrder = houseOnlyOrder();
        hideBannersAndQuitMenu();
        TextAnswer answer;
        co_await postText(priorityUrl(), requestForm(false), answer);
        if (answer.ok && !testMode) {
            contract::NetworkList list = contract::parseNetworkList(answer.text);
            adOrder.assign(list.slots.begin(), list.slots.end());
            // With an answer of 30 s at time 100, normal requests are declined up to and including
            // 130. A wait of 0 opens the gate at once.
            timeToWaitTillNewList = list.waitSeconds > 0 ? now() + static_cast<float>(list.waitSeconds) : 0.0f;
            if (list.droppedEntries > 0)
                kLog.warning("network list has " + std::to_string(list.droppedEntries) +
                             " entries beyond its 30 slots; they are ignored");
            log("network list received, wait " + std::to_string(list.waitSeconds) + " s");
        } else {
            log(answer.ok ? "network list ignored (test mode)" : "network list not received; keeping the last one");
        }
    }
    internalShowAd();
}

Routine AdPlayer::startupExchange() {
    TextAnswer answer;
    co_await postText(priorityUrl(), requestForm(true), answer);
    if (!answer.ok || testMode) {
        log("start-up network list not received");
        co_return;
    }
    contract::NetworkList list = contract::parseStartupNetworkList(answer.text);
    adOrder.assign(list.slots.begin(), list.slots.end());
    // The answer can only switch the exchange off; later requests then go straight to
    // internalShowAd with this list.
    if (list.dontGetPrioList) getPrioList = false;
    if (list.droppedEntries > 0)
        kLog.warning("start-up network list has " + std::to_string(list.droppedEntries) +
                     " entries beyond its 30 slots; they are ignored");
    log("start-up network list received");
}

Routine AdPlayer::adPlayedLog(std::string adnetwork, std::string ad_id) {
    if (!VMNetwork::VMOnline()) co_return;
    // Set before the exchange so that requests arriving while the log is under way are held off
    // too. An ad logged at 50 blocks until 57; an answer of 20 arriving at 51 moves that to 71,
    // and an answer that parses to 0 clears it.
    timeToWaitTillNewList = now() + kWaitAfterAd;
    WWWForm form;
    form.addField(contract::field::kAdNetwork, adnetwork);
    form.addField(contract::field::kAdId, ad_id);
    addQueryFields(form, postQuery, QueryFilter{.skipEmptyName = true, .skipNames = {"own_apps"}});
    TextAnswer answer;
    co_await postText(playedLogUrl(), std::move(form), answer);
    if (answer.ok && !answer.text.empty()) {
        int seconds = contract::parseWholeSeconds(answer.text);
        timeToWaitTillNewList = seconds > 0 ? now() + static_cast<float>(seconds) : 0.0f;
    }
    // Reached even when the server did not answer, but not when the device was offline.
    Analytics::logEvent("interstitial", contract::field::kAdNetwork, adnetwork);
}

}  // namespace cc
