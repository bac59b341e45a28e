// The app spot against the local maker server: the icon it draws and where, the store page a
// tap opens, the list posted once per run, icons kept across runs, bad answers, the reload
// interval and the per-frame animation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PromoWorld.h"
#include "framework/core/ServerContract.h"
#include "framework/core/VMSave.h"
#include "framework/promo/SpotPreDownload.h"
#include "framework/promo/SpotSetup.h"
#include "framework/promo/appSpot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/Texture2D.h"
#include "tools/makerserver/SampleContent.h"
#include "tools/makerserver/SampleMedia.h"

namespace cc::test {
namespace {

namespace c = cc::contract;

const std::vector<std::string> kSample = maker::SampleContent::appSpotEntries();

// Runs until the icon has grown to its full size.
bool untilIconShown(PromoWorld& w, float maxSeconds = 20) {
    // The icon is already drawn while it grows, so being drawn is not enough; tests that measure
    // or tap it need the growing to be over.
    return w.until([&] { return w.appIconDrawn() && w.app().IconGrowLoadON == false; }, maxSeconds);
}
// Shows and taps are counted under the same event name, so the newest value is the shown entry
// only as long as nobody has tapped. Nothing shown gives an empty string.
std::string shownEntry(PromoWorld& w) {
    auto shows = w.analytics("appspot", "appspot_click");
    return shows.empty() ? std::string() : shows.back();
}
// This is a total over the entries, so one request for each of them adds up to entries.size().
size_t iconRequests(PromoWorld& w, const std::vector<std::string>& entries) {
    size_t n = 0;
    for (const auto& e : entries) n += w.requestsTo(appIconPath(e));
    return n;
}

TEST(AppSpot, ShowsAWeightedIconInItsCornerAndATapOpensThatAppsStorePage) {
    PromoWorld w;
    ASSERT_TRUE(untilIconShown(w));
    const std::string entry = shownEntry(w);
    ASSERT_NE(std::find(kSample.begin(), kSample.end(), entry), kSample.end()) << entry;
    // 32 icon pixels, reduced by 1.8 for a desktop's 389 mm diagonal, at 720 / 128 screen
    // pixels per icon pixel: 100 pixels, 3 icon pixels (17 screen pixels) from the corner.
    Rect icon = *w.appIconDrawn();
    EXPECT_NEAR(icon.width, 100, 3);
    EXPECT_NEAR(icon.x, 17, 3);
    // Measured from the lower edge of the icon to the bottom of the screen. Together with the x
    // check this puts the icon in the lower left corner.
    EXPECT_NEAR(icon.yMax(), Screen::height() - 17, 3);

    const auto lists = w.server().requestsTo(c::kAppSpotListPath);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].field("app"), "coconutcup");
    EXPECT_EQ(lists[0].field("version"), "2");
    EXPECT_EQ(lists[0].field("pl"), "y");
    EXPECT_FALSE(lists[0].hasField("spottype"));

    w.tapAt(icon.center());
    // The link opens only after the redirect script has answered, so frames must run between the
    // tap and the checks.
    ASSERT_TRUE(w.until([&] { return !w.openedLinks().empty(); }));
    EXPECT_EQ(w.openedLinks(), std::vector<std::string>{"market://details?id=com.velmora." + entry});
    const auto clicks = w.server().requestsTo(c::kAppSpotRedirectPath);
    ASSERT_EQ(clicks.size(), 1u);
    // The entry is sent twice, as the query of the address and as a form field, and both must name
    // the icon that was shown.
    EXPECT_EQ(clicks[0].query, entry + ".png");
    EXPECT_EQ(clicks[0].field("redirect_id"), entry + ".png");
    EXPECT_EQ(clicks[0].field("app"), "coconutcup");
    EXPECT_EQ(w.analytics("appspot", "appspot_click").size(), 2u) << "the show and the click";
}

