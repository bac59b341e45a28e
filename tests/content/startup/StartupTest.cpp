// The app's start-up and exit as a player meets them: scene 0 asks the maker's server for the
// pre-ad picture with the common query, shows it, and its close button opens the main menu;
// the back key in the main menu leads to the post-ad, whose close ends the app.
#include <gtest/gtest.h>

#include <filesystem>

#include "StartupWorld.h"
#include "content/StartupLoad.h"
#include "game/hazards/VMBasicMeshExplosion.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/render/ImageWrite.h"
#include "platform/services/Analytics.h"

using namespace cc;
using namespace cc::test;

namespace {
// Tests count the requests to this path to tell a download from a picture taken out of the cache.
// The part after the last slash is also the name under which the picture is kept on disk.
constexpr const char* kLandscapePicture = "/media/pp/com.velmora.islandhopper_landscape.jpg";

// The server is shared by the whole test program, so faults, canned answers and recorded requests
// outlive the test that made them. A test that counts requests or relies on default answers has to
// call this before it builds its StartupWorld.
void resetServer() {
    maker::MakerServer& s = startupServer();
    s.clearFaults();
    s.clearAnswers();
    s.clearRequests();
}

// Keeps the order in which the request holds its fields, so comparing the result with a literal
// list catches a missing, extra or moved field at once.
std::vector<std::string> fieldNames(const maker::ReceivedRequest& r) {
    std::vector<std::string> names;
    for (const auto& [name, value] : r.fields) names.push_back(name);
    return names;
}

// Puts a plain JPEG into the folder that StartupWorld::cachedFiles() reads, as if an earlier run
// had kept it. The buffer has four bytes per pixel, so 24 x 40 needs 3840 bytes. The ASSERT leaves
// only this helper; the calling test runs on after a failed write.
void writePicture(const std::string& dir, const std::string& name, int w, int h) {
    std::filesystem::create_directories(dir + "/vm_sys_media/pp");
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
    ASSERT_TRUE(ImageWrite::writeFile(dir + "/vm_sys_media/pp/" + name, ImageWrite::encodeJpeg(w, h, rgba)));
}
}  // namespace

// Follows one whole online start: the query, the single download, the cache file, the tap on
// close, then what the next scene finds in GlobalVariables. With no data directory given the run
// starts on a fresh one, so the picture has to come from the server.
TEST(Startup, ColdStartPostsTheCommonQueryInOrderShowsThePictureAndCloseOpensTheMainMenu) {
    resetServer();
    StartupWorld w;
    ASSERT_TRUE(w.runUntilPictureShows());
    EXPECT_EQ(Scenes::activeScene().buildIndex, 0) << "the main menu waits behind the picture";

    const auto queries = startupServer().requestsTo(contract::kPreadPath);
    // This must be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(queries.size(), 1u);
    const maker::ReceivedRequest& q = queries.front();
    // The comparison is exact: a new query field needs an entry here, at the position where it is
    // sent.
    EXPECT_EQ(fieldNames(q), (std::vector<std::string>{"own_apps", "app_ver", "app_name", "app_id", "app_la",
                                                       "build_fingerprint", "build_model", "build_brand", "app_code",
                                                       "user_id", "sysos", "cpus", "smemory", "gmemory", "vavm",
                                                       "vaam", "vavmva", "vawa", "vagps", "r_adtype", "pl"}));
    // Read with the name list above: the field is sent, but with nothing in it.
    EXPECT_EQ(q.field("own_apps"), "");
    EXPECT_EQ(q.field("app_name"), "coconutcup");
    EXPECT_EQ(q.field("app_id"), "com.velmora.coconutcup");
    EXPECT_EQ(q.field("app_la"), "English");
    EXPECT_EQ(q.field("build_fingerprint"), "device:desktop.model:LinuxPC.type:Desktop");
    EXPECT_EQ(q.field("sysos"), "Linux");
    EXPECT_EQ(q.field("vavm"), "145.4");
    EXPECT_EQ(q.field("vaam"), "1820GoogleADv400Firebase660");
    EXPECT_EQ(q.field("r_adtype"), "l") << "the desktop screen is landscape";
    EXPECT_EQ(q.field("pl"), "y");
    // The picture came once, with the same form, and was kept.
    const auto downloads = startupServer().requestsTo(kLandscapePicture);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads.front().field("r_adtype"), "l");
    // The cache name is the last part of the download path, orientation suffix included.
    EXPECT_EQ(w.cachedFiles(), (std::vector<std::string>{"com.velmora.islandhopper_landscape.jpg"}));

    w.tapGui(w.preAd()->closeButtonRect());
    ASSERT_TRUE(w.runUntilScene(1));
    // Scene 1 appears once, so the close led to a single load of the main menu.
    EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{0, 1}));
    GlobalVariables* g = GlobalVariables::find();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->global_postpread, "pread");
    // rfind with start position 0 can only match at the very beginning, so a result of 0 means
    // "starts with". The rest of the query is left out of the check.
    EXPECT_EQ(g->global_app_query.rfind("own_apps=&app_ver=1.0.0&app_name=coconutcup&app_id=com.velmora.coconutcup", 0), 0u);
    ASSERT_NE(Analytics::recorder(), nullptr);
    EXPECT_EQ(Analytics::recorder()->count("prepostAd"), 1);
}

