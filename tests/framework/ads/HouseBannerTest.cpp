// The maker's own banners: the house banner fed by the local maker server (picture fetched
// once and kept, bad answers fall through to the next provider with nothing kept, the
// click-through opens only a link) and the built-in offline banner that replaces network
// banners while the device is offline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BannerWorld.h"
#include "framework/ads/VelmoraBanner.h"
#include "framework/ads/VelmoraHouseAd.h"
#include "framework/core/ServerContract.h"
#include "framework/core/VMSave.h"
#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "tools/makerserver/SampleContent.h"

namespace cc::test {
namespace {

const std::string kPicture = std::string(maker::SampleContent::kBannerMedia) + "com.velmora.moonbakery.png";
const std::string kHouseChild = VelmoraAdsManager::kHouseBannerChild;
const std::string kOfflineChild = VelmoraAdsManager::kOfflineBannerChild;

// On a desktop the plug-in adapters fail, so the walk reaches the house banner in two frames.
BannerWorldOptions desktop() {
    BannerWorldOptions o;
    o.devicePreset = "desktop";
    return o;
}

// The cast is unchecked: it holds only as long as the manager's house banner really is a
// VelmoraBanner.
VelmoraBanner& houseOf(BannerWorld& w) { return *static_cast<VelmoraBanner*>(w.manager().houseBanner()); }

TEST(HouseBanner, ComesFromTheServerAtTheBottomEdgeAndItsPictureIsFetchedOnce) {
    BannerWorld w(desktop());
    w.seconds(2);
    ASSERT_EQ(w.shown(), kHouseChild);
    Rect strip = w.manager().shownBanner()->rect;
    // The strip reaches 2 pixels below the screen and spans at least its full width, while the
    // picture within it is only 400 wide.
    EXPECT_FLOAT_EQ(strip.yMax(), static_cast<float>(Screen::height()) + 2);
    EXPECT_GE(strip.width, static_cast<float>(Screen::width()));
    // 320 x 50 at 720 / 320 = 2.25, reduced by 1.8 for a desktop's 389 mm diagonal.
    EXPECT_NEAR(houseOf(w).rectBanner.width, 400, 0.5f);
    // The texture keeps the 320 pixels the server sent; the scaling to 400 applies only to the
    // rectangle.
    EXPECT_EQ(houseOf(w).tempImage->width(), 320);

    auto posts = w.server().requestsTo(contract::kHouseAdsPath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].field("app"), "coconutcup");
    EXPECT_EQ(posts[0].field("pl"), "y");
    EXPECT_EQ(w.server().requestsTo(kPicture).size(), 1u);
    EXPECT_EQ(w.cachedBannerPictures(), std::vector<std::string>{"com.velmora.moonbakery.png"});

