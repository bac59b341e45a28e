/*
 * Exercises sound from decoding a file to counting the frames that reach the mix. Files are
 * generated in memory, decoded into clips and played by sources while the harness steps engine
 * time, so positions and endings can be checked without waiting for real playback. Only the dummy
 * driver's mixing test sleeps, because that device consumes buffers in real time. The listener's
 * pause and volume act on all sources at once. Tests that change the SDL_AUDIODRIVER variable put
 * it back at their end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SoundFiles.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using namespace cc;
using namespace cc::test;

namespace {
// Mono 16-bit clip whose frame count is seconds times rate: 0.5 s at 22050 Hz is 11025 frames. The
// name "tone" is the key the mix tests later use to look up frame counts.
std::shared_ptr<AudioClip> tone(float seconds, int rate = 22050) {
    auto bytes = makeWav(1, 16, 1, rate, static_cast<int>(seconds * static_cast<float>(rate)));
    return AudioClip::decode(bytes.data(), bytes.size(), "tone");
}
// Turns play on awake off, so the source starts only when a test calls for it. The clip may be
// null, which leaves a source for one-shots alone.
AudioSource* source(const std::shared_ptr<AudioClip>& clip) {
    auto* s = SceneObject::create("Speaker")->addComponent<AudioSource>();
    s->clip = clip;
    s->playOnAwake = false;
    return s;
}
}  // namespace

TEST(AudioClip, DecodesWavInEverySampleFormatAndOggVorbis) {
    Harness h;
    struct Case {
        // Format is the WAV format tag: 1 for integer samples, 3 for float.
        int format, bits, channels, rate, frames;
    };
    const Case cases[] = {{1, 16, 1, 22050, 11025}, {1, 8, 2, 8000, 4000}, {1, 24, 2, 48000, 12000},
                          {1, 32, 1, 44100, 44100}, {3, 32, 2, 44100, 22050}};
    for (const Case& c : cases) {
        auto bytes = makeWav(c.format, c.bits, c.channels, c.rate, c.frames);
        auto clip = AudioClip::decode(bytes.data(), bytes.size(), "wav");
        ASSERT_TRUE(clip) << c.bits;
        // Counts frames per channel, so a stereo clip reports the same number as a mono one of
        // equal length.
        EXPECT_EQ(clip->samples(), c.frames);
        EXPECT_EQ(clip->channels(), c.channels);
        // Length depends on frames and rate only: 11025 frames at 22050 Hz last 0.5 s.
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
        // The tone's peak survives the conversion to 16 bits (amplitude 0.5).
        int16_t peak = 0;
        for (int16_t s : clip->pcm()) peak = std::max<int16_t>(peak, s);
        // Half of 32767 is about 16383. The tolerance has to cover 8-bit input, where one step is
        // worth 256 at 16 bits.
        EXPECT_NEAR(peak, 16383, 300) << c.bits;
    }
    auto ogg = makeOgg(2, 44100, 44100);
    // The encoder helper returns no bytes when it cannot be set up, so this stops the test before
    // decoding nothing.
    ASSERT_GT(ogg.size(), 100u);
    auto clip = AudioClip::decode(ogg.data(), ogg.size(), "ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 1.0f, 0.01f);
}

TEST(AudioClip, BrokenSoundsAreRefusedWithOneLineAndTruncatedOnesPlayWhatTheyHave) {
    Harness h;
    LogCapture log;
    auto wav = makeWav(1, 16, 1, 8000, 8000);
    std::vector<uint8_t> junk(64, 0x5a);
    std::vector<uint8_t> badFormat = wav;
    // Byte 20 is the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header
    // come before it.
    badFormat[20] = 7;  // neither integer nor float samples
    std::vector<uint8_t> noChannels = wav;
    // Bytes 22 and 23 hold the channel count, low byte first.
    noChannels[22] = noChannels[23] = 0;
    std::vector<uint8_t> brokenOgg = makeOgg(1, 22050, 22050);
    // The first 60 bytes stay intact, including the Ogg signature, so the data still looks like
    // Ogg and fails further in.
    for (size_t i = 60; i < brokenOgg.size(); ++i) brokenOgg[i] ^= 0xa5;
    const std::vector<uint8_t>* bad[] = {&junk, &badFormat, &noChannels, &brokenOgg};
    for (const auto* b : bad) EXPECT_EQ(AudioClip::decode(b->data(), b->size(), "broken"), nullptr);
    // Four broken inputs, one line each. The null input below comes after this count and is not
    // part of it.
    EXPECT_EQ(log.count("Sound \"broken\" cannot be read"), 4);
    EXPECT_EQ(AudioClip::decode(nullptr, 0, "empty"), nullptr);

    // Keeps the 44 header bytes and 4000 of the 16000 data bytes. At 2 bytes a frame that is 2000
    // frames, and 2000 / 8000 gives 0.25 s, although the header still promises a full second.
    std::vector<uint8_t> cut(wav.begin(), wav.begin() + 44 + 4000);  // half the data
    auto clip = AudioClip::decode(cut.data(), cut.size(), "cut");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

TEST(AudioClip, CutOrScrambledFilesNeverCrash) {
    Harness h;
    const auto wav = makeWav(1, 16, 2, 8000, 400);
    const auto ogg = makeOgg(1, 8000, 4000);
    uint32_t seed = 12345;
    // A fixed seed and unsigned wraparound give the same sequence on each run, so a failure can be
    // repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (const auto* file : {&wav, &ogg}) {
        // Tries each length from 0 up to 199 bytes, which cuts the 44-byte WAV header at all
        // possible places.
        for (size_t n = 0; n < std::min<size_t>(file->size(), 200); ++n) AudioClip::decode(file->data(), n, "cut");
        for (int round = 0; round < 200; ++round) {
            std::vector<uint8_t> b = *file;
            // Positions start at 4 so the leading signature survives and the damage reaches the
            // format's own parser.
            for (int k = 0; k < 4; ++k) b[4 + next() % (b.size() - 4)] = static_cast<uint8_t>(next());
            if (auto c = AudioClip::decode(b.data(), b.size(), "scrambled")) {
                // Damaged input may still decode, but a corrupted size field must not produce an
                // enormous clip.
                EXPECT_LE(c->samples(), 1 << 20);
            }
        }
    }
}

TEST(AudioClip, LoadsByNameFromTheAssetTreeAndReportsAMissingNameOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that happen at the same time out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("cc-audio-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sfx");
    auto wav = makeWav(1, 16, 1, 8000, 800);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything loads it.
    std::ofstream(dir / "sfx/beep.wav", std::ios::binary).write(reinterpret_cast<const char*>(wav.data()),
                                                                 static_cast<std::streamsize>(wav.size()));
    auto ogg = makeOgg(1, 22050, 11025);
    std::ofstream(dir / "sfx/music.ogg", std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()),
                                                                  static_cast<std::streamsize>(ogg.size()));
    {
        // The harness lives in this inner scope, so the engine is gone before the asset directory
        // is deleted.
        EngineConfig cfg;
        cfg.assetDir = dir.string();
        Harness h(cfg);
        LogCapture log;
        // Assets are named by path without extension; the same form finds both the WAV and the OGG
        // file.
        auto beep = Assets::load<AudioClip>("sfx/beep");
        ASSERT_TRUE(beep);
        EXPECT_FLOAT_EQ(beep->length(), 0.1f);
        EXPECT_EQ(beep->name(), "sfx/beep");
        auto music = Assets::load<AudioClip>("sfx/music");
        ASSERT_TRUE(music);
        EXPECT_NEAR(music->length(), 0.5f, 0.01f);
        EXPECT_EQ(Assets::load<AudioClip>("sfx/nothing"), nullptr);
        // A second request for the same missing name must again give null, yet add no second log
        // line.
        EXPECT_EQ(Assets::load<AudioClip>("sfx/nothing"), nullptr);
        EXPECT_EQ(log.count("sfx/nothing"), 1);
        // A source given the missing clip is silent and never playing.
        auto* s = source(Assets::load<AudioClip>("sfx/nothing"));
        s->play();
        h.step();
        EXPECT_FALSE(s->isPlaying());
    }
    fs::remove_all(dir);
}

TEST(AudioSource, IsPlayingEndsWithTheClipOnEngineTimeEvenHeadless) {
    Harness h;
    auto* s = source(tone(0.5f));
    s->play();
    EXPECT_TRUE(s->isPlaying());
    h.stepSeconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.4f, 0.02f);
    Time::setTimeScale(0);  // audio runs on unscaled time
    // 0.4 + 0.15 = 0.55 s passes the end of the 0.5 s clip even though the time scale is 0.
    h.stepSeconds(0.15f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    Time::setTimeScale(1);

    s->loop = true;
    s->play();
    // 1.2 s on a 0.5 s loop is two full turns and 0.2 s of the third.
    h.stepSeconds(1.2f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 0.03f) << "a loop wraps";
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    s->loop = false;
    s->setTime(0.3f);  // a seek made while stopped applies to the next play
    s->play();
    // 0.3 + 0.25 = 0.55 s runs past the end. Had the seek been lost, the clip would be only
    // halfway through.
    h.stepSeconds(0.25f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, PauseHoldsTimeAndPlayOrUnpauseResumes) {
    Harness h;
    auto* s = source(tone(1.0f));
    s->play();
    h.stepSeconds(0.3f);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    const float held = s->time();
    // Twice the clip's length, so any time leaking through the pause would show.
    h.stepSeconds(2.0f);
    EXPECT_EQ(s->time(), held);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    h.stepSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    s->pause();
    s->play();  // resumes rather than restarts
    // 0.3 s and 0.5 s have been played, so about 0.8 s is expected; a restart would read 0.
    EXPECT_GT(s->time(), 0.7f);
    // 0.8 + 0.3 = 1.1 s passes the end of the one-second clip.
    h.stepSeconds(0.3f);
    EXPECT_FALSE(s->isPlaying());

    // Disabling the object stops it.
    s->play();
    s->sceneObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive source stays silent";
}

TEST(AudioSource, OneShotsOverlapAndKeepTheSourcePlayingUntilTheLastEnds) {
    Harness h;
    // With no main clip, only the one-shots can make the source report that it is playing.
    auto* s = source(nullptr);
    auto shortClip = tone(0.2f), longClip = tone(0.6f);
    s->playOneShot(shortClip);
    s->playOneShot(longClip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    // At 0.3 s the 0.2 s clip is over and the 0.6 s one still sounds; after another 0.4 s both
    // have ended.
    h.stepSeconds(0.3f);
    EXPECT_TRUE(s->isPlaying());
    h.stepSeconds(0.4f);
    EXPECT_FALSE(s->isPlaying());
    s->playOneShot(nullptr);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioListener, GlobalPauseHoldsEverySourceAndPlayOnAwakeStartsBeforeTheFirstUpdate) {
    Harness h;
    auto* a = source(tone(0.5f));
    auto* b = SceneObject::create("Ambient")->addComponent<AudioSource>();
    // Play on awake keeps its default here. The clip is set after the component is added, and
    // playback begins with the first step.
    b->clip = tone(0.5f);
    EXPECT_FALSE(b->isPlaying());
    a->play();
    h.step();
    EXPECT_TRUE(b->isPlaying()) << "play on awake";
    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    const float ta = a->time(), tb = b->time();
    // Far longer than either 0.5 s clip, so an ordinary run would have finished both.
    h.stepSeconds(3.0f);
    EXPECT_EQ(a->time(), ta);
    EXPECT_EQ(b->time(), tb);
    EXPECT_TRUE(a->isPlaying()) << "held, not stopped";
    AudioListener::setPause(false);
    h.stepSeconds(0.6f);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    // Volume is clamped to at most 1.
    AudioListener::setVolume(2.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST(AudioListener, SoundReturnsOnlyWhenTheLastPauseOwnerLetsGo) {
    Harness h;
    auto* s = source(tone(2.0f));
    s->play();
    h.step();
    // The unnamed pause and the one named "call" are separate owners. Sound stays held while
    // either of them holds it.
    AudioListener::setPause(true);           // an ad starts
    AudioListener::setPause("call", true);   // the phone rings during it
    AudioListener::setPause("call", false);  // the call ends, the ad still runs
    const float held = s->time();
    h.stepSeconds(1.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(s->time(), held) << "the ad's silence outlives the call";
    AudioListener::setPause("call", false);  // letting go twice changes nothing
    AudioListener::setPause(false);          // the ad ends
    EXPECT_FALSE(AudioListener::pause());
    h.stepSeconds(0.5f);
    EXPECT_GT(s->time(), held + 0.4f);
}

TEST(AudioListener, TimeInTheBackgroundDoesNotCountAsPlayed) {
    Harness h;
    auto* s = source(tone(1.0f));
    s->play();
    h.stepSeconds(0.5f);
    // The 30 s away would end the one-second clip many times over. The step that follows is where
    // such a jump in time would show up.
    h.pauseApp(30.0);
    h.step();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
}

TEST(AudioOutput, OpensTheMixerAndFallsBackToTheDummyDriverWithOneLine) {
    Harness h;
    LogCapture log;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::string saved = old ? old : "";
    // A driver name SDL does not know makes the first attempt to open a device fail, which forces
    // the fallback.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(AudioSystem::get().openOutput());
    EXPECT_EQ(log.count("Audio: no sound device"), 1);
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");

    // With output the clocks stay the same; the mixer plays alongside.
    auto* s = source(tone(0.3f));
    s->play();
    s->playOneShot(tone(0.1f));
    // The main clip and the one-shot each take a mixer channel of their own.
    EXPECT_EQ(AudioSystem::get().playingChannels(), 2);
    AudioListener::setPause(true);
    // The pause outlasts the 0.3 s clip, so still playing afterwards shows that the clock was held
    // with output open too.
    h.stepSeconds(1.0f);
    EXPECT_TRUE(s->isPlaying());
    AudioListener::setPause(false);
    h.stepSeconds(0.35f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioSystem::get().playingChannels(), 0);
    s->loop = true;
    s->play();
    // Seeks while the loop is sounding; it must keep its one channel and go on playing.
    s->setTime(0.2f);
    h.stepSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioSystem::get().playingChannels(), 1);
    if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

namespace {
// A clock like the headless one that reports a window, as the desktop backend does.
class WindowedClock : public HeadlessBackend {
public:
    WindowedClock() : HeadlessBackend(1.0 / 60.0) {}
    bool isHeadless() const override { return false; }
};
}  // namespace

TEST(AudioOutput, AWindowBackendGetsSoundAndAHeadlessOneNone) {
    {
        Harness h;
        // Playing on the headless backend must not open a device.
        source(tone(0.1f))->play();
        EXPECT_FALSE(AudioSystem::get().outputOpen());
    }
    Harness h;
    // The backend is replaced before play, since starting a sound is what opens the output when a
    // window is reported.
    h.engine().setBackend(std::make_unique<WindowedClock>());
    auto* s = source(tone(0.2f));
    s->play();
    EXPECT_TRUE(AudioSystem::get().outputOpen());
    EXPECT_EQ(AudioSystem::get().playingChannels(), 1);
    h.stepSeconds(0.25f);
    EXPECT_FALSE(s->isPlaying());
}

// What reached the mix, counted by the mixer: the headless capture on the sources' clock and
// the real mixer's channels on the dummy driver.
TEST(AudioMix, HeadlessCaptureCountsTheFramesEachClipGaveAtAnAudibleVolume) {
    struct Case {
        const char* what;
        // Whether mixing is requested for the headless run, and whether the source is muted.
        bool asked, muted;
        float volume;
        bool listenerPaused;
        int64_t expected;  // frames of the 0.25 s clip at 44100 Hz
    };
    const Case cases[] = {
        {"played through", true, false, 1.0f, false, 11025}, {"quiet but audible", true, false, 0.1f, false, 11025},
        {"muted", true, true, 1.0f, false, 0},               {"volume 0", true, false, 0.0f, false, 0},
        {"listener paused", true, false, 1.0f, true, 0},     {"capture not asked", false, false, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        AudioSystem::get().setMixesWhenHeadless(c.asked);
        AudioListener::setPause(c.listenerPaused);
        auto* s = source(tone(0.25f));
        s->mute = c.muted;
        s->volume = c.volume;
        s->play();
        // Runs well past the 0.25 s clip, so a full play is counted and nothing may be added after
        // its end.
        h.stepSeconds(0.6f);
        // Counts are in frames at 44100 Hz, not at the clip's own 22050: 0.25 × 44100 = 11025. The
        // slack of 800 is about 18 ms.
        EXPECT_NEAR(static_cast<double>(s->mixedFrames("tone")), static_cast<double>(c.expected), 800.0) << c.what;
        EXPECT_EQ(s->mixedFrames("other"), 0) << c.what;
        // The captured peak must agree with the count: audible exactly when frames were mixed.
        EXPECT_EQ(AudioSystem::get().takeCapturePeak() > 0.02f, c.expected > 0) << c.what;
        AudioListener::setPause(false);
    }
}

TEST(AudioMix, OneShotsCountUnderTheirOwnClipAndAStoppedSoundStopsCounting) {
    Harness h;
    AudioSystem::get().setMixesWhenHeadless(true);
    auto* s = source(tone(2.0f));
    s->play();
    auto shot = tone(0.1f);
    // Both clips are created as "tone", so the shot needs its own name to be counted apart.
    shot->setName("shot");
    s->playOneShot(shot);
    h.stepSeconds(0.5f);
    EXPECT_NEAR(static_cast<double>(s->mixedFrames("shot")), 4410.0, 800.0);
    const int64_t main = s->mixedFrames("tone");
    EXPECT_NEAR(static_cast<double>(main), 0.5 * 44100, 1500.0);
    // Without a name the count is the sum over the source's clips.
    EXPECT_EQ(s->mixedFrames(), main + s->mixedFrames("shot"));
    s->stop();
    h.stepSeconds(0.5f);
    // Stopping freezes the count but does not clear it.
    EXPECT_EQ(s->mixedFrames("tone"), main);
}

TEST(AudioMix, TheDummyDriversMixerCountsWhatItMixed) {
    Harness h;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(AudioSystem::get().openOutput());
    auto* heard = source(tone(0.2f));
    auto* muted = source(tone(0.2f));
    muted->mute = true;
    heard->play();
    muted->play();
    // The dummy device takes its buffers in real time, so the frames are paced to the wall clock.
    for (int i = 0; i < 24; ++i) {
        h.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
    }
    EXPECT_GT(heard->mixedFrames("tone"), 2048);
    // 0.2 s is 8820 frames at 44100 Hz; the bound allows 2048 more.
    EXPECT_LE(heard->mixedFrames("tone"), static_cast<int64_t>(0.2 * 44100) + 2048);
    EXPECT_EQ(muted->mixedFrames(), 0);
    if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}
