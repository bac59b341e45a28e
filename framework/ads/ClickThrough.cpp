/*
 * Sends the form and waits frame by frame until the request has a status, then fills the caller's
 * answer.
 */
#include "framework/ads/ClickThrough.h"

#include "framework/core/ServerContract.h"
#include "framework/core/OwnedWebRequest.h"

namespace cc {

Routine askClickThroughLink(std::string url, WWWForm form, float secondTimeout, ClickThroughAnswer* out) {
    OwnedWebRequest request;
    request.web->retrieveText(url, form, true, 2, secondTimeout);
    while (request.web && !request.web->status) co_await NextFrame{};
    // The request object can vanish during the wait; `answered` then stays false.
    if (!request.web) co_return;
    out->answered = true;
    out->failure = request.web->error;
    std::string answer = request.web->textResult;
    out->text = answer;
    if (!out->failure) out->link = contract::parseLink(answer, true);
}

}  // namespace cc
