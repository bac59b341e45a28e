// Start-up against a server that misbehaves, a player who taps the picture, a consent that is
// withdrawn and a birth year that is still missing: start-up always reaches the main menu (or
// waits where it must), opens only real store links, and keeps nothing bad in its cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "StartupWorld.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "platform/core/Log.h"
#include "platform/engine/App.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/ImageWrite.h"

using namespace cc;
using namespace cc::test;

namespace {
// The server path whose picture start-up shows by default. The cache keeps it under
// vm_sys_media/pp/ with the same file name, and the click report sends that name without its
// ending.
constexpr const char* kPicturePath = "/media/pp/com.velmora.islandhopper_landscape.jpg";

// The server is shared by all the worlds, so this has to run before each start whose requests are
// counted or whose answers are changed.
void resetServer() {
    maker::MakerServer& s = startupServer();
    s.clearFaults();
    s.clearAnswers();
    s.clearRequests();
}

std::string base() { return startupServer().httpsBaseUrl(); }

// The pre-ad or post-ad draws its picture, or start-up has gone on without it: to the scene
// `next`, or (-1) out of the app.
bool shownOrLeft(StartupWorld& w, int next) {
    // Seeing the picture wins over having moved on, so a caller must check afterwards which of the
    // two ended the wait. The pre-ad pointer may be null once its scene has gone.
    if (CallJavaBridge* p = w.preAd(); p && p->preadAlreadyShown) return true;
    return next < 0 ? w.quit() : Scenes::activeScene().buildIndex == next;
}

std::string jpegBytes(int w, int h) {
    // Four bytes a pixel, all of one value: 64 by 40 makes 10240 bytes. Only a picture that
    // decodes is needed, not what it shows.
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 180);
    const std::vector<uint8_t> bytes = ImageWrite::encodeJpeg(w, h, rgba);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

// Start-up asks for an address first and then for the picture at it. Each case breaks one of the
// two and leaves the other working, so a failure points to one exchange.
TEST(StartupBadInput, EveryBrokenAnswerStillReachesTheMainMenuWithOneLineAndNothingCached) {
    struct Case {
        const char* name;
        const char* path;  // the exchange that misbehaves
        maker::Fault fault;
    };
    const std::string html = "<!doctype html><html><body><h1>Maintenance</h1></body></html>";
    // The huge body is 9u << 20, or 9437184 bytes. The two cases that point back at their own path
    // check that following an address cannot go round for ever.
    const Case cases[] = {
        {"empty address answer", contract::kPreadPath, maker::Fault::textBody("")},
        {"one-character address answer", contract::kPreadPath, maker::Fault::oneCharacterBody()},
        {"HTML address answer", contract::kPreadPath, maker::Fault::textBody(html)},
        {"address answer 404", contract::kPreadPath, maker::Fault::httpStatus(404)},
        {"address answer dropped", contract::kPreadPath, maker::Fault::dropConnection()},
        {"address pointing back at itself", contract::kPreadPath,
         maker::Fault::urlBody(std::string("https://localhost:") + std::to_string(startupServer().httpsPort()) +
                               contract::kPreadPath)},
        {"picture 404", kPicturePath, maker::Fault::httpStatus(404)},
        {"picture that does not decode", kPicturePath, maker::Fault::textBody("GIF89a, or so it says")},
        {"huge picture body", kPicturePath, maker::Fault::textBody(std::string(9u << 20, 'x'))},
        {"picture body redirect", kPicturePath, maker::Fault::urlBody(base() + kPicturePath)},
        {"picture dropped", kPicturePath, maker::Fault::dropConnection()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetServer();
        startupServer().setFault(c.path, c.fault);
        LogCapture log;
        StartupWorld w;
        // The limit is counted in steps, sixty to the second: 60 * 30 = 1800.
        EXPECT_TRUE(w.runUntilScene(1, 60 * 30)) << "the main menu within 30 seconds";
        EXPECT_TRUE(w.cachedFiles().empty()) << "nothing bad is kept";
        // Failures are logged under one of two prefixes depending on where they are noticed, so
        // the counts are added up.
        EXPECT_GE(log.count("Pread --- ") + log.count("VMWEB ERROR"), 1) << log.text();
        // The first scene runs once and the main menu follows; a failure must not start the app
        // over.
        EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{0, 1}));
    }
}

