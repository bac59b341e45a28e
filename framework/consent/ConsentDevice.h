#pragma once
// What the age gate and the consent dialogs ask of the device and the app build: the locale's
// three-letter language code, the company the texts name, and which brand's privacy policy a
// link opens (both follow the bundle identifier).
#include <string>

namespace cc::consent {

inline constexpr const char* kVelmoraCompany = "Velmora GmbH";
inline constexpr const char* kLumenfoldCompany = "Lumenfold Games AG";
inline constexpr const char* kVelmoraPrivacyLink = "https://www.velmora.com/privacy/";
inline constexpr const char* kLumenfoldPrivacyLink = "https://www.lumenfold.com/privacy/";

// The default locale's code from the Java side. Where the call fails, "eng" stays and, with
// `debugOn`, `failureLine` is logged with the reason.
std::string localeCode(const std::string& failureLine, bool debugOn);
// "Lumenfold Games AG" for the second brand's apps, else `current`.
std::string companyName(const std::string& current);
// The second brand's link, unless the bundle names the maker ("com.velm", "ch.velm"); the
// second brand's name in the bundle wins over both.
std::string privacyLink(const std::string& vmLink, const std::string& lfLink);
void openPrivacyPolicy(const std::string& vmLink, const std::string& lfLink);

}  // namespace cc::consent
