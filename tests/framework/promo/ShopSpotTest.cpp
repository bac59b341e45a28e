// The shop spot against the local maker server: its picture on the canvas, the link a tap
// opens (repaired and checked), the "show" events, premium, and the taps of both spots while
// their spinner is up.
#include <gtest/gtest.h>

#include "PromoWorld.h"
#include "framework/core/ServerContract.h"
#include "framework/promo/appSpot.h"
#include "framework/promo/shopSpot.h"
#include "platform/engine/Screen.h"
#include "platform/ui/RawImage.h"
#include "tools/makerserver/SampleContent.h"

namespace cc::test {
namespace {

namespace c = cc::contract;

// Leaves the app spot out, so that taps, links and requests in a test belong to the shop spot. The
// callback is handed on as the server option, where a test sets its faults and answers.
PromoOptions shopOnly(std::function<void(maker::MakerServer&)> server = {}) {
    PromoOptions o;
    o.appSpot = false;
    o.shopSpot = true;
    o.server = std::move(server);
    return o;
}
// Returns false when the time runs out, so callers that expect a picture assert on it, while
// callers that expect none pass a shorter limit and ignore the result.
bool untilPictureShown(PromoWorld& w, float maxSeconds = 20) {
    return w.until([&] { return w.shopPictureDrawn().has_value(); }, maxSeconds);
}

TEST(ShopSpot, ShowsAPictureOnTheCanvasAndATapOpensItsShopPage) {
    PromoWorld w(shopOnly());
    EXPECT_FALSE(w.shopPictureDrawn());
    ASSERT_TRUE(untilPictureShown(w));
    // 180 canvas units at the left edge; the canvas is the screen here.
    Rect r = *w.shopPictureDrawn();
    // The width is the full 180 units because one canvas unit is one pixel here; x of 24 is the
    // gap to the left edge, which the premium test below uses again.
    EXPECT_NEAR(r.width, 180, 1);
    EXPECT_NEAR(r.x, 24, 1);
    const auto lists = w.server().requestsTo(c::kShopSpotListPath);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].field("version"), "2");
    EXPECT_EQ(lists[0].field("pl"), "y");
    const auto entries = maker::SampleContent::shopSpotEntries();
    std::vector<std::string> cached = w.cached("shopspot");
    ASSERT_FALSE(cached.empty());
    EXPECT_EQ(w.analytics("shopspot", "shopspot"), std::vector<std::string>{"show"});

    w.tapAt(r.center());
    ASSERT_TRUE(w.until([&] { return !w.openedLinks().empty(); }));
    // Cuts the four characters of ".png" from the picture's name, so "coconutplush.png" gives
    // "coconutplush". The shop link ends in the bare entry, while the redirect request below
    // carries the name with its ending.
    const std::string entry = w.shop().myPictureName.substr(0, w.shop().myPictureName.size() - 4);
    // Any entry of the sample list is accepted, so the test does not depend on which picture the
    // spot chose.
    EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end());
    EXPECT_EQ(w.openedLinks(), std::vector<std::string>{"https://www.velmora.com/shop/" + entry});
    EXPECT_EQ(w.analytics("shopspot", "shopspot_click"), std::vector<std::string>{"https://www.velmora.com/shop/" + entry});
    const auto clicks = w.server().requestsTo(c::kShopSpotRedirectPath);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].field("redirect_id"), entry + ".png");
}

