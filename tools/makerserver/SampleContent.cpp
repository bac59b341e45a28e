/*
 * Answers a request by testing its path against one known address after another; the first match
 * decides, and a path nothing matches gets a 404. Many text answers carry a picture address built
 * from the listener's own base, so the client's next request comes back to answer() and ends in
 * the picture folders tested last. Pictures are drawn on first use and kept in a cache, the state
 * that requests share, behind a mutex. The file name chooses both the colours and the orientation.
 */
#include "tools/makerserver/SampleContent.h"

#include <cctype>
#include <optional>

#include "framework/core/ServerContract.h"
#include "tools/makerserver/MakerServer.h"
#include "tools/makerserver/SampleMedia.h"

namespace cc::maker {

namespace c = cc::contract;

namespace {
SampleAnswer text(std::string body) {
    SampleAnswer a;
    a.body.assign(body.begin(), body.end());
    return a;
}
SampleAnswer notFound() {
    SampleAnswer a = text("Not Found");
    a.status = 404;
    return a;
}
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
// The size test has to come first: the subtraction is unsigned and would wrap for a shorter
// string, and compare() throws when its start lies past the end.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
// A served file name: letters, digits, ".", "_" and "-" only.
bool plainName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.find("..") != std::string::npos) return false;
    for (char ch : name)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '_' || ch == '-')) return false;
    return true;
}

const char* kSampleApp = "com.velmora.islandhopper";
const char* kStoreLink = "market://details?id=com.velmora.islandhopper";
const char* kStorePrefix = "market://details?id=com.velmora.";
const char* kShopPrefix = "https://www.velmora.com/shop/";
const char* kSection = "\xC2\xA7";

// The links are relative to the server root, so they follow whichever host the browser used; the
// base is only printed. Paths and labels go into the HTML unescaped and must already be valid
// there.
std::string indexPage(const std::string& base) {
    std::string appspotIcon = std::string(c::kAppSpotIconFolder) + SampleContent::appSpotEntries()[0] + ".png";
    std::string shopspotIcon = std::string(c::kShopSpotIconFolder) + SampleContent::shopSpotEntries()[0] + ".png";
    std::vector<std::pair<std::string, std::string>> links = {
        {c::kPreadPath, "pre-ad image address (r_adtype=p|l)"},
        {std::string(c::kPreadPath) + "?r_adtype=l", "pre-ad image address, landscape"},
        {c::kPostadPath, "post-ad image address"},
        {std::string(SampleContent::kPrePostAdMedia) + kSampleApp + ".jpg", "pre-ad picture"},
        {std::string(SampleContent::kPrePostAdMedia) + kSampleApp + "_landscape.jpg", "pre-ad picture, landscape"},
        {c::kPreadRedirectPath, "pre-ad click link"},
        {c::kAgeGatePath, "age log"},
        {c::kVideoAdPriorityPath, "network order"},
        {std::string(c::kVideoAdPriorityPath) + "?getPrioList=startup", "network order at start-up"},
        {c::kAdPlayedLogPath, "waiting seconds after an ad"},
        {c::kInterstitialPath, "house interstitial choice"},
        {c::kInterstitialRedirectPath, "house interstitial click link"},
        {c::kHouseAdsPath, "house banner picture (behind a redirect)"},
        {c::kAppSpotRedirectPath, "app spot / house banner click link"},
        {c::kAppSpotListPath, "app spot list"},
        {appspotIcon, "app spot icon"},
        {c::kShopSpotRedirectPath, "shop spot click link"},
        {c::kShopSpotListPath, "shop spot list"},
        {shopspotIcon, "shop spot icon"},
        {c::kRatingPath, "rating feedback"},
        {c::kMoreAppsPath, "more apps link"},
        {c::kLevelLogPath, "level log (plain HTTP, <app>.localhost)"},
    };
    std::string html = "<!doctype html><html><head><meta charset=\"utf-8\"><title>Coconut Cup local server</title>"
                       "</head><body><h1>Coconut Cup local maker server</h1><ul>";
    for (const auto& [path, what] : links) html += "<li><a href=\"" + path + "\">" + path + "</a> &mdash; " + what + "</li>";
    html += "</ul><p>Every path also answers form posts. Base: " + base + "</p></body></html>";
    return html;
}
}  // namespace

std::vector<std::string> SampleContent::appSpotEntries() { return {"islandhopper", "jellyjump", "moonbakery"}; }
std::vector<std::string> SampleContent::shopSpotEntries() { return {"coconutplush", "jellyposter"}; }

// The returned reference outlives the lock because map entries keep their address when others are
// inserted, and nothing here erases or changes one. Adding eviction would mean returning a copy.
// Drawing happens under the lock, so two requests for a new name cannot both draw it.
const std::vector<uint8_t>& SampleContent::picture(const std::string& name, int w, int h, bool jpeg) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(name);
    if (it == cache_.end()) it = cache_.emplace(name, jpeg ? sampleJpeg(w, h, name) : samplePng(w, h, name)).first;
    return it->second;
}

const std::vector<uint8_t>& SampleContent::icon(const std::string& name, int size) {
    std::lock_guard lock(mutex_);
    // The prefix keeps an icon apart from a striped picture of the same name. No served name can
    // imitate it, since plainName() refuses a colon.
    const std::string key = "icon:" + name;
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, sampleIconPng(size, name)).first;
    return it->second;
}