TEST(AppSpot, IconsAreKeptAcrossRunsSoASecondRunPostsTheListButFetchesNoIcon) {
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("cc-appspot-runs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())))
                                .string();
    // Icons left by an earlier, aborted run would be found in the cache, and the first pass would
    // then fetch nothing.
    std::filesystem::remove_all(dir);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        // The world lives for one pass of the loop, so its end is the end of a run. Only the files
        // in dir are carried over to the next.
        PromoWorld w({.dataDir = dir});
        ASSERT_TRUE(untilIconShown(w));
        // The spot can show its icon before the others have been fetched. Counting requests or
        // files before the pre-download is done would give too few.
        ASSERT_TRUE(w.until([] {
            auto* p = SceneObject::findObjectOfType<appSpotPreDownload>();
            return p && p->finished();
        }));
        EXPECT_EQ(w.requestsTo(c::kAppSpotListPath), 1u);
        EXPECT_EQ(iconRequests(w, kSample), run == 1 ? kSample.size() : 0u);
        EXPECT_EQ(w.cached("appspot"), (std::vector<std::string>{"islandhopper.png", "jellyjump.png", "moonbakery.png"}));
        // In the second run this map is filled from the cached files, since no icon was requested.
        EXPECT_EQ(w.global().appSpotsImgAndroid.size(), kSample.size());
    }
    std::filesystem::remove_all(dir);
}

TEST(AppSpot, TheListIsPostedOncePerRunWhoeverAsksForIt) {
    for (bool preDownload : {true, false}) {
        SCOPED_TRACE(preDownload ? "with the pre-download" : "spots only");
        PromoWorld w({.preDownload = preDownload});
        ASSERT_TRUE(untilIconShown(w));
        // A later scene's spot, and the second pre-download that a later scene would bring.
        destroy(&w.app().sceneObject());
        if (preDownload) SceneObject::create("Second Predownload")->addComponent<appSpotPreDownload>();
        appSpot* later = promo::createAppSpot({ScreenAnchor::LeftTop});
        ASSERT_TRUE(w.until([&] { return later->appSpotShow; }));
        // Extra time for a second post that should not happen; an immediate count could miss it.
        w.seconds(3);
        EXPECT_EQ(w.requestsTo(c::kAppSpotListPath), 1u);
        // The second pre-download has to remove itself, so one is left, and none where the world
        // was built without it.
        EXPECT_EQ(SceneObject::findObjectsOfType<appSpotPreDownload>().size(), preDownload ? 1u : 0u);
    }
}

TEST(AppSpot, OnlyTheEntriesADrawCanPickAreDownloaded) {
    // Twelve names are two more than a draw can pick from, so the list shows where the downloads
    // stop.
    std::string list = "600";
    std::vector<std::string> entries;
    for (int i = 0; i < 12; ++i) entries.push_back("app" + std::to_string(i));
    for (const auto& e : entries) list += "," + e;
    PromoWorld w({.appSpot = false, .server = [&](maker::MakerServer& s) { s.setAnswer(c::kAppSpotListPath, list); }});
    // There is no spot in this world, so every icon request comes from the pre-download.
    ASSERT_TRUE(w.until([] { return SceneObject::findObjectOfType<appSpotPreDownload>()->finished(); }));
    // app0 to app9 are fetched once each; app10 and app11 are not asked for.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(w.requestsTo(appIconPath(entries[i])), i < 10 ? 1u : 0u) << entries[i];
    EXPECT_EQ(w.global().appSpotsImgAndroid.size(), 10u);
}

