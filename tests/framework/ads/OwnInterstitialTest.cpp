// The maker's own full-screen ads through the ad player: the house interstitial from the
// server's choice to its close (picture kept and reused, opening animation, back key, click-
// through, played log), what it does with bad answers, and the offline interstitial's
// countdown ring; plus the banner hidden during a full-screen ad and back after it.
#include <gtest/gtest.h>

#include <filesystem>

#include "AdsWorld.h"
#include "framework/ads/BannerSetup.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "framework/core/VMSave.h"
#include "platform/core/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "tools/makerserver/SampleContent.h"

namespace cc::test {
namespace {

// The same id serves as the ready ad's name, as the stem of both picture addresses and as the
// expected form field, so a check against it ties them together.
const std::string kAd = "com.velmora.jellyjump";
// The landscape address carries a suffix and the portrait one does not. Both end in .png on the
// server, while the kept file is named .jpg.
const std::string kLandscapePicture = std::string(maker::SampleContent::kInterstitialMedia) + kAd + "_landscape.png";
const std::string kPortraitPicture = std::string(maker::SampleContent::kInterstitialMedia) + kAd + ".png";

// The house ad stands first in the list with a simulated network behind it, so the house ad gets
// its turn before the network's.
WorldOptions houseFirst() {
    WorldOptions o;
    o.houseFromServer = true;
    o.requestList = "velmorainterstitial,admobinterstitial";
    return o;
}

// Taps a point given in GUI pixels (top-left origin).
void tapAt(AdsWorld& w, Vector2 p) {
    // The harness counts y from the bottom, so the point is flipped: on a screen 720 pixels high,
    // a GUI y of 400 becomes 320.
    w.harness().tap(Vector2(p.x, static_cast<float>(Screen::height()) - p.y));
    w.pump(1);
}

// The directory is listed in no fixed order, so comparing the result with a list works only while
// at most one file is expected. If the directory cannot be opened, the error code keeps the
// iterator from throwing and the list is empty.
std::vector<std::string> cacheFiles(const char* category) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(VMSave::createdirectories(category), ec))
        out.push_back(e.path().filename().string());
    return out;
}

TEST(HouseInterstitial, FromTheServersChoiceToItsCloseWithThePlayedLog) {
    // The first choice and its picture are already settled when the constructor returns, which is
    // why readiness can be checked without pumping a frame.
    AdsWorld w(houseFirst());
    ASSERT_EQ(w.house().isReady, kAd);
    auto choice = w.server().requestsTo(contract::kInterstitialPath);
    ASSERT_EQ(choice.size(), 1u);
    EXPECT_EQ(choice[0].field("pl"), "y");
    EXPECT_EQ(choice[0].field("app"), "coconutcup");
    // A landscape screen loads the landscape picture only, and keeps it.
    EXPECT_EQ(w.server().requestsTo(kLandscapePicture).size(), 1u);
    EXPECT_EQ(w.server().requestsTo(kPortraitPicture).size(), 0u);
    EXPECT_EQ(cacheFiles("interstitial"), std::vector<std::string>{kAd + "_landscape.jpg"});

    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    EXPECT_TRUE(w.house().readyToShow);
    EXPECT_FALSE(w.player().blackScreenDrawn());
    // While it opens, neither the back key nor the close corner closes it.
    w.pumpSeconds(0.5f);
    // At 0.03 s a step, half a second covers about 16 of the 38 steps, so the taps below fall well
    // inside the opening.
    EXPECT_FALSE(w.house().animationDone());
    w.harness().tapKey(KeyCode::Escape);
    w.pump(1);
    tapAt(w, w.house().closeButtonRect().center());
    EXPECT_TRUE(w.house().readyToShow);
    // 38 steps of 0.03 s: open after a little over a second.
    w.pumpSeconds(1);
    ASSERT_TRUE(w.house().animationDone());
    // The numbers fit a 1280 by 720 screen: the picture takes 0.9 of each side and is centred,
    // leaving 64 pixels left and right and 36 above and below.
    EXPECT_EQ(w.house().pictureRect(), Rect(64, 36, 1152, 648));
    tapAt(w, w.house().closeButtonRect().center());
    EXPECT_FALSE(w.house().readyToShow);
    ASSERT_TRUE(w.runUntilIdle());
    // Comparing the whole list also catches a second answer to the same request, not just a wrong
    // first one.
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    auto logs = w.server().requestsTo(contract::kAdPlayedLogPath);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].field("ad_network"), "velmorainterstitial");
    EXPECT_EQ(logs[0].field("ad_id"), kAd);
    EXPECT_TRUE(w.idleAndRestored());
    // The next ad is chosen at once; its picture comes from the device.
    w.pumpSeconds(1);
    // One choice was made before the show and one after the close, while the picture count stays
    // at one because the kept file serves the same ad again.
    EXPECT_EQ(w.server().requestsTo(contract::kInterstitialPath).size(), 2u);
    EXPECT_EQ(w.server().requestsTo(kLandscapePicture).size(), 1u);
    EXPECT_EQ(w.house().isReady, kAd);
}