// Runs the app twice on one data directory. The directory is declared before both worlds and is
// therefore deleted after them, and the inner block ends the first run completely, so the second
// has only the files on disk to go by.
TEST(Startup, SecondStartShowsTheCachedPictureWithoutDownloadingIt) {
    resetServer();
    DataDir dir;
    {
        StartupWorld first({.dataDir = dir.path});
        ASSERT_TRUE(first.runUntilPictureShows());
    }
    // Without this the first run's query and download would be counted as the second run's.
    startupServer().clearRequests();
    StartupWorld second({.dataDir = dir.path});
    ASSERT_TRUE(second.runUntilPictureShows());
    EXPECT_EQ(startupServer().requestsTo(contract::kPreadPath).size(), 1u) << "the address is still asked for";
    EXPECT_TRUE(startupServer().requestsTo(kLandscapePicture).empty()) << "the picture comes from the cache";
    // The picture's name is held without its .jpg ending, unlike the names cachedFiles() returns.
    EXPECT_EQ(second.preAd()->myPictureName, "com.velmora.islandhopper_landscape");
}

TEST(Startup, OfflineShowsACachedPictureOfTheScreensOrientationOrGoesStraightOn) {
    struct Case {
        const char* name;
        bool cached;
    };
    for (const Case c : {Case{"with a cache", true}, Case{"without a cache", false}}) {
        SCOPED_TRACE(c.name);
        resetServer();
        DataDir dir;
        if (c.cached) {
            // Five portrait pictures stand against one landscape picture, so a choice that ignored
            // the orientation would probably land on a wrong one. Going by the first name, for
            // example, would give com.a.
            for (const char* portrait : {"com.a.jpg", "com.c.jpg", "com.d.jpg", "com.e.jpg", "com.f.jpg"})
                writePicture(dir.path, portrait, 24, 40);
            writePicture(dir.path, "com.z_landscape.jpg", 40, 24);
        }
        StartupWorld w({.dataDir = dir.path, .offline = true});
        if (c.cached) {
            ASSERT_TRUE(w.runUntilPictureShows());
            EXPECT_EQ(w.preAd()->redirect_cache_id, "com.z_landscape") << "only the landscape picture fits";
            w.tapGui(w.preAd()->closeButtonRect());
        }
        // Both cases end here: with a cache after the tap on close, without one by itself. 600
        // frames at 1/60 s are ten seconds of game time.
        EXPECT_TRUE(w.runUntilScene(1, 600)) << "the main menu follows";
        EXPECT_EQ(startupServer().requestCount(), 0u);
    }
}

// The query still goes out once in these editions; what is left out is the picture and its
// download. Each edition must also set its own flag and leave the other one off.
TEST(Startup, PremiumAndFamilyEditionsShowNoPictureAndGoStraightToTheMainMenu) {
    for (content::Edition e : {content::Edition::Premium, content::Edition::Family}) {
        SCOPED_TRACE(static_cast<int>(e));
        resetServer();
        StartupWorld w({.edition = e});
        ASSERT_TRUE(w.runUntilScene(1, 600));
        // preAd() is null when the pre-ad object is not in the scene, so the pointer is tested
        // before the flag is read.
        EXPECT_FALSE(w.preAd() && w.preAd()->preadAlreadyShown);
        EXPECT_TRUE(startupServer().requestsTo(kLandscapePicture).empty()) << "nothing to download";
        EXPECT_EQ(startupServer().requestsTo(contract::kPreadPath).size(), 1u);
        GlobalVariables* g = GlobalVariables::find();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->premiumApp, e == content::Edition::Premium);
        EXPECT_EQ(g->familyApp, e == content::Edition::Family);
    }
}