TEST(AppSpot, BadListAnswersShowWhatTheyCanAndKeepNothingBad) {
    struct Case {
        const char* what;
        std::function<void(maker::MakerServer&)> setup;
        std::string shows;  // "" for nothing
    };
    std::string huge(3 * 1024 * 1024, 'x');
    // The first four characters become "600,", so the answer is a valid number followed by a
    // single name of 3145724 characters. The number must not be what makes it fail.
    huge.replace(0, 4, "600,");
    auto answer = [](std::string body) {
        // The text is captured by value, because the returned function runs later, when the world
        // for its case is built.
        return [body](maker::MakerServer& s) { s.setAnswer(c::kAppSpotListPath, body); };
    };
    const Case cases[] = {
        {"empty", answer(""), ""},
        {"one character", answer("1"), ""},
        {"missing fields", answer("600,,,"), ""},
        {"'Not Found'", [](maker::MakerServer& s) { s.setFault(c::kAppSpotListPath, maker::Fault::notFoundBody()); }, ""},
        {"status 500", [](maker::MakerServer& s) { s.setFault(c::kAppSpotListPath, maker::Fault::httpStatus(500)); }, ""},
        {"dropped", [](maker::MakerServer& s) { s.setFault(c::kAppSpotListPath, maker::Fault::dropConnection()); }, ""},
        {"one name far too long", answer(huge), ""},
        {"names that leave the cache folder",
         [](maker::MakerServer& s) {
             // Four of the five names contain a step upwards or start at the root. They must be
             // skipped one by one without giving up the list, so the last name is still shown.
             s.setAnswer(c::kAppSpotListPath, "600,../../evil,..,a/../../evil2,/etc/evil3,jellyjump");
             // A server that would even send pictures for them.
             std::vector<uint8_t> png = maker::samplePng(128, 128, "evil");
             for (const char* bad : {"../../evil", "a/../../evil2", "/etc/evil3"})
                 s.setAnswer(appIconPath(bad), std::string(png.begin(), png.end()), "image/png");
         },
         "jellyjump"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PromoWorld w({.server = k.setup});
        // The cases that show nothing use up the whole wait, so it is kept shorter than the usual
        // 20 seconds.
        const bool shown = untilIconShown(w, 6);
        EXPECT_EQ(shown, !k.shows.empty());
        EXPECT_EQ(shownEntry(w), k.shows);
        // A failed or useless answer also counts as the one post of the run: it is not tried
        // again.
        EXPECT_EQ(w.requestsTo(c::kAppSpotListPath), 1u);
        const std::vector<std::string> cached = w.cached("appspot");
        EXPECT_EQ(cached, k.shows.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.shows + ".png"});
        // The whole data directory is searched and not just the cache, since a name with ".."
        // would put its file somewhere else.
        for (const auto& e : std::filesystem::recursive_directory_iterator(w.harness().dataDir()))
            EXPECT_EQ(e.path().filename().string().find("evil"), std::string::npos) << e.path();
    }
}

TEST(AppSpot, IconsAreDecodedBeforeTheyAreCachedAndABadCachedIconIsDropped) {
    {
        SCOPED_TRACE("the server's icons do not decode");
        // The answer claims to be a PNG but holds text, so the decision must come from decoding it
        // and not from the content type.
        PromoWorld w({.server = [](maker::MakerServer& s) {
            for (const auto& e : kSample) s.setAnswer(appIconPath(e), "<html>no picture</html>", "image/png");
        }});
        EXPECT_FALSE(untilIconShown(w, 6));
        EXPECT_TRUE(w.cached("appspot").empty());
        EXPECT_EQ(iconRequests(w, kSample), kSample.size()) << "each tried once, by the pre-download";
        EXPECT_TRUE(w.analytics("appspot", "appspot_click").empty());
    }
    {
        SCOPED_TRACE("a damaged icon in the cache");
        // With a single entry in the list the draw has no choice but the icon that is damaged
        // below.
        PromoWorld w({.server = [](maker::MakerServer& s) { s.setAnswer(c::kAppSpotListPath, "600,jellyjump"); }});
        {
            // The unnamed stream is closed at the end of the statement, so the file is complete on
            // disk before the frames run. createdirectories also makes the folder if it is not
            // there yet.
            std::ofstream(VMSave::createdirectories("appspot") + "/jellyjump.png") << "\x89PNG truncated";
        }
        ASSERT_TRUE(untilIconShown(w));
        // One request shows that the bad file was not accepted as cached and that its replacement
        // was fetched just once.
        EXPECT_EQ(w.requestsTo(appIconPath("jellyjump")), 1u);
        std::vector<uint8_t> kept;
        ASSERT_TRUE(VMSave::ReadData(VMSave::createdirectories("appspot") + "/jellyjump.png", kept));
        EXPECT_TRUE(Texture2D::decode(kept.data(), kept.size(), "kept"));
    }
}