TEST(StartupBadInput, AServerGivenNameIsCutToASafeFileNameAndFoundAgainNextTime) {
    resetServer();
    // 12 + 200 + 14 = 226 characters, well beyond the 120 allowed for a cached name.
    const std::string longName = "com.velmora." + std::string(200, 'a') + "_landscape.jpg";
    const std::string path = std::string("/pictures/") + longName;
    // The address ends in a line break, so the test also needs that to be dropped before the
    // picture is asked for.
    startupServer().setAnswer(contract::kPreadPath, base() + path + "\n");
    startupServer().setAnswer(path, jpegBytes(64, 40));
    // The folder is declared outside the inner block so that it outlives the first world and the
    // second one finds the cache filled.
    DataDir dir;
    {
        StartupWorld w({.dataDir = dir.path});
        ASSERT_TRUE(w.runUntilPictureShows());
        const auto files = w.cachedFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_LE(files[0].size(), 120u);
        // The cut has to come out of the middle or the front of the name, because the extension
        // must survive it.
        EXPECT_EQ(files[0].substr(files[0].size() - 4), ".jpg");
    }
    // Only what the second start asks for may count below.
    startupServer().clearRequests();
    StartupWorld again({.dataDir = dir.path});
    ASSERT_TRUE(again.runUntilPictureShows());
    // If saving and looking up shortened the name differently, the picture would be downloaded a
    // second time here.
    EXPECT_TRUE(startupServer().requestsTo(path).empty()) << "the cut name is the one looked up";
}

TEST(StartupBadInput, ACachedPictureThatNoLongerDecodesIsDroppedAndReplaced) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        resetServer();
        DataDir dir;
        const std::string broken = dir.path + "/vm_sys_media/pp/com.velmora.islandhopper_landscape.jpg";
        std::filesystem::create_directories(dir.path + "/vm_sys_media/pp");
        // The unnamed stream closes at the end of this statement, so the file is complete on disk
        // before the world starts.
        std::ofstream(broken) << "half a picture";
        StartupWorld w({.dataDir = dir.path, .offline = offline});
        if (offline) {
            EXPECT_TRUE(w.runUntilScene(1, 600)) << "nothing to show: the main menu follows";
            EXPECT_FALSE(std::filesystem::exists(broken)) << "the broken file is gone";
            // Without a network there is no replacement to wait for, so the offline case ends
            // here.
            continue;
        }
        ASSERT_TRUE(w.runUntilPictureShows());
        EXPECT_EQ(startupServer().requestsTo(kPicturePath).size(), 1u) << "downloaded again";
        // The broken file holds 14 bytes, so a size above 100 can only come from the new download.
        EXPECT_GT(std::filesystem::file_size(broken), 100u) << "the good picture replaced the broken one";
    }
}

TEST(StartupLinks, ATapOnThePictureOpensOnlyAStoreOrWebLinkAndTheGameGoesOn) {
    struct Case {
        const char* answer;
        const char* opened;  // "" for nothing
    };
    // The store link comes back tidied, without the slash before the question mark. The other two
    // schemes must open nothing at all.
    for (const Case c : {Case{"market://details/?id=com.velmora.islandhopper", "market://details?id=com.velmora.islandhopper"},
                         Case{"javascript:alert(1)", ""}, Case{"intent://evil#Intent;end", ""}}) {
        SCOPED_TRACE(c.answer);
        resetServer();
        startupServer().setAnswer(contract::kPreadRedirectPath, c.answer);
        StartupWorld w;
        std::vector<std::string> opened;
        // The hook collects each address the app opens, and has to be set before the tap.
        App::setOpenUrlHook([&](const std::string& url) { opened.push_back(url); });
        ASSERT_TRUE(w.runUntilPictureShows());
        w.tapGui(w.preAd()->tapAreaRect());
        ASSERT_TRUE(w.runUntilScene(1));
        const auto clicks = startupServer().requestsTo(contract::kPreadRedirectPath);
        // The tap is reported in the refused cases too, because the link is judged only after the
        // server has answered.
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0].query, "com.velmora.islandhopper") << "the picture's name without _landscape";
        EXPECT_EQ(clicks[0].field("redirect_cache_id"), "");
        // The first character is enough to tell an expected link from the empty string.
        if (*c.opened) EXPECT_EQ(opened, (std::vector<std::string>{c.opened}));
        else EXPECT_TRUE(opened.empty());
    }
}