SampleAnswer SampleContent::answer(const ReceivedRequest& r, const std::string& base) {
    const std::string& p = r.path;
    // The orientation may come from the form body, as in a post, or from the query, as in the
    // index page's landscape link.
    bool landscape = r.field(c::field::kAdType) == "l" || r.query.find("r_adtype=l") != std::string::npos;
    if (p == "/" || p == "/index.html") {
        SampleAnswer a = text(indexPage(base));
        a.contentType = "text/html; charset=utf-8";
        return a;
    }
    if (p == c::kPreadPath || p == c::kPostadPath)
        return text(base + kPrePostAdMedia + kSampleApp + (landscape ? "_landscape" : "") + ".jpg");
    if (p == c::kAppSpotRedirectPath || p == c::kShopSpotRedirectPath) {
        // A spot's tap names its entry ("redirect_id" = entry + ".png") and gets that entry's
        // link; the house banner names its picture (a package id) and gets the sample app's.
        std::string id = r.field(c::field::kRedirectId);
        if (endsWith(id, ".png")) id.resize(id.size() - 4);
        // A dot left after trimming marks a package id: "com.velmora.moonbakery.png" gets the
        // sample app's link, while "jellyjump.png" becomes "jellyjump" and gets its own. A missing
        // field gives an empty id, which plainName() refuses, so it takes the fallback too.
        if (!plainName(id) || id.find('.') != std::string::npos) return text(kStoreLink);
        return text((p == c::kAppSpotRedirectPath ? kStorePrefix : kShopPrefix) + id);
    }
    if (p == c::kPreadRedirectPath || p == c::kInterstitialRedirectPath) return text(kStoreLink);
    if (p == c::kMoreAppsPath) return text("market://search?q=pub:Velmora");
    // The rating path ends in an empty query; the server sees it without the "?".
    static const std::string rating = std::string(c::kRatingPath).substr(0, std::string(c::kRatingPath).find('?'));
    if (p == c::kAgeGatePath || p == rating || p == c::kLevelLogPath) return text("OK");
    if (p == c::kVideoAdPriorityPath) {
        // Only the start-up exchange carries "getPrioList" (the app sends "y"); its list switches
        // the per-request lists off. The others carry a waiting time.
        bool startup = !r.field(c::field::kGetPrioList).empty() || r.query.find("getPrioList") != std::string::npos;
        return text(startup ? "admobinterstitial,adxinterstitial,DONTgetPrioList,velmorainterstitial"
                            : "admobinterstitial:20,adxinterstitial,velmorainterstitial");
    }
    if (p == c::kAdPlayedLogPath) return text("15");
    if (p == c::kInterstitialPath) {
        std::string name = "com.velmora.jellyjump";
        // Five parts separated by the section sign: the package name, "portrait", its picture
        // address, "landscape", its picture address. Both addresses lead to the kInterstitialMedia
        // folder below.
        return text(name + kSection + "portrait" + kSection + base + kInterstitialMedia + name + ".png" + kSection +
                    "landscape" + kSection + base + kInterstitialMedia + name + "_landscape.png");
    }
    if (p == c::kHouseAdsPath) {
        SampleAnswer a;
        // The body stays empty; the client has to follow the location, which the banner folder
        // below then serves.
        a.status = 302;
        a.location = base + kBannerMedia + "com.velmora.moonbakery.png";
        return a;
    }
    if (p == c::kAppSpotListPath || p == c::kShopSpotListPath) {
        // The number comes first and the entries follow, as in "600,coconutplush,jellyposter".
        // Each entry plus ".png" is also an icon name and a redirect id, so an entry must pass
        // plainName() and hold no dot.
        std::string list = "600";
        for (const auto& e : p == c::kAppSpotListPath ? appSpotEntries() : shopSpotEntries()) list += "," + e;
        return text(list);
    }
    // The spots' pictures are square icons; the others framed stripes.
    auto media = [&](const char* folder, const char* ext, int w, int h, bool jpeg,
                     bool isIcon = false) -> std::optional<SampleAnswer> {
        // An empty result means "not this folder, try the next"; a bad name in the right folder
        // yields a real 404 answer, which ends the search.
        if (!startsWith(p, folder) || !endsWith(p, ext)) return std::nullopt;
        std::string name = p.substr(std::string(folder).size());
        if (!plainName(name)) return notFound();
        // Landscape names swap the two sides, so 240 by 400 becomes 400 by 240. Icons ignore this
        // and use w as their size.
        bool wide = name.find("_landscape") != std::string::npos;
        SampleAnswer a;
        a.contentType = jpeg ? "image/jpeg" : "image/png";
        // The name still has its extension here and serves as both cache key and colour seed. The
        // assignment copies the bytes, so the answer owns its body and the cached picture stays
        // untouched.
        a.body = isIcon ? icon(name, w) : picture(name, wide ? h : w, wide ? w : h, jpeg);
        return a;
    };
    // All five calls run before the loop looks at the first result, but a call whose folder or
    // extension does not fit returns at once and draws nothing.
    for (auto m : {media(kPrePostAdMedia, ".jpg", 240, 400, true), media(kInterstitialMedia, ".png", 240, 400, false),
                   media(kBannerMedia, ".png", 320, 50, false), media(c::kAppSpotIconFolder, ".png", 128, 128, false, true),
                   media(c::kShopSpotIconFolder, ".png", 128, 128, false, true)})
        if (m) return *m;
    return notFound();
}

}  // namespace cc::maker