TEST(AppSpot, ServerNamesGoIntoUrlsEncodedAndIntoTheCacheAsTheyAre) {
    // (The local server keys its given answers by the path before any "?", so none here.)
    const std::string name = "jelly jump #1&top";
    PromoWorld w({.server = [&](maker::MakerServer& s) {
        s.setAnswer(c::kAppSpotListPath, "600," + name);
        // The server's own sample names are plain; this one is served from a given answer.
        std::vector<uint8_t> png = maker::samplePng(128, 128, "x");
        s.setAnswer(appIconPath(name), std::string(png.begin(), png.end()), "image/png");
    }});
    ASSERT_TRUE(untilIconShown(w));
    EXPECT_EQ(w.requestsTo(appIconPath(name)), 1u) << "the whole name arrived as one path segment";
    EXPECT_EQ(w.cached("appspot"), std::vector<std::string>{name + ".png"});
    w.tapAt(w.appIconDrawn()->center());
    ASSERT_TRUE(w.until([&] { return w.requestsTo(c::kAppSpotRedirectPath) == 1; }));
    const auto click = w.server().requestsTo(c::kAppSpotRedirectPath)[0];
    // Space, "#" and "&" become %20, %23 and %26 in the address, while the form field decodes to
    // the plain name again.
    EXPECT_EQ(click.query, "jelly%20jump%20%231%26top.png");
    EXPECT_EQ(click.field("redirect_id"), name + ".png");
}

TEST(AppSpot, ALinkAnswerIsRepairedAndOnlyAStoreOrWebLinkOpens) {
    struct Case {
        const char* answer;
        const char* opened;  // "" for nothing
        const char* clickValue;
    };
    // In the first case the slash before "?" is removed, and the click is counted with the part
    // from "id=" on. The other two are counted with their whole text although they open nothing.
    for (const Case k : {Case{"market://details/?id=com.velmora.jellyjump", "market://details?id=com.velmora.jellyjump",
                              "id=com.velmora.jellyjump"},
                         Case{"javascript:alert(1)", "", "javascript:alert(1)"},
                         Case{"intent://evil#Intent;end", "", "intent://evil#Intent;end"}}) {
        SCOPED_TRACE(k.answer);
        PromoWorld w({.server = [&](maker::MakerServer& s) { s.setAnswer(c::kAppSpotRedirectPath, k.answer); }});
        ASSERT_TRUE(untilIconShown(w));
        w.tapAt(w.appIconDrawn()->center());
        // The wait is on the click count and not on an opened link, because two of the three cases
        // never open one.
        ASSERT_TRUE(w.until([&] { return w.analytics("appspot", "appspot_click").size() == 2; }));
        EXPECT_EQ(w.analytics("appspot", "appspot_click").back(), k.clickValue);
        if (*k.opened) EXPECT_EQ(w.openedLinks(), std::vector<std::string>{k.opened});
        else EXPECT_TRUE(w.openedLinks().empty());
    }
}