    // Every refresh asks the server again; the picture comes from the cache.
    w.seconds(61);
    // The clock is at 63 s, one refresh after the first banner, so there are two posts but still a
    // single picture download.
    EXPECT_EQ(w.server().requestsTo(contract::kHouseAdsPath).size(), 2u);
    EXPECT_EQ(w.server().requestsTo(kPicture).size(), 1u);
    EXPECT_EQ(w.shown(), kHouseChild);
}

// The first five rows break the banner request, the last three the picture it names. On a desktop
// the house banner is the last one the walk can reach, so each failure leaves the screen empty and
// the manager in its wait.
TEST(HouseBanner, ABadAnswerFallsThroughKeepsNothingAndSaysWhy) {
    struct Case {
        const char* what;
        std::string path;
        maker::Fault fault;
        const char* answer;  // replaces the sample answer when set
    };
    const Case cases[] = {
        {"banner request 404", contract::kHouseAdsPath, maker::Fault::httpStatus(404), nullptr},
        {"banner request 'Not Found'", contract::kHouseAdsPath, maker::Fault::notFoundBody(), nullptr},
        {"banner request empty", contract::kHouseAdsPath, maker::Fault::textBody(""), nullptr},
        {"banner request is text", contract::kHouseAdsPath, maker::Fault::textBody("<html>oops</html>"), nullptr},
        {"connection dropped", contract::kHouseAdsPath, maker::Fault::dropConnection(), nullptr},
        {"picture 500", kPicture, maker::Fault::httpStatus(500), nullptr},
        {"picture does not decode", kPicture, {}, "this is not a png at all"},
        {"picture too slow", kPicture, maker::Fault::delay(9), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerWorld w(desktop());
        // The undecodable picture replaces the sample answer instead of being set as a fault: the
        // download itself works and only the decoding can fail.
        if (c.answer) w.server().setAnswer(c.path, c.answer);
        else w.server().setFault(c.path, c.fault);
        LogCapture log;
        // The slow picture is held back for 9 s, so this row runs for 10 s, past the moment it
        // would arrive; even then nothing may show or be kept. The other rows fail well within 3
        // s.
        w.seconds(c.fault.delaySeconds > 0 ? 10 : 3);
        EXPECT_EQ(w.shown(), "");
        EXPECT_TRUE(w.manager().waitingAfterFailures());
        EXPECT_TRUE(w.cachedBannerPictures().empty());
        // Exactly one line: the failure has to be reported, but not again on each frame of the
        // wait.
        EXPECT_EQ(log.count("VAM - house banner:"), 1) << log.text();
    }
}

TEST(HouseBanner, ABrokenPictureInTheCacheIsReplacedByTheServersOne) {
    BannerWorld w(desktop());
    std::string folder = VMSave::createdirectories("banner");
    // No frame has run yet, so the file is in place before the banner first looks into its cache.
    // The temporary stream closes at the end of this statement, which writes the bytes out.
    std::ofstream(folder + "/com.velmora.moonbakery.png") << "half a picture";
    w.seconds(2);
    ASSERT_EQ(w.shown(), kHouseChild);
    // One download shows that the file was not accepted by its name alone; with a good picture in
    // the cache there would be none.
    EXPECT_EQ(w.server().requestsTo(kPicture).size(), 1u);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(VMSave::ReadData(folder + "/com.velmora.moonbakery.png", kept));
    // Decoding the file again proves that the good picture was written over the broken one and not
    // just used from memory.
    EXPECT_TRUE(Texture2D::decode(kept.data(), kept.size(), "kept") != nullptr);
}

TEST(HouseBanner, ATapOpensTheLinkTheServerAnswersAndNothingElse) {
    struct Case {
        const char* what;
        // A function and not a string, because the web address row builds its answer from the base
        // address of the running server.
        std::function<std::string(maker::MakerServer&)> answer;  // "" keeps the sample answer
        std::string opened;                                       // "" when nothing may open
    };
    const Case cases[] = {
        {"store link", [](maker::MakerServer&) { return std::string(); }, "market://details?id=com.velmora.islandhopper"},
        {"web address on a host the server names",
         [](maker::MakerServer& s) { return s.httpsBaseUrl() + "/steal/?x=1"; }, "https://localhost"},
        {"intent link", [](maker::MakerServer&) { return std::string("intent://evil#Intent;end"); }, ""},
        {"garbage", [](maker::MakerServer&) { return std::string("\x01\x02"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerWorld w(desktop());
        std::string answer = c.answer(w.server());
        // The replaced body still answers a real request, so the post is logged and its fields can
        // be checked for the refused links too.
        if (!answer.empty()) w.server().setFault(contract::kAppSpotRedirectPath, maker::Fault::textBody(answer));
        w.seconds(2);
        ASSERT_EQ(w.shown(), kHouseChild);
        // The picture's rectangle is used here, not the wider strip returned by shownBanner().
        w.tapAt(houseOf(w).rectBanner.center());
        w.seconds(1);
        auto posts = w.server().requestsTo(contract::kAppSpotRedirectPath);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].query, "com.velmora.moonbakery.png");
        EXPECT_EQ(posts[0].field("redirect_id"), "com.velmora.moonbakery.png");
        EXPECT_EQ(posts[0].field("pl"), "y");
        // The common query never goes to an address the server answered with.
        EXPECT_TRUE(w.server().requestsTo("/steal/").empty());
        if (c.opened.empty()) {
            EXPECT_TRUE(w.openedLinks().empty());
        } else {
            ASSERT_EQ(w.openedLinks().size(), 1u);
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test: the opened web address goes on after the part given in the table.
            EXPECT_EQ(w.openedLinks()[0].rfind(c.opened, 0), 0u) << w.openedLinks()[0];
        }
    }
}

TEST(OfflineBanner, ReplacesTheNetworkBannerWhileOfflineAndGoesWhenOneShowsAgain) {
    BannerWorld w;
    w.seconds(2);
    ASSERT_EQ(w.shown(), VelmoraAdsManager::kAdxChild);
    w.setOnline(false);
    // setOnline() also resets the cached network check, so two frames are enough for the swap.
    w.frames(2);
    EXPECT_EQ(w.shown(), kOfflineChild);
    EXPECT_EQ(w.visibleNetworkBanners(), 0u);
    // A tap opens the advertised app's store page.
    auto* offline = static_cast<VelmoraHouseAd*>(w.manager().offlineBanner());
    w.tapAt(offline->rectBanner.center());
    w.frames(1);
    ASSERT_EQ(w.openedLinks().size(), 1u);
    // The banner picks one of several pictures, so the expected address is built from the link
    // that belongs to the one picked.
    EXPECT_EQ(w.openedLinks()[0], VelmoraHouseAd::kStorePage + offline->singleHouseAdBannerLink);

    w.setOnline(true);
    w.seconds(2);
    EXPECT_EQ(w.shown(), VelmoraAdsManager::kAdxChild);
    // shown() names a single provider and would not reveal an offline banner left on screen beside
    // the network's, so its rectangle is checked as well.
    EXPECT_FALSE(offline->bannerOnScreenRect().has_value());
}

TEST(OfflineBanner, PicksOnlyPicturesThatHaveALinkAndShowsNothingWithoutAny) {
    BannerWorld w;
    auto* offline = static_cast<VelmoraHouseAd*>(w.manager().offlineBanner());
    w.frames(1);
    ASSERT_GE(offline->houseAdBanner.size(), 3u);
    // Leaves one link for three or more pictures, so a pick of index 1 or higher would have no
    // link. Forty draws make it very unlikely that a pick over all the pictures would hit index 0
    // each time by luck.
    offline->houseAdBannerLink.resize(1);
    for (int i = 0; i < 40; ++i) {
        offline->createBanner();
        EXPECT_EQ(offline->singleHouseAdBannerLink, offline->houseAdBannerLink[0]);
        EXPECT_EQ(offline->singleHouseAdBanner, offline->houseAdBanner[0]);
    }
    offline->houseAdBanner.clear();
    // With no picture left, the banner of the last draw must not stay on screen.
    offline->createBanner();
    EXPECT_FALSE(offline->bannerOnScreenRect().has_value());
    // Steps on with the empty picture list, so that the code run in each frame has to cope with it
    // as well.
    w.frames(2);
}

}  // namespace
}  // namespace cc::test