// Three of the four table rows must never count a show, each stopped at a different point: at the
// list, at the pictures, and by the premium edition. The part after the table then follows a
// single entry through one reload.
TEST(ShopSpot, TheShowEventFiresOnlyWhenAPictureIsPutUpAndAgainAfterEachReload) {
    struct Case {
        const char* what;
        PromoOptions options;
        size_t shows;
    };
    PromoOptions premium = shopOnly();
    premium.premiumApp = true;
    const Case cases[] = {
        {"list fails", shopOnly([](maker::MakerServer& s) { s.setFault(c::kShopSpotListPath, maker::Fault::httpStatus(500)); }), 0},
        {"pictures fail", shopOnly([](maker::MakerServer& s) {
             // Every entry's picture fails, as the spot might otherwise fall back on one that
             // still loads.
             for (const auto& e : maker::SampleContent::shopSpotEntries()) s.setFault(shopPicturePath(e), maker::Fault::httpStatus(404));
         }), 0},
        {"premium", premium, 0},
        {"shown", shopOnly(), 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PromoWorld w(k.options);
        // The result is ignored on purpose: the failing rows use up the six seconds, the last row
        // returns as soon as its picture is drawn.
        untilPictureShown(w, 6);
        EXPECT_EQ(w.analytics("shopspot", "shopspot").size(), k.shows);
        EXPECT_EQ(w.shopPictureDrawn().has_value(), k.shows > 0);
    }
    // A list of one entry, reloaded every 900 s: the same picture is counted again.
    PromoWorld w(shopOnly([](maker::MakerServer& s) { s.setAnswer(c::kShopSpotListPath, "900,coconutplush"); }));
    ASSERT_TRUE(untilPictureShown(w));
    // 890 + 4 = 894 seconds is still short of the 900 in the list, so the count must stay at one.
    // The further 12 seconds bring it to 906 and the reload becomes due.
    w.harness().advanceRealTime(890);
    w.seconds(4);
    EXPECT_EQ(w.analytics("shopspot", "shopspot").size(), 1u);
    w.harness().advanceRealTime(12);
    ASSERT_TRUE(w.until([&] { return w.analytics("shopspot", "shopspot").size() == 2; }, 4));
    // Counted over the whole test, so a second download during the reload would make it 2.
    EXPECT_EQ(w.requestsTo(shopPicturePath("coconutplush")), 1u) << "the reload takes the kept picture";
}

TEST(ShopSpot, ItsLinkIsRepairedAndOnlyAStoreOrWebLinkOpens) {
    struct Case {
        const char* answer;
        const char* opened;  // "" for nothing
    };
    // The first answer has a slash too many before the question mark, and the opened link must
    // come without it. The other two use schemes that are neither store nor web and must open
    // nothing.
    for (const Case k : {Case{"market://details/?id=com.velmora.coconutplush", "market://details?id=com.velmora.coconutplush"},
                         Case{"javascript:alert(1)", ""}, Case{"file:///data/data/prefs", ""}}) {
        SCOPED_TRACE(k.answer);
        PromoWorld w(shopOnly([&](maker::MakerServer& s) { s.setAnswer(c::kShopSpotRedirectPath, k.answer); }));
        ASSERT_TRUE(untilPictureShown(w));
        w.tapAt(w.shopPictureDrawn()->center());
        // The click event is the thing to wait for because it is recorded for refused links as
        // well; waiting for an opened link would time out in those rows.
        ASSERT_TRUE(w.until([&] { return !w.analytics("shopspot", "shopspot_click").empty(); }));
        if (*k.opened) EXPECT_EQ(w.openedLinks(), std::vector<std::string>{k.opened});
        else EXPECT_TRUE(w.openedLinks().empty());
    }
}

TEST(ShopSpot, SwitchingThePremiumEditionOnHidesItAtTheNextFrame) {
    PromoWorld w(shopOnly());
    ASSERT_TRUE(untilPictureShown(w));
    // Changed while the picture is already up, unlike the premium row above, where the flag is set
    // before the spot starts.
    w.global().premiumApp = true;
    w.frames(1);
    w.frames(1);
    EXPECT_FALSE(w.shopPictureDrawn());
    // The picture is gone and can no longer be asked for its centre, so the point is worked out:
    // 24 from the edge plus half of 180 gives x = 114, at half the screen height.
    w.tapAt(Vector2(24 + 90, static_cast<float>(Screen::height()) / 2));
    w.seconds(1);
    // No redirect request means that the tap found nothing, not merely that its link was held
    // back.
    EXPECT_EQ(w.requestsTo(c::kShopSpotRedirectPath), 0u);
}

TEST(PromoSpots, TapsWhileTheSpinnerIsUpStartNoSecondRedirect) {
    for (bool shop : {false, true}) {
        SCOPED_TRACE(shop ? "shop spot" : "app spot");
        const std::string redirect = shop ? c::kShopSpotRedirectPath : c::kAppSpotRedirectPath;
        PromoOptions o;
        o.appSpot = !shop;
        o.shopSpot = shop;
        // The 0.3 second delay holds the redirect back long enough for the two extra taps to fall
        // while the spinner is up. With an immediate answer the test could pass without ever
        // trying them.
        o.server = [&](maker::MakerServer& s) { s.setFault(redirect, maker::Fault::delay(0.3)); };
        PromoWorld w(o);
        auto picture = [&] { return shop ? w.shopPictureDrawn() : w.appIconDrawn(); };
        // For the app spot the wait also needs IconGrowLoadON to be off before the centre is
        // taken; the shop spot has no such condition.
        ASSERT_TRUE(w.until([&] { return picture().has_value() && !(!shop && w.app().IconGrowLoadON); }));
        // Kept once, so that all later taps hit the same point whatever is drawn there by then.
        const Vector2 at = picture()->center();
        w.tapAt(at);
        ASSERT_TRUE(w.spinnerDrawn());
        w.tapAt(at);
        w.tapAt(at);
        ASSERT_TRUE(w.until([&] { return !w.openedLinks().empty(); }, 4));
        // Gives a wrongly started second redirect time to arrive, as it would come after the first
        // link has opened.
        w.seconds(1);
        EXPECT_EQ(w.requestsTo(redirect), 1u);
        EXPECT_EQ(w.openedLinks().size(), 1u);
        // Once the spinner is gone, a tap asks again.
        ASSERT_TRUE(w.until([&] { return !w.spinnerDrawn(); }, 6));
        w.tapAt(at);
        ASSERT_TRUE(w.until([&] { return w.openedLinks().size() == 2; }, 4));
        // The total is two: one for the three quick taps together and one for the tap after the
        // spinner.
        EXPECT_EQ(w.requestsTo(redirect), 2u);
    }
}

// The same tap is played for both spots with both ways of showing a link. Where the app keeps
// running, the spinner ends with the link; where the store covers the app, it ends with the return
// from the pause.
TEST(PromoSpots, TheSpinnerWaitsForTheStoreOnlyWhereOpeningALinkPausesTheApp) {
    struct Case {
        const char* what;
        bool shop;
        LinkShown shown;
    };
    const Case cases[] = {
        {"app spot, desktop browser", false, LinkShown::BesideApp},
        {"shop spot, desktop browser", true, LinkShown::BesideApp},
        {"app spot, phone store", false, LinkShown::PausesApp},
        {"shop spot, phone store", true, LinkShown::PausesApp},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PromoOptions o;
        o.appSpot = !k.shop;
        o.shopSpot = k.shop;
        o.linkShown = k.shown;
        // The link takes a moment to come, so the spinner is seen waiting for it.
        const std::string redirect = k.shop ? c::kShopSpotRedirectPath : c::kAppSpotRedirectPath;
        o.server = [&](maker::MakerServer& s) { s.setFault(redirect, maker::Fault::delay(0.3)); };
        PromoWorld w(o);
        // Both spots go through the same steps below; this picks the one whose picture is tapped
        // and checked.
        auto picture = [&] { return k.shop ? w.shopPictureDrawn() : w.appIconDrawn(); };
        ASSERT_TRUE(w.until([&] { return picture().has_value() && !(!k.shop && w.app().IconGrowLoadON); }));
        w.tapAt(picture()->center());
        ASSERT_TRUE(w.spinnerDrawn());
        ASSERT_TRUE(w.until([&] { return !w.openedLinks().empty(); }, 4));
        w.frames(1);
        if (k.shown == LinkShown::BesideApp) {
            // One frame after the link opened is all the spinner gets here, since no pause and
            // return will come to end it.
            EXPECT_FALSE(w.spinnerDrawn()) << "the link is open beside the game: nothing left to wait for";
            EXPECT_TRUE(picture().has_value());
            continue;
        }
        // The store takes the screen: the spinner stays until the player comes back.
        w.seconds(1);
        // A full second of running frames must not end the spinner, so time alone is ruled out as
        // the cause when it disappears below.
        EXPECT_TRUE(w.spinnerDrawn());
        w.harness().pauseApp(20);
        w.frames(1);
        // Going away and coming back takes the spinner down, and the picture is still there to be
        // tapped again.
        EXPECT_FALSE(w.spinnerDrawn());
        EXPECT_TRUE(picture().has_value());
    }
}

}  // namespace
}  // namespace cc::test
