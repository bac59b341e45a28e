/*
 * Takes the locale code from the Java side, and the company and policy link from substrings of the
 * bundle identifier.
 */
#include "framework/consent/ConsentDevice.h"

#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/services/AndroidBridge.h"

namespace cc::consent {

namespace {
bool bundleHas(const char* part) { return App::identifier().find(part) != std::string::npos; }
}  // namespace

std::string localeCode(const std::string& failureLine, bool debugOn) {
    std::string code;
    // An empty answer counts as a failure and ends in "eng" as well.
    if (AndroidBridge::iso3Language(code) && !code.empty()) return code;
    if (debugOn) Log::info(failureLine + "java.util.Locale did not answer");
    return "eng";
}

std::string companyName(const std::string& current) { return bundleHas("com.lumenfold") ? kLumenfoldCompany : current; }

std::string privacyLink(const std::string& vmLink, const std::string& lfLink) {
    std::string link = lfLink;
    // The later match overwrites the earlier one, so the order of these two tests matters: a
    // bundle containing both "com.velm" and "com.lumenfold" gets lfLink.
    if (bundleHas("com.velm") || bundleHas("ch.velm")) link = vmLink;
    if (bundleHas("com.lumenfold")) link = lfLink;
    return link;
}

void openPrivacyPolicy(const std::string& vmLink, const std::string& lfLink) { App::openURL(privacyLink(vmLink, lfLink)); }

}  // namespace cc::consent
