/*
 * Maps a spot's kind and the name of its scene object to a platform variant, and the variant to
 * server addresses and to the matching fields of the global object. Names are matched by plain,
 * case-sensitive text search, so renaming a scene object can change its variant. The functions
 * keep no state of their own: endpoints are built anew at each call, while the globals come back
 * as pointers into the caller's object. Shop spots have no premium iOS data, and the tables send
 * that case to the free variant.
 */
#include "framework/promo/SpotVariant.h"

#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"

namespace cc::promo {

namespace {
bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The maker's servers of the platforms this build does not run on.
constexpr const char* kIosServer = "https://ios.velmora.com";
constexpr const char* kWindowsPhoneServer = "https://wp.velmora.com";

const SpotKindInfo kApp{"appspot", "_VelmoraBasic/as/", "appspot", "Appspot: ", "Appspot Predownload: ",
                        kAppSpotObjectName};
const SpotKindInfo kShop{"shopspot", "_VelmoraBasic/sh/", "shopspot", "Shopspot: ", "Shopspot Predownload: ",
                         kShopSpotObjectName};
}  // namespace

// A name holding both "Android" and another platform counts as Android. For an app spot plain
// "IOS" is not enough: "App Spot IOS" gives nullopt, while "App Spot IOS Free" gives IosFree.
std::optional<SpotVariant> variantOf(SpotKind kind, std::string_view name) {
    if (contains(name, "Android")) return SpotVariant::Android;
    if (kind == SpotKind::App) {
        if (contains(name, "IOS Premium")) return SpotVariant::IosPremium;
        if (contains(name, "IOS Free")) return SpotVariant::IosFree;
        if (contains(name, "Windows Phone")) return SpotVariant::WindowsPhone;
        return std::nullopt;
    }
    // The shop test is looser, so a name with "IOS Premium" gives IosFree here.
    if (contains(name, "IOS")) return SpotVariant::IosFree;
    if (contains(name, "Windows")) return SpotVariant::WindowsPhone;
    return std::nullopt;
}

bool isPremiumSpotName(std::string_view name) {
    return contains(name, "IOS Premium") || contains(name, "WP Premium") || contains(name, "Android Premium");
}

std::optional<SpotVariant> variantOfPictureList(SpotKind kind, std::string_view field) {
    const std::string prefix = kind == SpotKind::App ? "appSpotsImg" : "shopSpotsImg";
    // substr cuts a shorter field to its own length, so such a field fails the comparison and the
    // substr below stays in range.
    if (field.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = field.substr(prefix.size());
    if (rest == "Android") return SpotVariant::Android;
    // The rest must match whole: "appSpotsImgIOSPremium" misses this line and is decided further
    // down, and "shopSpotsImgIOSPremium" gives nullopt.
    if (rest == "IOS") return SpotVariant::IosFree;
    if (rest == "Windows") return SpotVariant::WindowsPhone;
    if (rest == "IOSPremium" && kind == SpotKind::App) return SpotVariant::IosPremium;
    return std::nullopt;
}

SpotEndpoints spotEndpoints(SpotKind kind, SpotVariant variant) {
    const char* spot = kind == SpotKind::App ? "appspot" : "shopspot";
    // The spot name serves as both folder and file prefix: an app list ends in
    // "appspot/appspot_list.pl". The picture base keeps its closing slash because the entry name
    // is appended to it directly.
    auto at = [&](const std::string& server, const std::string& folder) {
        return SpotEndpoints{server + folder + spot + "/" + spot + "_list.pl", server + folder + spot + "/",
                             server + folder + spot + "/redirect.pl"};
    };
    switch (variant) {
        case SpotVariant::Android: {
            const ServerSettings& s = ServerSettings::get();
            if (kind == SpotKind::App)
                return {s.androidUrl(contract::kAppSpotListPath), s.androidUrl(contract::kAppSpotIconFolder),
                        s.androidUrl(contract::kAppSpotRedirectPath)};
            return {s.androidUrl(contract::kShopSpotListPath), s.androidUrl(contract::kShopSpotIconFolder),
                    s.androidUrl(contract::kShopSpotRedirectPath)};
        }
        // Premium and free share these addresses; appSpot::chooseUrls puts the premium spot's own
        // settings over them.
        case SpotVariant::IosPremium:
        case SpotVariant::IosFree: return at(kIosServer, "/games/ad/");
        case SpotVariant::WindowsPhone: return at(kWindowsPhoneServer, "/games/wp/ad/");
    }
    return {};
}

// The pointers lead to fields of g itself, so writing through them changes the shared state, and
// they are valid only as long as g lives.
SpotGlobals spotGlobals(GlobalVariables& g, SpotKind kind, SpotVariant variant) {
    if (kind == SpotKind::App) {
        switch (variant) {
            case SpotVariant::Android: return {&g.appSpotlistArrayAndroid, &g.appSpotNumberAndroid, &g.appSpotsImgAndroid};
            case SpotVariant::IosPremium:
                return {&g.appSpotlistArrayIOSPremium, &g.appSpotNumberIOSPremium, &g.appSpotsImgIOSPremium};
            case SpotVariant::IosFree: return {&g.appSpotlistArrayIOS, &g.appSpotNumberIOS, &g.appSpotsImgIOS};
            case SpotVariant::WindowsPhone:
                return {&g.appSpotlistArrayWindows, &g.appSpotNumberWindows, &g.appSpotsImgWindows};
        }
    }
    switch (variant) {
        case SpotVariant::Android: return {&g.shopSpotlistArrayAndroid, &g.shopSpotNumberAndroid, &g.shopSpotsImgAndroid};
        case SpotVariant::IosPremium:
        case SpotVariant::IosFree: return {&g.shopSpotlistArrayIOS, &g.shopSpotNumberIOS, &g.shopSpotsImgIOS};
        case SpotVariant::WindowsPhone:
            return {&g.shopSpotlistArrayWindows, &g.shopSpotNumberWindows, &g.shopSpotsImgWindows};
    }
    // Reached for a variant outside the enum; the Android fields keep the pointers from being
    // null.
    return {&g.shopSpotlistArrayAndroid, &g.shopSpotNumberAndroid, &g.shopSpotsImgAndroid};
}

const SpotKindInfo& kindInfo(SpotKind kind) { return kind == SpotKind::App ? kApp : kShop; }

}  // namespace cc::promo
