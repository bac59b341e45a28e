#pragma once
// Everything the app relies on from the maker's servers, in one place: the paths, the field
// names the app adds beside the common query, and one parser per answer form. Callers use these
// parsers instead of taking answers apart by hand. Every parser accepts any bytes.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc::contract {

// Paths on the Android ad server.
inline constexpr const char* kPreadPath = "/android/ad/pread/pread.pl";
inline constexpr const char* kPostadPath = "/android/ad/postad/postad.pl";
inline constexpr const char* kPreadRedirectPath = "/android/ad/pread/redirect.pl";
inline constexpr const char* kAgeGatePath = "/android/ad/pread/age_gate.pl";
inline constexpr const char* kVideoAdPriorityPath = "/android/ad/videoad/videoad_ember_android.pl";
inline constexpr const char* kAdPlayedLogPath = "/android/ad/videoad/adnw_ember.pl";
inline constexpr const char* kInterstitialPath = "/android/ad/interstitial/interstitial_ember.pl";
inline constexpr const char* kInterstitialRedirectPath = "/android/ad/interstitial/interstitial_redirect_ember.pl";
inline constexpr const char* kHouseAdsPath = "/android/ad/houseads/houseads.pl";
inline constexpr const char* kAppSpotRedirectPath = "/android/ad/appspot/redirect.pl";
inline constexpr const char* kAppSpotListPath = "/android/ad/appspot/appspot_list.pl";
inline constexpr const char* kAppSpotIconFolder = "/android/ad/appspot/";
inline constexpr const char* kShopSpotRedirectPath = "/android/ad/shopspot/redirect.pl";
inline constexpr const char* kShopSpotListPath = "/android/ad/shopspot/shopspot_list.pl";
inline constexpr const char* kShopSpotIconFolder = "/android/ad/shopspot/";
inline constexpr const char* kRatingPath = "/android/ad/feedback/rating.pl?";
inline constexpr const char* kMoreAppsPath = "/android/ad/quit/more_apps.pl";
inline constexpr const char* kLevelLogPath = "/android/ad/pread/a.pl";  // plain HTTP, level-log host

// Own fields (beside the common query).
namespace field {
inline constexpr const char* kAdType = "r_adtype";  // "p" or "l"
inline constexpr const char* kPl = "pl";            // always "y"
inline constexpr const char* kRedirectCacheId = "redirect_cache_id";
inline constexpr const char* kYear = "y";
inline constexpr const char* kInstant = "s";
inline constexpr const char* kIncentive = "incentive";
inline constexpr const char* kGetPrioList = "getPrioList";
inline constexpr const char* kAdNetwork = "ad_network";
inline constexpr const char* kAdId = "ad_id";
inline constexpr const char* kSpotType = "spottype";
inline constexpr const char* kVersion = "version";
inline constexpr const char* kRedirectId = "redirect_id";
inline constexpr const char* kVelmoraAdId = "velmoraadid";
inline constexpr const char* kFeedback = "feedback";
inline constexpr const char* kStars = "stars";
inline constexpr const char* kOs = "os";
inline constexpr const char* kAppQuitMenu = "appquitmenu";
inline constexpr const char* kRateTries = "ratetries";
inline constexpr const char* kImageShown = "imageShown";
inline constexpr const char* kLevel = "a";
inline constexpr const char* kLevelGroup = "g";
inline constexpr const char* kLevelEvent = "s";
}  // namespace field

// Marker in the start-up network list.
inline constexpr const char* kDontGetPrioList = "DONTgetPrioList";
// The section sign that separates the interstitial choice fields (U+00A7 in UTF-8).
inline constexpr const char* kSectionSign = "\xC2\xA7";
inline constexpr size_t kAdOrderSlots = 30;

// Whole number with surrounding spaces and a sign allowed ("  -12 "); anything else, or a value
// outside int, gives nullopt.
std::optional<int> parseWholeNumber(std::string_view text);

// Pre-ad / post-ad answer: the image address (the answer with "\n" removed) when it holds
// "http:/" or "https:/"; nullopt means "no image".
struct ImageAddress {
    std::string url;
    std::string fileName;  // the part after the last "/", as the server named it (not yet safe)
};
std::optional<ImageAddress> parseImageAddress(std::string_view answer);

// Network list of the ad server. Per request: entries in order, 30 slots; slot 0 may be
// "name:seconds", which sets the waiting time (positive numbers only) and names no network.
// At start-up: entries holding the marker are left empty and switch the list requests off.
struct NetworkList {
    std::array<std::string, kAdOrderSlots> slots;
    int waitSeconds = 0;          // per-request lists only
    bool dontGetPrioList = false;  // start-up lists only
    size_t droppedEntries = 0;     // entries beyond the 30 slots
};
NetworkList parseNetworkList(std::string_view answer);
NetworkList parseStartupNetworkList(std::string_view answer);

// Ad-played answer: whole seconds; unreadable text gives 0.
int parseWholeSeconds(std::string_view answer);

// House interstitial choice: fields separated by the section sign; 0 name, 2 portrait picture,
// 4 landscape picture. Missing fields read empty.
struct InterstitialChoice {
    std::string name;
    std::string portraitUrl;
    std::string landscapeUrl;
};
InterstitialChoice parseInterstitialChoice(std::string_view answer);

// App-spot and shop-spot lists: reload seconds, then entry names, comma-separated. An empty
// answer is no list (nullopt). An unreadable leading number reads 0.
struct SpotList {
    int reloadSeconds = 0;
    std::vector<std::string> entries;
};
std::optional<SpotList> parseSpotList(std::string_view answer);

// Store or web link answers. Only market:, http: and https: links are opened; anything else
// (intent:, file:, javascript: ...) gives nullopt. `fixQuery` turns every "/?" into "?" as most
// callers do before opening.
std::optional<std::string> parseLink(std::string_view answer, bool fixQuery);
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace cc::contract
