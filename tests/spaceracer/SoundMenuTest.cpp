/*
 * Drives the sound manager and the menu system through a stepped harness and checks what a player
 * would hear or see after given amounts of time. The sound tests build a manager with two silent
 * clips, call its static methods, then read volume and play state from its audio sources. The menu
 * test builds two screens under one canvas and follows a single sequence of shows and backs, so
 * each expectation there depends on the calls before it. Fades are also stepped with the time
 * scale at zero, to prove that they run on real time.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "spaceracer/MenuScreen.h"
#include "spaceracer/MenuSystem.h"
#include "spaceracer/SoundManager.h"
#include "tests/spaceracer/RunFixture.h"

using namespace cc;
using namespace cc::spaceracer;

namespace {
// The tune is 80000 samples at 8000 Hz, so 10 seconds, longer than the time each test steps
// through; the effect lasts 0.1 seconds. Tests ask for "Tune" and "Pause", without the folder part
// of the clip names.
SoundManager* soundWithMusic() {
    auto* m = SceneObject::create("SoundManager")->addComponent<SoundManager>();
    m->music.push_back(AudioClip::fromPcm("spaceracer/Tune", std::vector<int16_t>(8000 * 10, 0), 1, 8000));
    m->sounds.push_back(AudioClip::fromPcm("spaceracer/Pause", std::vector<int16_t>(800, 0), 1, 8000));
    return m;
}
}  // namespace

TEST(Sound, MusicFadesOutOnRealTimeAndPauses) {
    Harness h;
    SoundManager* m = soundWithMusic();
    SoundManager::PlayMusic("Tune");
    h.step(5);
    Time::setTimeScale(0.0f);  // a pause screen
    SoundManager::PauseMusic(0.5f);
    // Halfway through a 0.5 second fade the volume should be about 0.5; the tolerance allows for
    // the fade moving in whole frames.
    h.stepSeconds(0.25f);
    EXPECT_NEAR(m->musicAudio->volume, 0.5f, 0.05f);
    EXPECT_TRUE(m->musicAudio->isPlaying());
    h.stepSeconds(0.4f);
    EXPECT_FALSE(m->musicAudio->isPlaying());
    // No step follows, so full volume and playback must both be back before the call returns.
    SoundManager::UnpauseMusic();
    EXPECT_FLOAT_EQ(m->musicAudio->volume, 1.0f);
    EXPECT_TRUE(m->musicAudio->isPlaying());
}

TEST(Sound, ANewPlayOrAnUnpauseStopsAFadeThatIsStillRunning) {
    struct Case {
        const char* name;
        void (*after)();
    };
    const Case cases[] = {{"play", [] { SoundManager::PlayMusic("Tune"); }}, {"unpause", [] { SoundManager::UnpauseMusic(); }}};
    for (const Case& c : cases) {
        Harness h;
        SoundManager* m = soundWithMusic();
        SoundManager::PlayMusic("Tune");
        h.step(2);
        SoundManager::PauseMusic(1.0f);
        h.stepSeconds(0.3f);
        c.after();
        // By now 1.8 seconds have passed since the 1 second fade began. A fade left running would
        // have silenced and paused the music by this point.
        h.stepSeconds(1.5f);
        EXPECT_TRUE(m->musicAudio->isPlaying()) << c.name;
        EXPECT_FLOAT_EQ(m->musicAudio->volume, 1.0f) << c.name;
    }
}

TEST(Sound, EffectsByNameWarnWhenUnknownAndASecondManagerStaysPassive) {
    Harness h;
    LogCapture log;
    // Comes before any manager exists, so the call has to end in a warning.
    SoundManager::PlaySfx("Pause");
    EXPECT_TRUE(log.contains("Attempt to play a sound with no SoundManager in the scene"));
    SoundManager* m = soundWithMusic();
    SoundManager::PlaySfx("Pause");
    EXPECT_TRUE(m->sfxAudio->isPlaying());
    SoundManager::PlaySfx("Nope");
    EXPECT_TRUE(log.contains("No sound clip found with name Nope"));
    auto* second = SceneObject::create("Another")->addComponent<SoundManager>();
    EXPECT_TRUE(log.contains("More than one SoundManager found in the scene"));
    EXPECT_EQ(SoundManager::soundMan(), m);
    EXPECT_FALSE(second->musicAudio);
}

TEST(Menus, ShowingAScreenHidesTheCurrentOneFirstAndGoingBackFromTheLastLeavesNone) {
    Harness h;
    SceneObject* canvas = ui::createElement("Canvas", nullptr);
    auto* a = ui::createElement("A", canvas)->addComponent<MenuScreen>();
    auto* b = ui::createElement("B", canvas)->addComponent<MenuScreen>();
    auto* menus = SceneObject::create("MenuSystem")->addComponent<MenuSystem>();
    h.step();
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_FALSE(b->sceneObject().activeSelf());

    menus->ShowScreen(a, 0.5f);
    Time::setTimeScale(0.0f);  // screens move on real time
    h.stepSeconds(0.6f);
    EXPECT_FLOAT_EQ(a->canvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(a->rectXfm->anchoredPosition.y, 0.0f);

    bool shown = false;
    menus->ShowScreen(b, 0.5f, [&] { shown = true; });
    h.stepSeconds(0.25f);
    // The two transitions run in sequence: A fades out for 0.5 seconds, and only then is B
    // activated and faded in for another 0.5. At 0.25 seconds B is still inactive, at 0.75 it is
    // active, and at 1.25 the callback has run.
    EXPECT_TRUE(a->sceneObject().activeSelf());  // still fading out
    EXPECT_FALSE(b->sceneObject().activeSelf());
    h.stepSeconds(0.5f);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_TRUE(b->sceneObject().activeSelf());
    h.stepSeconds(0.5f);
    EXPECT_TRUE(shown);
    EXPECT_EQ(menus->CurrentScreen(), b);

    // With a zero duration the change completes inside the call, so the results are read without
    // stepping.
    menus->GoBack(0.0f);
    EXPECT_EQ(menus->CurrentScreen(), a);
    EXPECT_TRUE(a->sceneObject().activeSelf());
    menus->GoBack(0.0f);
    EXPECT_EQ(menus->CurrentScreen(), nullptr);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    menus->GoBack(0.0f);  // nothing left: nothing happens
    EXPECT_EQ(menus->GetScreen("C"), nullptr);
}