TEST(AppSpot, TheListNumberSetsTheRedrawIntervalWhenItIsAboveTen) {
    struct Case {
        const char* list;
        float interval;
    };
    // 600 is above ten and is used as the interval in seconds. 5 is not, so the default of 300
    // applies.
    for (const Case k : {Case{"600,islandhopper,jellyjump", 600}, Case{"5,islandhopper,jellyjump", 300}}) {
        SCOPED_TRACE(k.list);
        PromoWorld w({.server = [&](maker::MakerServer& s) { s.setAnswer(c::kAppSpotListPath, k.list); }});
        ASSERT_TRUE(untilIconShown(w));
        ASSERT_EQ(w.analytics("appspot", "appspot_click").size(), 1u);
        // Moves only the clock: with the 4 seconds run next the spot is still 6 seconds short of
        // its interval. The 12 added later take it about 6 seconds past.
        w.harness().advanceRealTime(k.interval - 10);
        w.seconds(4);
        EXPECT_EQ(w.analytics("appspot", "appspot_click").size(), 1u) << "too early for a new draw";
        w.harness().advanceRealTime(12);
        // The new draw waits its 2 s of game time, then grows in from nothing.
        w.seconds(1.0f);
        EXPECT_TRUE(w.appIconDrawn()) << "the old icon stays until the new one is in";
        ASSERT_TRUE(w.until([&] { return w.analytics("appspot", "appspot_click").size() == 2; }, 4));
        // One frame after the draw was counted the icon has barely begun to grow, so its width
        // must be under half of the full 100 pixels.
        w.frames(1);
        EXPECT_LT(w.appIconDrawn()->width, 50) << "a new draw grows in again";
        EXPECT_EQ(w.requestsTo(c::kAppSpotListPath), 1u) << "a redraw does not post the list again";
    }
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

// Frames during which `drawn` held, from now until it stops holding (at most `limit`).
int framesWhile(PromoWorld& w, const std::function<bool()>& drawn, bool busyInput, int limit = 1200) {
    int n = 0;
    // The limit keeps a state that never ends from hanging the test: the count then comes back as
    // the limit and fails the comparison.
    for (int i = 0; i < limit && drawn(); ++i, ++n) {
        // Key presses are input events: each one adds a layout and an event pass to the frame.
        for (KeyCode k : {KeyCode::J, KeyCode::K, KeyCode::L}) {
            // Keys go down on even frames and up on odd ones, so every frame carries three input
            // events and none of them repeats a key already held.
            if (busyInput && i % 2 == 0) w.harness().pressKey(k);
            if (busyInput && i % 2 == 1) w.harness().releaseKey(k);
        }
        w.frames(1);
    }
    return n;
}

TEST(AppSpot, TheGrowInAndTheSpinnerMoveOncePerFrameHoweverManyEventsTheFrameHas) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "three key presses every other frame" : "no input");
        PromoWorld w({.server = [](maker::MakerServer& s) {
            // A link that never comes: the spinner runs to its limit.
            s.setFault(c::kAppSpotRedirectPath, maker::Fault::delay(30));
        }});
        // Waits just for the first drawing and not for the full size, since the growing itself is
        // what gets counted next.
        ASSERT_TRUE(w.until([&] { return w.appIconDrawn().has_value(); }));
        // 100 pixels on the quarter-pixel grid (400 units) at 350 units a second: about 69 frames.
        const float full = w.app().rectIconSize / 4;
        // The half pixel of slack ends the count when the icon is practically full size, without
        // relying on an exact float match.
        const int growing = framesWhile(w, [&] { return w.appIconDrawn() && w.appIconDrawn()->width < full - 0.5f; }, busy);
        EXPECT_NEAR(growing, 400 / 350.0 * 60, 3);
        w.tapAt(w.appIconDrawn()->center());
        ASSERT_TRUE(w.spinnerDrawn());
        // Five seconds of game time at 60 frames a second (two already ran in the tap).
        EXPECT_NEAR(framesWhile(w, [&] { return w.spinnerDrawn(); }, busy) + 2, 300, 3);
    }
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