TEST(HouseInterstitial, TheBackKeyClosesItOnceItHasOpened) {
    AdsWorld w(houseFirst());
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    // Opening takes 38 x 0.03 = 1.14 s, so after 1.5 s the key is no longer ignored.
    w.pumpSeconds(1.5f);
    w.harness().tapKey(KeyCode::Escape);
    w.pump(1);
    EXPECT_FALSE(w.house().readyToShow);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
}

TEST(HouseInterstitial, ATapOnThePictureOpensTheStoreLinkAndTheReturnClosesIt) {
    AdsWorld w(houseFirst());
    // The hook is held globally and can outlive this function's locals when an ASSERT returns
    // early, so the list is shared with the hook instead of being captured by reference.
    auto opened = std::make_shared<std::vector<std::string>>();
    App::setOpenUrlHook([opened](const std::string& url) { opened->push_back(url); });
    // The answer is an address on a host the server names: it is opened, never posted to.
    w.server().setFault(contract::kInterstitialRedirectPath,
                        maker::Fault::textBody(w.server().httpsBaseUrl() + "/steal/?id=" + kAd));
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    w.pumpSeconds(1.5f);
    // The point lies inside the picture, which spans 64 to 1216 across and 36 to 684 down, so it
    // counts as a click on the ad.
    tapAt(w, Vector2(300, 400));
    w.pumpSeconds(0.5f);
    auto posts = w.server().requestsTo(contract::kInterstitialRedirectPath);
    ASSERT_EQ(posts.size(), 1u);
    // The ad id travels twice, as the bare query string and as a form field, and both must name
    // the ad that was on screen.
    EXPECT_EQ(posts[0].query, kAd);
    EXPECT_EQ(posts[0].field("velmoraadid"), kAd);
    EXPECT_TRUE(w.server().requestsTo("/steal/").empty());
    ASSERT_EQ(opened->size(), 1u);
    // The address is not opened letter for letter: the slash before the question mark is dropped,
    // so "/steal/?id=" becomes "/steal?id=".
    EXPECT_EQ((*opened)[0], w.server().httpsBaseUrl() + "/steal?id=" + kAd);
    EXPECT_TRUE(w.house().readyToShow);  // still on screen until the app comes back
    // The pause and return stand for the visit to the store; coming back, not the tap itself, is
    // what closes the ad and lets the request be answered.
    w.harness().pauseApp(3);
    w.pump(1);
    EXPECT_FALSE(w.house().readyToShow);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    // The hook is global, so it is cleared to keep later tests from writing into this list.
    App::setOpenUrlHook(nullptr);
}