TEST(StartupAgeGate, UnderAgeVerificationNothingIsAskedUntilABirthYearIsStored) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck});
    // Two seconds' worth of steps, enough for a start that did not wait to have sent its request.
    w.pump(120);
    EXPECT_EQ(Scenes::activeScene().buildIndex, 0);
    EXPECT_TRUE(startupServer().requestsTo(contract::kPreadPath).empty()) << "no request before a birth year";
    EXPECT_TRUE(w.preAd()->stopGUI) << "the screen belongs to the age gate";
    // The age gate and consent dialog store the decision and the run's birth year.
    Prefs::setInt(key::kAgeVerification, 2001);
    // The gate itself is not played here: writing its results by hand tests only how start-up
    // picks them up. 1 is the accepted consent.
    Prefs::setInt(key::kConsentSet, 1);
    GlobalVariables::find()->ageVerifYear = 2001;
    EXPECT_TRUE(w.runUntilScene(1, 600)) << "after the gate no picture is shown";
    // The request held back above goes out once the year is known, and only once.
    EXPECT_EQ(startupServer().requestsTo(contract::kPreadPath).size(), 1u);
    EXPECT_FALSE(w.preAd() && w.preAd()->preadAlreadyShown);
}

TEST(StartupAgeGate, AStoredDecisionLetsTheNextStartPassAndGivesTheRunItsBirthYear) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck, .birthYear = 1996});
    ASSERT_TRUE(w.runUntilPictureShows()) << "a stored decision: the pre-ad shows";
    // No gate runs on this start, so the year in the global object must have been taken from the
    // stored decision.
    EXPECT_EQ(GlobalVariables::find()->ageVerifYear, 1996) << "the ads need not wait";
    w.tapGui(w.preAd()->closeButtonRect());
    EXPECT_TRUE(w.runUntilScene(1));
}

TEST(StartupConsent, WithdrawingConsentStartsTheAppOverOnceWithoutALoop) {
    resetServer();
    StartupWorld w({.birthYear = 1996});
    ASSERT_TRUE(w.runUntilPictureShows());
    w.tapGui(w.preAd()->closeButtonRect());
    ASSERT_TRUE(w.runUntilScene(1));
    // Kept only to compare addresses later; the object is destroyed by the reload and must not be
    // read through this pointer.
    GlobalVariables* before = GlobalVariables::find();
    // The withdrawal as the consent settings will make it: the decision goes, the global and
    // ad objects go with the scene, and the first scene starts over.
    for (const char* k : {key::kConsentSet, key::kAgeVerification, key::kAgeTag, key::kAgeSelection}) Prefs::deleteKey(k);
    // These objects otherwise outlive a scene change. Moved into the active scene, they are
    // destroyed with it on the load below; one that does not exist is skipped.
    for (const char* name : {kGlobalObjectName, kVideoAdsObjectName, kAdsManagerObjectName})
        if (SceneObject* o = SceneObject::find(name)) Scenes::moveObjectToActiveScene(o);
    Scenes::load(0);
    ASSERT_TRUE(w.runUntilScene(0));
    ASSERT_NE(GlobalVariables::find(), nullptr);
    // Together with the check on "pread", this shows that the state was built anew and not carried
    // over.
    EXPECT_NE(GlobalVariables::find(), before);
    EXPECT_EQ(GlobalVariables::find()->global_postpread, "pread") << "a fresh start, not the post-ad";
    ASSERT_TRUE(w.runUntilPictureShows());
    w.tapGui(w.preAd()->closeButtonRect());
    ASSERT_TRUE(w.runUntilScene(1));
    // A loop would show up as further scene loads, so two more seconds pass before the list is
    // compared.
    w.pump(120);
    EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_FALSE(w.quit());
}

