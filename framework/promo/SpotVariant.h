#pragma once
// What tells the maker's two promotion spots apart, in one table: the app spot (icons of the
// maker's other apps) and the shop spot (pictures of the maker's shop), each in a platform
// variant chosen from the name of the scene object that carries it. Per kind and variant: the
// server endpoints, the global object's fields that hold the once-per-run list and pictures,
// the media-cache category, the built-in resource folder, the analytics event and log prefix.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/GlobalVariables.h"

namespace cc::promo {

enum class SpotKind { App, Shop };
enum class SpotVariant { Android, IosPremium, IosFree, WindowsPhone };

// First match wins. App spots: "Android", "IOS Premium", "IOS Free", "Windows Phone"; shop
// spots: "Android", "IOS" (the free iOS variant), "Windows". nullopt: no variant.
std::optional<SpotVariant> variantOf(SpotKind kind, std::string_view objectName);
// Objects named "IOS Premium", "WP Premium" or "Android Premium" are premium app spots.
bool isPremiumSpotName(std::string_view objectName);
// The global texture list a pre-download fills, by its field name ("appSpotsImgAndroid").
std::optional<SpotVariant> variantOfPictureList(SpotKind kind, std::string_view fieldName);

struct SpotEndpoints {
    std::string list;         // whole URL of the list
    std::string pictureBase;  // whole URL the entry name and ".png" are appended to
    std::string redirect;     // whole URL of the click-through
};
// The Android endpoints are on the maker's Android ad server (ServerSettings); the others on
// the maker's iOS and Windows Phone servers.
SpotEndpoints spotEndpoints(SpotKind kind, SpotVariant variant);

// The global object's once-per-run state of a kind and variant (never null).
struct SpotGlobals {
    std::vector<std::string>* entries;
    int* number;
    GlobalVariables::Images* pictures;
};
SpotGlobals spotGlobals(GlobalVariables& g, SpotKind kind, SpotVariant variant);

struct SpotKindInfo {
    const char* cacheCategory;   // VMSave category of the cached pictures
    const char* resourceFolder;  // built-in pictures: folder + entry + ".png"
    const char* analyticsEvent;
    const char* logPrefix;       // "Appspot: "
    const char* preDownloadLogPrefix;
    const char* objectName;      // the scene object other dialogs hide by name
};
const SpotKindInfo& kindInfo(SpotKind kind);

inline constexpr const char* kAppSpotObjectName = "App Spot Android";
inline constexpr const char* kShopSpotObjectName = "Shop Spot Android";

}  // namespace cc::promo
