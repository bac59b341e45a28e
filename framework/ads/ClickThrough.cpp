#include "framework/ads/ClickThrough.h"

#include "framework/core/ServerContract.h"
#include "framework/core/VMWeb.h"

namespace cc {

Routine askClickThroughLink(std::string url, WWWForm form, float secondTimeout, ClickThroughAnswer* out) {
    Ref<VelmoraWeb::VMWeb> web = VelmoraWeb::VMWeb::Instance();
    web->retrieveText(url, form, true, 2, secondTimeout);
    while (web && !web->status) co_await NextFrame{};
    if (!web) co_return;
    out->answered = true;
    out->failure = web->error;
    std::string answer = web->textResult;
    out->text = answer;
    web->destroyInstance();
    if (!out->failure) out->link = contract::parseLink(answer, true);
}

}  // namespace cc