// Goes round the full circle of scenes 0, 1 and 0. The second visit to scene 0 uses the same
// pre-ad object name, but in its "postad" role, which is why the same wait and tap helpers work
// for both pictures.
TEST(Startup, BackInTheMainMenuShowsThePostAdAndItsCloseEndsTheAppWithExitZero) {
    resetServer();
    StartupWorld w;
    ASSERT_TRUE(w.runUntilPictureShows());
    w.tapGui(w.preAd()->closeButtonRect());
    ASSERT_TRUE(w.runUntilScene(1));
    // Half a second of frames for the main menu to settle before the back key is pressed.
    w.pump(30);
    // Back opens the quit menu; its quit button gives the rating prompt its chance, and
    // closing the prompt leaves at once.
    w.harness().tapKey(KeyCode::Escape);
    w.pump(3);
    ASSERT_TRUE(w.tapElement("quit"));
    ASSERT_TRUE(w.tapElement("RateClose"));
    ASSERT_TRUE(w.runUntilScene(0));
    ASSERT_TRUE(w.runUntilPictureShows());
    // The role is checked in both places that hold it: the component in the scene and the global
    // value that outlives a scene change.
    EXPECT_EQ(w.preAd()->prePostAd, "postad");
    EXPECT_EQ(GlobalVariables::find()->global_postpread, "postad");
    EXPECT_EQ(startupServer().requestsTo(contract::kPostadPath).size(), 1u);
    // Checked before the tap, so that the quit below can only come from closing the post-ad.
    EXPECT_FALSE(w.quit());
    w.tapGui(w.preAd()->closeButtonRect());
    EXPECT_TRUE(w.quit());
    EXPECT_EQ(w.exitCode(), 0);
    EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{0, 1, 0}));
}

TEST(Startup, ADoubleTapOnCloseLoadsTheMainMenuOnce) {
    // Offline with a cached picture nothing is loading behind the picture yet, so each close
    // would start its own load of the main menu.
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "online");
        resetServer();
        DataDir dir;
        writePicture(dir.path, "com.z_landscape.jpg", 40, 24);
        StartupWorld w({.dataDir = dir.path, .offline = offline});
        ASSERT_TRUE(w.runUntilPictureShows());
        const Rect close = w.preAd()->closeButtonRect();
        // Touches count y from the bottom of the screen and GUI rectangles from the top, hence the
        // flip. tapGui() does the same, but it makes a whole tap and a frame, and here two fingers
        // must overlap.
        const Vector2 at(close.x + close.width / 2, static_cast<float>(Screen::height()) - (close.y + close.height / 2));
        // Both fingers go down before the frame and come up together after it, and the back key
        // joins them, so several reasons to close reach the pre-ad at nearly the same moment.
        w.harness().touchDown(at, 0);
        w.harness().touchDown(at, 1);
        w.pump();
        w.harness().touchUp(at, 0);
        w.harness().touchUp(at, 1);
        w.harness().tapKey(KeyCode::Escape);
        ASSERT_TRUE(w.runUntilScene(1));
        // A second load would finish a little later than the first, so another 60 frames are given
        // for it to turn up in the list.
        w.pump(60);
        EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{0, 1}));
    }
}

// Starting in scene 1 skips scene 0, so the globals and the video ads object checked here must
// have been set up by the start-up code itself. The empty request list and the single scene entry
// show that scene 0 was not visited on the way.
TEST(Startup, ADeveloperStartInAnotherSceneFindsWhatTheFirstSceneLeavesWithoutAPreAd) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck, .birthYear = 1996, .firstScene = 1});
    w.pump(30);
    GlobalVariables* g = GlobalVariables::find();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->global_postpread, "pread");
    EXPECT_EQ(g->global_app_name, "coconutcup");
    EXPECT_NE(g->global_app_query.find("&vagps=1820"), std::string::npos) << "with the version record";
    EXPECT_EQ(g->ageVerifYear, 1996) << "the given birth year is this run's";
    EXPECT_TRUE(g->ageVerification);
    EXPECT_NE(SceneObject::find(kVideoAdsObjectName), nullptr);
    EXPECT_TRUE(startupServer().requestsTo(contract::kPreadPath).empty()) << "no pre-ad";
    EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{1}));
}

// The device is measured while the load object breaks into its triangles; the pieces go when
// the measurement ends.
TEST(Startup, TheMeasuredLoadIsARealExplosionThatTheMeasurementRemoves) {
    StartupWorld w({.offline = true});
    w.pump(2);
    SceneObject* explosion = SceneObject::find(kStartupLoadObjectName);
    ASSERT_TRUE(explosion) << "the load object broke on its first frame";
    EXPECT_FALSE(SceneObject::find(content::kStartupLoadSourceName)) << "the whole object is gone";
    auto* flying = explosion->getComponent<game::VMBasicMeshExplosion>();
    ASSERT_TRUE(flying && flying->preparation);
    EXPECT_GE(flying->preparation->totalFrontTriangles, 700);
    // A copy of the bounds taken now; the mesh goes on changing in the frames below, and the later
    // extents are compared with this one.
    const Bounds early = flying->mesh->bounds();
    w.pump(3);
    EXPECT_GT(flying->mesh->bounds().extents.x, early.extents.x) << "the triangles fly apart";
    // Stops as soon as the object is gone. The constructor's frame, the five pumped so far and
    // these 60 make at most 66 frames, or 1.1 s, so the time check below is a little stricter than
    // this loop.
    for (int i = 0; i < 60 && SceneObject::find(kStartupLoadObjectName); ++i) w.pump();
    EXPECT_FALSE(SceneObject::find(kStartupLoadObjectName)) << "removed when the measurement ends";
    EXPECT_LT(Time::time(), 1.0f) << "well before its own fade would have removed it";
}
