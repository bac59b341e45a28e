/*
 * Lets callers that want the same spot list share one request. Each pair of kind and variant has a
 * state that goes from not asked to asking to settled, and falls back to not asked only when the
 * asking routine ends without an answer. Waiting callers poll that state every frame; the list
 * itself reaches them through the global object.
 */
#include "framework/promo/SpotListExchange.h"

#include <array>

#include "framework/promo/SpotPictures.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Slots.h"

namespace cc::promo {

namespace {
struct ExchangeSlot {
    std::array<ListExchange, 8> state{};  // kind x variant
};
ListExchange& stateOf(SpotKind kind, SpotVariant variant) {
    // Each kind owns four neighbouring elements: kind 1 with variant 2 is 1 * 4 + 2 = 6. A fifth
    // variant would run into the next kind's elements, or past the array.
    return Slots::current().get<ExchangeSlot>().state[static_cast<size_t>(kind) * 4 + static_cast<size_t>(variant)];
}

// Puts the exchange back to "not asked" when the asking routine is stopped before it settled.
struct AskingGuard {
    SpotKind kind;
    SpotVariant variant;
    bool settled = false;
    // This has to be a destructor, because a stopped routine runs no further lines and only has
    // its locals destroyed. Without it, waiting callers would poll forever.
    ~AskingGuard() {
        if (!settled && stateOf(kind, variant) == ListExchange::Asking) stateOf(kind, variant) = ListExchange::NotAsked;
    }
};

std::string joined(const std::vector<std::string>& entries) {
    std::string out;
    for (const auto& e : entries) out += (out.empty() ? "" : ",") + e;
    return out;
}
}  // namespace

ListExchange listExchange(SpotKind kind, SpotVariant variant) { return stateOf(kind, variant); }

Routine obtainSpotList(SpotKind kind, SpotVariant variant, std::string url, WWWForm form, std::string logPrefix,
                       bool debug) {
    if (stateOf(kind, variant) == ListExchange::Asking) {
        while (stateOf(kind, variant) == ListExchange::Asking) co_await NextFrame{};
        // The asker went away unanswered: this caller asks instead.
        if (stateOf(kind, variant) == ListExchange::Settled) co_return;
    }
    if (stateOf(kind, variant) == ListExchange::Settled) co_return;
    // Nothing suspends between the checks above and this line, so of several waiting callers the
    // first to resume takes over and the others see Asking again.
    stateOf(kind, variant) = ListExchange::Asking;
    AskingGuard guard{kind, variant};
    if (debug) {
        Log::info(logPrefix + "Get Icon List - postQuery: " + form.encode());
        Log::info(logPrefix + "Get Icon List 1 - url: " + url);
    }
    SpotListAnswer answer;
    co_await fetchSpotList(url, form, &answer);
    // Leaving with the guard unsettled resets the state, so the next caller posts the request.
    if (!answer.answered) co_return;
    guard.settled = true;
    // No wait follows from here on, so a waiting routine that sees Settled also finds the list
    // already stored.
    stateOf(kind, variant) = ListExchange::Settled;
    if (answer.failure) {
        if (debug) Log::info(logPrefix + "Get Icon List - Error: " + *answer.failure);
        co_return;
    }
    if (!answer.list) {
        Log::info(logPrefix + "the server has no list to show");
        co_return;
    }
    if (answer.list->refused > 0)
        Log::warning(logPrefix + std::to_string(answer.list->refused) +
                     " list entries are no file names and were left out");
    if (debug) Log::info(logPrefix + "Get Icon List 1 - List received: " + joined(answer.list->entries));
    // Looked up only after the wait, since the global object may have gone in the meantime.
    GlobalVariables* g = GlobalVariables::find();
    if (!g) co_return;
    SpotGlobals globals = spotGlobals(*g, kind, variant);
    *globals.number = answer.list->number;
    *globals.entries = answer.list->entries;
    // Pictures are matched to entries by index, so those of an earlier list must go. The
    // pre-download also appends picture i only when the size is i, which needs an empty start.
    globals.pictures->clear();
}

}  // namespace cc::promo
