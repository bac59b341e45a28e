// The banner manager and its network adapters on the simulated ad network: the provider walk,
// refresh on a controlled clock, the five-second grace for a loading provider, the wait after
// every provider failed, the hide and restore around full-screen ads, targeting, and what a
// player sees when banners are rebuilt or load late.
#include <gtest/gtest.h>

#include "BannerWorld.h"
#include "framework/core/ServerContract.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"

namespace cc::test {
namespace {

// The network's load log names ad units, while the manager names a provider by its child object,
// so the tests need both kinds of name: the first two for bannerLoads(), the other two for
// shown().
const std::string kAdx = VelmoraAdxAdapter::kDefaultId;
const std::string kAdMob = VelmoraAdMobAndroidIOSAdapter::kDefaultId;
const std::string kAdxChild = VelmoraAdsManager::kAdxChild;
const std::string kAdMobChild = VelmoraAdsManager::kAdMobChild;
using Loads = std::vector<std::string>;

// Each row gets its own world, so the load lists start empty. Where Adx fills, Adx is the only
// load: a provider behind the one that filled is not asked. With neither filling, the house banner
// shows, and it comes from outside the simulated network, which then counts 0 visible banners.
TEST(BannerWalk, AdxFirstThenAdMobAndTheFirstThatFillsStaysOnScreen) {
    struct Case {
        bool adxFills, admobFills;
        std::string shown;
        Loads loads;
    };
    const Case cases[] = {
        {true, true, kAdxChild, {kAdx}},
        {false, true, kAdMobChild, {kAdx, kAdMob}},
        {false, false, VelmoraAdsManager::kHouseBannerChild, {kAdx, kAdMob}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        BannerWorld w;
        if (!c.adxFills) w.neverFills(kAdx);
        if (!c.admobFills) w.neverFills(kAdMob);
        w.seconds(2);
        EXPECT_EQ(w.shown(), c.shown);
        EXPECT_EQ(w.bannerLoads(), c.loads);
        EXPECT_EQ(w.visibleNetworkBanners(), c.admobFills ? 1u : 0u);
    }
}

// The server fault makes the house banner fail too; otherwise it would fill and the walk would not
// reach its wait. The first round is over at 2 s, nothing is asked up to 57 s, and by 63 s one
// more full round has run, house banner included.
TEST(BannerWalk, WhenEveryProviderFailsTheWalkWaitsItsCheckIntervalBeforeTryingAgain) {
    BannerWorld w;
    w.neverFills(kAdx);
    w.neverFills(kAdMob);
    w.server().setFault(contract::kHouseAdsPath, maker::Fault::httpStatus(500));
    w.seconds(2);
    ASSERT_EQ(w.bannerLoads(), (Loads{kAdx, kAdMob}));
    w.seconds(55);
    EXPECT_EQ(w.bannerLoads().size(), 2u) << "a failing network is asked again before the interval";
    w.seconds(6);
    EXPECT_EQ(w.bannerLoads(), (Loads{kAdx, kAdMob, kAdx, kAdMob}));
    EXPECT_EQ(w.server().requestsTo(contract::kHouseAdsPath).size(), 2u);
}

TEST(BannerWalk, AShowingBannerIsReplacedByAFreshOneEverySixtySecondsOfGameTime) {
    BannerWorld w;
    w.seconds(2);
    ASSERT_EQ(w.shown(), kAdxChild);
    // The clock stands at 58 s after this step and at 61 s after the next. The refresh falls
    // between the two, with time left for the new load's 0.1 s latency, so the fresh banner is
    // already up when it is checked.
    w.seconds(56);
    EXPECT_EQ(w.bannerLoads().size(), 1u);
    w.seconds(3);
    EXPECT_EQ(w.bannerLoads(), (Loads{kAdx, kAdx}));
    EXPECT_EQ(w.shown(), kAdxChild);
    // Game time stands still in a paused race: no refresh then.
    Time::setTimeScale(0);
    // seconds() steps a number of frames worked out from the configured frame time and ignores the
    // time scale, so two refresh intervals of unscaled time go by while game time stays put.
    w.seconds(120);
    EXPECT_EQ(w.bannerLoads().size(), 2u);
    EXPECT_EQ(w.shown(), kAdxChild);
}

TEST(BannerWalk, ALoadingProviderGetsFiveSecondsOfRealTimeAlsoInAPausedGame) {
    BannerWorld w;
    // A latency of 30 s keeps Adx loading through the whole test, so it neither fills nor fails.
    // At 4.5 s the walk still waits; by 6 s it has moved on to AdMob, which fills 0.1 s after its
    // request. A grace counted in game time would not run out at time scale 0.
    w.setLatency(kAdx, 30);
    Time::setTimeScale(0);
    w.seconds(4.5f);
    EXPECT_EQ(w.bannerLoads(), (Loads{kAdx}));
    w.seconds(1.5f);
    EXPECT_EQ(w.bannerLoads(), (Loads{kAdx, kAdMob}));
    w.seconds(1);
    EXPECT_EQ(w.shown(), kAdMobChild);
}

TEST(BannerWalk, ABannerThatLoadsAfterItsProviderWasPassedOverNeverShows) {
    BannerWorld w;
    // Adx is passed over at about 5 s and its banner arrives at about 6 s, when AdMob's is already
    // up. Checking at 8 s covers that late arrival: it must neither take the place nor add a
    // second visible banner.
    w.setLatency(kAdx, 6);
    w.seconds(8);
    EXPECT_EQ(w.shown(), kAdMobChild);
    EXPECT_EQ(w.visibleNetworkBanners(), 1u);
    EXPECT_FALSE(w.adx().bannerOnScreen());
}

TEST(BannerWalk, FullScreenAdsHideTheBannerAndBringItBack) {
    BannerWorld w;
    w.seconds(2);
    ASSERT_EQ(w.visibleNetworkBanners(), 1u);
    SceneObject* o = SceneObject::find(kAdsManagerObjectName);
    o->sendMessage("deactivateAds", {}, true);
    w.frames(1);
    EXPECT_EQ(w.visibleNetworkBanners(), 0u);
    EXPECT_EQ(w.shown(), "");
    w.seconds(10);
    EXPECT_EQ(w.visibleNetworkBanners(), 0u) << "the walk must not start again during the ad";
    o->sendMessage("activateAds", {}, true);
    w.seconds(1);
    EXPECT_EQ(w.shown(), kAdxChild);
    EXPECT_EQ(w.visibleNetworkBanners(), 1u);
}

TEST(BannerWalk, UnderAgeVerificationNoBannerIsRequestedBeforeTheBirthYear) {
    BannerWorldOptions o;
    o.ageVerification = true;
    BannerWorld w(o);
    // The world starts with birth year 0, which stands for none given. Five seconds are ample for
    // a walk to begin, so an empty list means it is held back and not merely late.
    w.seconds(5);
    EXPECT_TRUE(w.bannerLoads().empty());
    w.global()->ageVerifYear = Time::currentYear() - 30;
    w.seconds(1);
    EXPECT_EQ(w.bannerLoads(), (Loads{kAdx}));
    EXPECT_EQ(w.shown(), kAdxChild);
}

TEST(BannerTargeting, BannerRequestsCarryTheTargetingOfTheAppAndTheUsersAge) {
    const int year = 2026;
    struct Case {
        const char* what;
        bool family, ageVerification, childDirected;
        int age;  // years; 0: no birth year
        std::string extras;
        const char* childTag;
    };
    const Case cases[] = {
        {"plain app", false, false, false, 0, "", "unset"},
        {"family app, no age verification", true, false, false, 0, "is_designed_for_families=true", "unset"},
        {"child-directed, no age verification", false, false, true, 0, "max_ad_content_rating=G", "yes"},
        {"five-year-old", false, true, false, 5, "max_ad_content_rating=G", "yes"},
        {"ten-year-old in a family app", true, true, false, 10,
         "is_designed_for_families=true,max_ad_content_rating=PG", "yes"},
        {"fourteen-year-old", false, true, false, 14, "tag_for_under_age_of_consent=true,max_ad_content_rating=T",
         "unset"},
        {"adult", false, true, false, 30, "max_ad_content_rating=MA", "unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BannerWorldOptions o;
        o.familyApp = c.family;
        o.ageVerification = c.ageVerification;
        o.childDirected = c.childDirected;
        // The birth year is counted back from the engine's current year, so the age groups hold in
        // whatever year the test runs. Age 0 is passed on as birth year 0, no year known.
        o.birthYear = c.age ? Time::currentYear() - c.age : 0;
        (void)year;
        BannerWorld w(o);
        w.seconds(1);
        ASSERT_FALSE(w.network().loads().empty());
        const AdRequest& r = w.network().loads().front().request;
        std::string extras;
        // The pairs are joined in the order the request holds them, so the expected strings pin
        // that order too: for the fourteen-year-old the consent tag comes before the rating.
        for (const auto& [k, v] : r.extras) extras += (extras.empty() ? "" : ",") + k + "=" + v;
        EXPECT_EQ(extras, c.extras);
        // The tag has three states, and an absent one must not pass for false: the adult's row
        // expects "unset", not "no".
        std::string tag = r.tagForChildDirectedTreatment ? (*r.tagForChildDirectedTreatment ? "yes" : "no") : "unset";
        EXPECT_EQ(tag, c.childTag);
    }
}

TEST(BannerAdapter, RotatingRebuildsTheBannerOnceAndTheReplacedViewIsGone) {
    BannerWorld w;
    w.seconds(2);
    ASSERT_EQ(w.shown(), kAdxChild);
    // Holding a share of the old view keeps it alive after the adapter lets go of it, so its state
    // can be read and a late event raised on it below.
    std::shared_ptr<BannerView> old = w.adx().bannerView;
    std::swap(Screen::state().width, Screen::state().height);
    w.seconds(2);
    // Only 4 s have run, so the second load cannot come from the sixty-second refresh.
    EXPECT_EQ(w.bannerLoads(), (Loads{kAdx, kAdx}));
    EXPECT_TRUE(old->isDestroyed());
    EXPECT_FALSE(old->isVisible());
    EXPECT_EQ(w.visibleNetworkBanners(), 1u);
    EXPECT_EQ(w.shown(), kAdxChild);
    // A late event of the replaced view changes nothing.
    old->raise({AdEventKind::FailedToLoad, "late"});
    w.frames(2);
    EXPECT_EQ(w.adx().CheckAd(), "adOK");
    EXPECT_EQ(w.shown(), kAdxChild);
}

TEST(BannerAdapter, StatusIsAdOKOnlyWhileALoadedBannerIsOnScreen) {
    BannerWorld w;
    // Two seconds make the gap without a banner long enough to observe, yet stay inside the
    // five-second grace, so the walk does not turn to AdMob while the rebuilt banner loads.
    w.setLatency(kAdx, 2);
    w.seconds(3);
    ASSERT_EQ(w.shown(), kAdxChild);
    // GUI y grows downwards: a banner at the bottom ends at the screen height, one at the top
    // starts at 0.
    ASSERT_EQ(w.manager().shownBanner()->rect.yMax(), static_cast<float>(Screen::height()));
    // Moving the banner to the top rebuilds it there; until the new one has loaded nothing shows.
    w.adx().SetPosition("top");
    // No frame runs between SetPosition and these two checks, so the status has to drop at once.
    EXPECT_EQ(w.adx().CheckAd(), "adNotOK");
    EXPECT_EQ(w.shown(), "");
    w.seconds(3);
    ASSERT_EQ(w.shown(), kAdxChild);
    EXPECT_EQ(w.manager().shownBanner()->rect.y, 0.0f);
    EXPECT_EQ(w.adx().CheckAd(), "adOK");
}

TEST(BannerAdapter, OnADesktopThePlugInAdaptersFailAndTheWalkPassesThem) {
    BannerWorldOptions o;
    o.devicePreset = "desktop";
    BannerWorld w(o);
    w.seconds(2);
    // An empty list means the adapters gave up without sending a load; one that was sent and
    // failed would be listed, as in the tests with neverFills().
    EXPECT_TRUE(w.bannerLoads().empty());
    EXPECT_EQ(w.shown(), VelmoraAdsManager::kHouseBannerChild);
}

}  // namespace
}  // namespace cc::test
