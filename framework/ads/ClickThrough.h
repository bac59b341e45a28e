#pragma once
// The click-through of a house ad: posts the common query with the ad's fields to the server's
// redirect page and reads the answer as a link to open. The answer is only ever opened (through
// the link parser: market:, http:, https:), never posted to, so the common query never reaches
// a host the server names. Shared by the house banner and the house interstitial, which build
// their own fields and write their own log lines.
#include <optional>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/net/WWWForm.h"

namespace cc {

struct ClickThroughAnswer {
    bool answered = false;                // false: the request object went away unanswered
    std::optional<std::string> failure;   // the request's error text
    std::optional<std::string> link;      // the answer, when it parses as a link
    std::string text;                     // the answer as it came
};

// Awaited by the caller's routine; `out` lives in the caller's frame.
Routine askClickThroughLink(std::string url, WWWForm form, float secondTimeout, ClickThroughAnswer* out);

}  // namespace cc