TEST(AppSpot, APremiumBuildShowsNothingAndCountsNothingAndAFamilyBuildCanRemoveIt) {
    {
        SCOPED_TRACE("family build, spot marked for it");
        // Two settings are needed: the app is a family build, and this spot is marked to be
        // removed in one.
        PromoWorld w({.familyApp = true, .deactivateOnFamilyApp = true});
        w.seconds(4);
        EXPECT_FALSE(w.app().sceneObject().activeSelf());
        EXPECT_FALSE(w.appIconDrawn());
    }
    {
        SCOPED_TRACE("premium from the start");
        PromoWorld w({.premiumApp = true});
        w.seconds(4);
        EXPECT_FALSE(w.appIconDrawn());
        // Hiding the icon would not be enough; a premium app does not even ask for the list.
        EXPECT_EQ(w.requestsTo(c::kAppSpotListPath), 0u);
    }
    {
        SCOPED_TRACE("premium switched on while the icon loads, then while it shows");
        PromoWorld w({.preDownload = false});
        // One second falls into the spot's first wait, so premium is switched on before there is
        // an icon to draw.
        w.seconds(1);
        w.global().premiumApp = true;
        w.seconds(4);
        EXPECT_FALSE(w.appIconDrawn());
        EXPECT_TRUE(w.analytics("appspot", "appspot_click").empty()) << "loaded, but nobody saw it";
        w.global().premiumApp = false;
        ASSERT_TRUE(untilIconShown(w));
        // The show is counted when the icon becomes visible and not when it was loaded, so the
        // hidden time adds nothing.
        EXPECT_EQ(w.analytics("appspot", "appspot_click").size(), 1u);
        w.global().premiumApp = true;
        // A single frame must do: the premium flag is looked at while drawing and not only when an
        // icon is loaded.
        w.frames(1);
        EXPECT_FALSE(w.appIconDrawn());
    }
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

TEST(AppSpot, ADialogThatHidesTheSpotWhileItLoadsOrSpinsDoesNotLoseIt) {
    PromoWorld w({.preDownload = false});
    // The rating prompt or the consent panel hides the spot by name during its first wait.
    w.seconds(1);
    SceneObject* spot = SceneObject::find("App Spot Android");
    ASSERT_TRUE(spot);
    spot->setActive(false);
    // Hidden for longer than a normal load takes, so a load that went on unseen or was lost for
    // good would show up afterwards.
    w.seconds(5);
    spot->setActive(true);
    ASSERT_TRUE(untilIconShown(w, 6)) << "shown again, it loads its icon";
    // Hidden while its spinner is up, it comes back without one and a tap asks again.
    w.server().setFault(c::kAppSpotRedirectPath, maker::Fault::delay(30));
    w.tapAt(w.appIconDrawn()->center());
    ASSERT_TRUE(w.spinnerDrawn());
    spot->setActive(false);
    w.frames(2);
    spot->setActive(true);
    w.frames(2);
    EXPECT_FALSE(w.spinnerDrawn());
    w.tapAt(w.appIconDrawn()->center());
    // The second tap proves that the state was reset too: a click-through still marked as running
    // would swallow it.
    EXPECT_TRUE(w.spinnerDrawn());
    // Loading was started over when the spot came back, but the list from the first post was used
    // again.
    EXPECT_EQ(w.requestsTo(c::kAppSpotListPath), 1u);
    // The stopped click-through left no request object behind: only the new one is open.
    w.frames(1);
    size_t open = 0;
    // The comparison gives 0 or 1, so adding it counts the objects with this name.
    for (SceneObject* o : SceneObject::allObjects(true)) open += o->name() == "VMWebInstance";
    EXPECT_EQ(open, 1u);
}

}  // namespace
}  // namespace cc::test

namespace cc::test {
namespace {

TEST(AppSpot, ABuiltInIconIsShownFromTheAppAndNeitherFetchedNorCached) {
    // "app_3" ships in the asset tree under _VelmoraBasic/as/.
    PromoWorld w({.server = [](maker::MakerServer& s) { s.setAnswer(c::kAppSpotListPath, "600,app_3"); }});
    // The list holds only this entry, so the icon that appears can be no other.
    ASSERT_TRUE(untilIconShown(w));
    EXPECT_EQ(shownEntry(w), "app_3");
    // Not fetched means that the app's own assets are looked through before the server is asked,
    // and an icon found there needs no copy in the cache.
    EXPECT_EQ(w.requestsTo(appIconPath("app_3")), 0u);
    EXPECT_TRUE(w.cached("appspot").empty());
}

}  // namespace
}  // namespace cc::test