TEST(StartupAgeGate, WithTheGateSwitchedOffStartUpGoesOnAfterThePicture) {
    resetServer();
    StartupOptions options{.edition = content::Edition::AgeCheck};
    // The switch belongs to the pre-ad component, so it is handed in as a hook for the world to
    // apply.
    options.preAdSettings = [](CallJavaBridge& p) { p.noAgeGateShow = true; };
    StartupWorld w(options);
    ASSERT_TRUE(w.runUntilPictureShows()) << "1900 stands for the switched-off gate";
    // Start-up waits for a stored birth year, as the tests above show. With no gate to supply one,
    // this value fills the place and lets it go on.
    EXPECT_EQ(Prefs::getInt(key::kAgeVerification), 1900);
    w.tapGui(w.preAd()->closeButtonRect());
    EXPECT_TRUE(w.runUntilScene(1)) << "no consent dialog to wait for";
    EXPECT_EQ(GlobalVariables::find()->ageVerifYear, 1900);
}

TEST(StartupEditions, TheUndergroundVariantSeedsItsValuesOnceAndHasNoGate) {
    resetServer();
    // Both starts share this folder, so the second finds what the first one stored.
    DataDir dir;
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        StartupWorld w({.edition = content::Edition::Underground, .dataDir = dir.path});
        ASSERT_TRUE(w.runUntilPictureShows());
        // Seeding by adding a second time would give 10000 here.
        EXPECT_EQ(Prefs::getInt("totalcoins"), 5000) << "seeded on the first start only";
        EXPECT_FALSE(GlobalVariables::find()->ageVerification);
        EXPECT_EQ(GlobalVariables::find()->global_app_build_id, "com.velmora.underground.coconutcup");
        // Written out before the world ends, so that the next start can read the values back.
        Prefs::save();
    }
}

// The full-screen house picture, whose top half is one big link out to a store page, is never
// put before a player the app knows to be a child: one the age gate sent down its under-16 path
// on an earlier start, or every player of the child-directed edition. From 16 it shows as before.
TEST(StartupAgeGate, AKnownChildGetsNoPictureAtStart) {
    struct Case {
        const char* who;
        content::Edition edition;
        int birthYear;
        bool picture;
    };
    // The ages are 2026 minus the year: 11, 15 and 16. The child-directed edition passes 0, no
    // birth year, since there the edition alone must keep the picture away.
    for (const Case c : {Case{"a child of 11", content::Edition::AgeCheck, 2015, false},
                         Case{"15, under the age of consent", content::Edition::AgeCheck, 2011, false},
                         Case{"16", content::Edition::AgeCheck, 2010, true},
                         Case{"child-directed edition", content::Edition::Child, 0, false}}) {
        SCOPED_TRACE(c.who);
        resetServer();
        StartupWorld w({.edition = c.edition, .birthYear = c.birthYear, .calendarYear = 2026});
        if (c.picture) {
            ASSERT_TRUE(w.runUntilPictureShows());
            w.tapGui(w.preAd()->closeButtonRect());
            EXPECT_TRUE(w.runUntilScene(1, 600));
        } else {
            // The wait also ends if the picture appears. The scene would then still be 0, so the
            // next check tells the two endings apart.
            EXPECT_TRUE(w.runUntil([&] { return shownOrLeft(w, 1); }, 600));
            EXPECT_EQ(Scenes::activeScene().buildIndex, 1) << "the picture was shown";
        }
    }
}

// Nor when a child leaves: the quit road ends the app without the post-ad picture.
TEST(StartupAgeGate, AKnownChildLeavesWithoutThePostAd) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck, .birthYear = 2015, .calendarYear = 2026});
    // No close button is tapped on the way, because for this player no picture stands before the
    // main menu.
    ASSERT_TRUE(w.runUntilScene(1, 600));
    w.pump(30);
    w.harness().tapKey(KeyCode::Escape);
    w.pump(3);
    ASSERT_TRUE(w.tapElement("quit"));
    ASSERT_TRUE(w.tapElement("RateClose"));
    // Leaving goes back through scene 0, which serves the start as well as the way out.
    ASSERT_TRUE(w.runUntilScene(0));
    // With -1 only quitting counts as having left. A post-ad would end the wait early, with the
    // app still running, and fail the next check.
    EXPECT_TRUE(w.runUntil([&] { return shownOrLeft(w, -1); }, 600));
    EXPECT_TRUE(w.quit()) << "the post-ad was shown";
    EXPECT_EQ(w.exitCode(), 0);
}
