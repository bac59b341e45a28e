// The platform bridges: runtime permissions, the app's settings page and the phone's call state.
#include <gtest/gtest.h>

#include "framework/core/FrameworkNames.h"
#include "framework/preads/VMCallStateBridge.h"
#include "framework/preads/VMPermission.h"
#include "framework/preads/permissionTools.h"
#include "tests/platform/audio/SoundFiles.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Permissions.h"

using namespace cc;

namespace {
// The quit menu's flag, as the permission dialog's return must leave it.
struct QuitMenuStandIn : Component {
    bool doNotShowResume = false;
    // The handler is registered under the message name, so the sender only needs the object's name
    // and knows nothing of this type.
    void onCreate() override { on("doNotShowResume", &QuitMenuStandIn::set); }
    void set(bool v) { doNotShowResume = v; }
};

// Plays a long tone; its clock stands still while the sound is paused.
AudioSource* playingTone() {
    // 8000 samples a second times 5 make five seconds, more than the 1.2 seconds that the longest
    // test here steps. A tone that ran out could be mistaken for a paused one.
    const auto wav = test::makeWav(1, 16, 1, 8000, 8000 * 5);
    auto* s = SceneObject::create("Speaker")->addComponent<AudioSource>();
    s->clip = AudioClip::decode(wav.data(), wav.size(), "tone");
    s->playOnAwake = false;
    s->play();
    return s;
}
}  // namespace

TEST(Permissions, OnlyTheThreeKnownPermissionsAreAskedForAndReported) {
    Harness h;
    PermissionStandIn& plugin = *Permissions::standIn();
    // The first number is the state that checkPermission reports: 0 is denied, 1 granted and 2
    // shouldask. The second is the outcome of asking, where 1 makes askPermission return true.
    plugin.set("android.permission.RECORD_AUDIO", 2, 1);
    plugin.set("android.permission.READ_EXTERNAL_STORAGE", 0, 0);
    EXPECT_EQ(VMPermission::checkPermission("RECORD_AUDIO"), "shouldask");
    EXPECT_EQ(VMPermission::checkPermission("READ_EXTERNAL_STORAGE"), "denied");
    EXPECT_EQ(VMPermission::checkPermission("WRITE_EXTERNAL_STORAGE"), "granted");
    EXPECT_EQ(VMPermission::checkPermission("CAMERA"), "");
    plugin.set("android.permission.WRITE_EXTERNAL_STORAGE", 7, 1);
    EXPECT_EQ(VMPermission::checkPermission("WRITE_EXTERNAL_STORAGE"), "") << "an answer outside the three";

    EXPECT_FALSE(VMPermission::askPermission("CAMERA"));
    EXPECT_TRUE(plugin.requested().empty()) << "an unknown name is never asked";
    EXPECT_TRUE(VMPermission::askPermission("RECORD_AUDIO"));
    // False has two causes: here the permission was really requested and refused, while for CAMERA
    // no request was made. The list of requests below tells them apart.
    EXPECT_FALSE(VMPermission::askPermission("READ_EXTERNAL_STORAGE"));
    EXPECT_EQ(plugin.requested(), (std::vector<std::string>{"android.permission.RECORD_AUDIO",
                                                           "android.permission.READ_EXTERNAL_STORAGE"}));
}

TEST(Permissions, AskingWhatTheSystemWillExplainKeepsTheQuitMenusResumeScreenAway) {
    Harness h;
    auto* quit = SceneObject::create(kQuitMenuObjectName)->addComponent<QuitMenuStandIn>();
    // The granted case has to come first: nothing clears the flag in between, so after the other
    // case it would be true already.
    Permissions::standIn()->set("android.permission.WRITE_EXTERNAL_STORAGE", 1, 1);
    VMPermission::askPermission("WRITE_EXTERNAL_STORAGE");
    EXPECT_FALSE(quit->doNotShowResume) << "no system dialog, nothing to come back from";
    Permissions::standIn()->set("android.permission.RECORD_AUDIO", 2, 1);
    VMPermission::askPermission("RECORD_AUDIO");
    EXPECT_TRUE(quit->doNotShowResume);
}

TEST(Permissions, SettingsPageOpensTheAppsDetailsAndTheScreenHidesEvenWhenJavaFails) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the Java side throws" : "normal");
        Harness h;
        // Set before goToSettings, so that the call into Java fails during the step under test.
        AndroidBridge::standIn()->failCalls = fails;
        SceneObject* canvas = SceneObject::create("Permission Canvas");
        auto* tools = SceneObject::create("Tools")->addComponent<permissionTools>();
        tools->PermissionCanvas = Ref<SceneObject>(canvas);
        tools->goToSettings();
        // Checked in both passes: the screen must hide even if the settings page did not open, or
        // the player would be stuck behind it.
        EXPECT_FALSE(canvas->activeSelf());
        const auto& started = AndroidBridge::standIn()->started();
        if (fails) {
            EXPECT_TRUE(started.empty());
            continue;
        }
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].action, "android.settings.APPLICATION_DETAILS_SETTINGS");
        EXPECT_EQ(started[0].data, "package:com.velmora.coconutcup");
        EXPECT_EQ(started[0].categories, (std::vector<std::string>{"android.intent.category.DEFAULT"}));
        EXPECT_EQ(started[0].flags, 268435456);
    }
}

TEST(CallState, RingingAndCallsPauseTheSoundAndEveryOtherStateResumesIt) {
    Harness h;
    AudioSource* tone = playingTone();
    auto* bridge = SceneObject::create("VMCallStateBridge")->addComponent<VMCallStateBridge>();
    struct Case {
        const char* state;
        bool paused;
    };
    // Each resuming state follows a pausing one. "2" comes a second time so that the empty state
    // also has a paused sound to resume.
    for (const Case c : {Case{"1", true}, Case{"0", false}, Case{"2", true}, Case{"3", false}, Case{"2", true},
                         Case{"", false}}) {
        SCOPED_TRACE(c.state);
        // Sent by object and message name instead of calling the method, so the registration of
        // the handler is covered too.
        SceneObject::find("VMCallStateBridge")->sendMessage("OnCallStateChange", Value(c.state), true);
        // Read after the message but before the frames, so any change measured below happened
        // while the new state was in force.
        const float before = tone->time();
        h.stepSeconds(0.2f);
        EXPECT_EQ(AudioListener::pause(), c.paused);
        // The pause flag alone would not prove that the sound obeys it, so the tone's position
        // must stand still or move along with it.
        EXPECT_EQ(tone->time() == before, c.paused) << "the tone's clock";
    }
    (void)bridge;
}

TEST(CallState, ACallEndingDuringAnAdLeavesTheAdsSilence) {
    Harness h;
    AudioSource* tone = playingTone();
    auto* bridge = SceneObject::create("VMCallStateBridge")->addComponent<VMCallStateBridge>();
    AudioListener::setPause(true);  // the ad player's pause
    // The sound is already paused when the phone rings, and the bridge has to respect that. If the
    // end of the call simply cleared the pause, the game would be heard during the ad.
    bridge->OnCallStateChange("1");
    bridge->OnCallStateChange("0");
    const float held = tone->time();
    h.stepSeconds(0.5f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(tone->time(), held);
    AudioListener::setPause(false);  // the ad ends
    h.stepSeconds(0.5f);
    // The call must leave no pause of its own behind: once the ad lifts its pause, the tone goes
    // on.
    EXPECT_GT(tone->time(), held);
}