TEST(HouseInterstitial, BadAnswersLeaveNothingReadyNothingKeptAndTheRequestAnswered) {
    struct Case {
        const char* what;
        std::string path;
        maker::Fault fault;
        const char* answer;
    };
    // The bytes C2 A7 are the section sign in UTF-8, which separates the fields of a choice: the
    // first is the name, the third the portrait address, the fifth the landscape one. The literal
    // before "file:" is split because the f would otherwise be read as another hex digit of the
    // escape.
    const Case cases[] = {
        {"choice 404", contract::kInterstitialPath, maker::Fault::httpStatus(404), nullptr},
        {"choice 'Not Found'", contract::kInterstitialPath, maker::Fault::notFoundBody(), nullptr},
        {"choice without fields", contract::kInterstitialPath, {}, "just some words"},
        {"choice naming only dots", contract::kInterstitialPath, {}, "..\xC2\xA7x\xC2\xA7x\xC2\xA7x\xC2\xA7x"},
        {"picture 500", kLandscapePicture, maker::Fault::httpStatus(500), nullptr},
        {"picture does not decode", kLandscapePicture, {}, "GIF89a, or rather not"},
        {"picture address not a web address", contract::kInterstitialPath, {},
         "com.velmora.jellyjump\xC2\xA7x\xC2\xA7" "file:///etc/passwd\xC2\xA7x\xC2\xA7javascript:alert(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldOptions o = houseFirst();
        // The bad answer has to be in place before the world makes its first choice, which happens
        // during construction, so it goes in through the options and not afterwards.
        o.serverSetup = [&c](maker::MakerServer& s) {
            // A case with a text replaces the answer's body; a null text means that the case's
            // fault is used instead.
            if (c.answer) s.setAnswer(c.path, c.answer);
            else s.setFault(c.path, c.fault);
        };
        AdsWorld w(o);
        EXPECT_EQ(w.house().isReady, "");
        EXPECT_TRUE(cacheFiles("interstitial").empty());
        AnswerLog& a = w.sender();
        w.request("VelmoraShowVideoAd", a);
        ASSERT_TRUE(w.runUntilIdle());
        // Only the number of answers is fixed here, not the value: whatever went wrong, the caller
        // must hear back exactly once.
        EXPECT_EQ(a.answers.size(), 1u);
        EXPECT_EQ(w.player().adsShown(), 0);
    }
}

TEST(HouseInterstitial, ServerGivenNamesStayInsideTheMediaCache) {
    WorldOptions o = houseFirst();
    o.serverSetup = [](maker::MakerServer& s) {
        std::string base = s.httpsBaseUrl() + maker::SampleContent::kInterstitialMedia;
        // The name field climbs three folders up while both picture addresses stay valid, so the
        // download succeeds and the name alone decides where the file lands. Only the last part,
        // "escaped", is expected to remain.
        s.setAnswer(contract::kInterstitialPath, "../../../escaped\xC2\xA7x\xC2\xA7" + base + kAd + ".png\xC2\xA7x\xC2\xA7" +
                                                     base + kAd + "_landscape.png");
    };
    AdsWorld w(o);
    EXPECT_EQ(w.house().isReady, "escaped");
    EXPECT_EQ(cacheFiles("interstitial"), std::vector<std::string>{"escaped_landscape.jpg"});
    std::error_code ec;
    // The whole data directory is walked, so a copy written to another folder beneath it is
    // noticed as well as the one in the cache.
    for (const auto& e : std::filesystem::recursive_directory_iterator(w.harness().dataDir(), ec))
        if (e.path().filename().string().find("escaped") != std::string::npos) {
            EXPECT_EQ(e.path().parent_path().string(), VMSave::createdirectories("interstitial"));
        }
}

TEST(HouseInterstitial, AMissingPictureFallsBackToTheOtherOrientation) {
    WorldOptions o = houseFirst();
    o.serverSetup = [](maker::MakerServer& s) { s.setFault(kLandscapePicture, maker::Fault::httpStatus(404)); };
    AdsWorld w(o);
    // On a landscape screen only the landscape picture is wanted, so its 404 leaves nothing ready
    // even though the portrait one could be had.
    ASSERT_EQ(w.house().isReady, "");
    // The device was turned once, so both pictures are wanted; only the portrait one comes.
    w.house().autoRotateScreenOrientation = true;
    // Clearing the flag makes the component begin again, now under the setting that asks for both
    // orientations.
    w.house().started = false;
    w.pumpSeconds(1);
    ASSERT_EQ(w.house().isReady, kAd);
    EXPECT_EQ(w.house().ImageLandscape, nullptr);
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    // The screen is still landscape, but with that picture null the portrait one is chosen to fill
    // in.
    EXPECT_EQ(w.house().pictureForScreen(), w.house().ImagePortrait);
    w.pumpSeconds(1.5f);
    tapAt(w, w.house().closeButtonRect().center());
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(a.answers, std::vector<bool>{true});

    // With no picture at all the show ends at once and the request is answered.
    for (int i = 0; i < 600 && w.house().fetching(); ++i) w.pump(1);  // the next ad's choice
    w.houseAdReady("lost");
    w.house().ImagePortrait.reset();
    w.house().ImageLandscape.reset();
    AnswerLog& b = w.sender();
    w.request("VelmoraShowVideoAd", b);
    ASSERT_TRUE(w.runUntilIdle());
    EXPECT_EQ(b.answers.size(), 1u);
}

TEST(HouseInterstitial, TurningTheDeviceWithOnePictureReadyFetchesBoth) {
    AdsWorld w(houseFirst());
    ASSERT_EQ(w.house().orientation, "Landscape");
    // Size and orientation are changed together so that the screen state stays consistent,
    // whichever of them is read.
    ScreenState& s = Screen::state();
    std::swap(s.width, s.height);
    s.orientation = ScreenOrientation::Portrait;
    w.pumpSeconds(1);
    EXPECT_EQ(w.house().orientation, "Autorotate");
    EXPECT_EQ(w.house().isReady, kAd);
    EXPECT_EQ(w.server().requestsTo(kPortraitPicture).size(), 1u);
    EXPECT_EQ(w.server().requestsTo(kLandscapePicture).size(), 1u);  // the kept one is reused
}

TEST(OfflineInterstitial, ItsRingFillsOverTheCountdownAndStartsOverAfterAPause) {
    WorldOptions o;
    o.configure = [](AdPlayer& p) { p.VelmoraNoConnectionActive = true; };
    AdsWorld w(o);
    w.setOnline(false);
    // The argument includes inactive objects in the search, as the offline ad is not showing yet.
    auto* offline = w.player().sceneObject().getComponentInChildren<velmoraNoConnection>(true);
    ASSERT_TRUE(offline && offline->adCanvas && offline->timer);
    auto* ring = offline->timer->getComponent<ui::Image>();
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    w.pump(2);
    EXPECT_TRUE(offline->adCanvas->activeInHierarchy());
    EXPECT_LT(ring->fillAmount, 0.02f);
    w.pumpSeconds(7.5f);
    // The full countdown is 15 s, so 7.5 s fills half the ring; the tolerance of 0.02 allows for
    // 0.3 s of frame rounding.
    EXPECT_NEAR(ring->fillAmount, 0.5f, 0.02f);
    // A pause starts the countdown over: the ad ends 15 s after the return, the ring full then.
    w.harness().pauseApp(4);
    w.pumpSeconds(14);
    EXPECT_TRUE(a.answers.empty());
    // After the restart 14 of 15 s have passed, about 0.93 of the ring. Had the time before the
    // pause counted, the ad would have ended by now.
    EXPECT_LT(ring->fillAmount, 1.0f);
    w.pumpSeconds(1.5f);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(ring->fillAmount, 1.0f);
    EXPECT_FALSE(offline->adCanvas->activeInHierarchy());
}

TEST(OfflineInterstitial, EndsWithinAFrameOnceAConnectionIsReported) {
    WorldOptions o;
    o.configure = [](AdPlayer& p) { p.VelmoraNoConnectionActive = true; };
    AdsWorld w(o);
    w.setOnline(false);
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    // Three seconds is far short of the 15 s countdown, so the answer below can only come from the
    // reported connection.
    w.pumpSeconds(3);
    ASSERT_TRUE(a.answers.empty());
    w.harness().setReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    w.pump(2);
    EXPECT_EQ(a.answers, std::vector<bool>{true});
}

TEST(OfflineInterstitial, APausedOrSlowedGameShowsNothingAndIsAnsweredNoAdSeenAtOnce) {
    for (float scale : {0.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        WorldOptions o;
        o.configure = [](AdPlayer& p) { p.VelmoraNoConnectionActive = true; };
        AdsWorld w(o);
        w.setOnline(false);
        auto* offline = w.player().sceneObject().getComponentInChildren<velmoraNoConnection>(true);
        ASSERT_TRUE(offline && offline->adCanvas);
        Time::setTimeScale(scale);
        AnswerLog& a = w.sender();
        w.request("VelmoraShowVideoAd", a);
        // No frame has been pumped since the request, so the refusal has to be given within the
        // request call itself.
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        w.pump(2);
        // Checked again after two frames to show that no second answer follows the immediate one.
        EXPECT_EQ(a.answers, std::vector<bool>{false});
        EXPECT_FALSE(offline->adCanvas->activeInHierarchy());
        EXPECT_EQ(w.player().adsShown(), 0);
        Time::setTimeScale(1);
        EXPECT_TRUE(w.idleAndRestored());
    }
}

TEST(BannersAroundFullScreenAds, TheBannerIsHiddenDuringTheAdAndComesBackAfterIt) {
    AdsWorld w(houseFirst());
    // The world's own banner object is removed first, so the manager created next is the one that
    // decides what is shown.
    destroyImmediate(&w.banners().sceneObject());
    cc::VelmoraAdsManager* manager = createVelmoraAdsManager();
    w.pumpSeconds(2);
    ASSERT_TRUE(manager->shownBanner().has_value());  // the house banner on a desktop
    AnswerLog& a = w.sender();
    w.request("VelmoraShowVideoAd", a);
    ASSERT_TRUE(w.runUntilStarted());
    w.pump(2);
    EXPECT_FALSE(manager->shownBanner().has_value());
    // The house ad stays until it is closed, so this long wait gives the banner's own timing ample
    // chance to bring it back too early.
    w.pumpSeconds(10);
    EXPECT_FALSE(manager->shownBanner().has_value()) << "the banner came back during the ad";
    w.pumpSeconds(1);
    tapAt(w, w.house().closeButtonRect().center());
    ASSERT_TRUE(w.runUntilIdle());
    w.pumpSeconds(2);
    EXPECT_TRUE(manager->shownBanner().has_value());
}

}  // namespace
}  // namespace cc::test
