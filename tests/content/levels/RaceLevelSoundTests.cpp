// The sounds of a built race scene, as the mixer heard them: each pickup's clip from the car's
// collect source, the stunt cheer after a long jump, the horn, and the level's own voice, beeps
// and ambience. The headless engine is asked to mix, so every count is of samples mixed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/PickupPrefabs.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/level/LevelAudio.h"
#include "game/level/RaceCar.h"
#include "game/pickups/DaveDevudiCoinManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::game::DaveDevudiLevelControl;

namespace {

constexpr double kMixRate = 44100.0;

struct Race : test::RaceLevelRun {
    explicit Race(int n) {
        AudioSystem::get().setMixesWhenHeadless(true);
        open(n);
    }
    void start() { runToRace(30); }
    Vector3 ahead(float metres) const {
        Vector3 fwd = car->transform().forward();
        fwd.y = 0;
        return car->transform().position() + glm::normalize(fwd) * metres;
    }
    // Frames of the clip the source on `object` got into the mix.
    static int64_t mixed(const std::string& object, const std::string& clip) {
        SceneObject* o = SceneObject::find(object);
        AudioSource* s = o ? o->getComponent<AudioSource>() : nullptr;
        return s ? s->mixedFrames(clip) : 0;
    }
    AudioSource* collectSource() const {
        auto* coins = car->getComponent<game::DaveDevudiCoinManager>();
        return coins && coins->CollectAudio ? coins->CollectAudio->getComponent<AudioSource>() : nullptr;
    }
};

// Frames of the generated clip, as the mixer would give them all.
double fullLength(const std::string& clip) {
    auto c = Assets::load<AudioClip>(clip);
    return c ? c->length() * kMixRate : 0.0;
}

}  // namespace

TEST(RaceLevelSound, EveryPickupIsHeardFromTheCarsCollectSource) {
    struct Case {
        const char* kind;
        const char* clip;
    };
    const Case cases[] = {{"coin", "coinpick"},     {"clock", "clockpick"},    {"helmet", "helmetpick"},
                          {"boostpad", "boostpick"}, {"speedpad", "boostpick"}, {"magnet", "coinpick"}};
    for (const Case& c : cases) {
        Race r(1);
        r.start();
        const Vector3 at = r.ahead(12.0f) - Vector3(0, r.car->transform().position().y, 0);
        const float heading = r.car->transform().eulerAngles().y;
        if (std::string(c.kind) == "coin") content::makeCoin("TestCoin", at);
        else content::makePickup({c.kind, at.x, at.z, heading});
        ASSERT_GT(fullLength(c.clip), 1000.0) << c.clip << " is not generated";
        r.level->currentCar->throttleInput = 1.0f;
        ASSERT_TRUE(r.h.stepUntil([&] { return r.collectSource() && r.collectSource()->mixedFrames() > 0; }, 60 * 4))
            << c.kind << " was not heard";
        AudioSource* s = r.collectSource();
        r.level->currentCar->throttleInput = 0.0f;
        r.h.stepSeconds(1.5f);
        // The whole clip at least (a boosted car or a magnet may take a coin of the road too),
        // and no other pickup's.
        EXPECT_GT(static_cast<double>(s->mixedFrames(c.clip)), fullLength(c.clip) - 1500.0) << c.kind;
        for (const char* other : {"clockpick", "helmetpick", "boostpick"})
            if (std::string(other) != c.clip) {
                EXPECT_EQ(s->mixedFrames(other), 0) << c.kind << " " << other;
            }
    }
}

TEST(RaceLevelSound, TheLevelsVoiceBeepsAmbienceAndHornAreMixed) {
    Race r(4);
    r.start();
    EXPECT_GT(Race::mixed("SpeakerVoice", "count3"), fullLength("count3") * 0.8);
    EXPECT_GT(Race::mixed("SpeakerVoice", "beep_go"), 0);
    EXPECT_GT(Race::mixed("BeepControl", "beep"), 0);
    int64_t ambience = 0;
    for (int n = 0; n < 4; ++n) ambience += Race::mixed("AmbientAudio", "ambientsound" + std::to_string(n));
    EXPECT_GT(ambience, static_cast<int64_t>(kMixRate));  // it has been playing since the level opened
    EXPECT_EQ(Race::mixed("HornAudio", "horn"), 0);
    r.level->Horn();
    r.h.stepSeconds(1.0f);
    EXPECT_NEAR(static_cast<double>(Race::mixed("HornAudio", "horn")), fullLength("horn"), 1500.0);
    EXPECT_GT(AudioSystem::get().takeCapturePeak(), 0.05f);
}

TEST(RaceLevelSound, ALongJumpIsCheered) {
    Race r(4);
    r.start();
    auto cheers = [] {
        int64_t n = 0;
        for (int i = 0; i < 4; ++i) n += Race::mixed("SpeakerVoice", "stunt" + std::to_string(i));
        return n;
    };
    EXPECT_EQ(cheers(), 0);
    // Dropped from 9 m the car is well over a second in the air.
    r.car->transform().setPosition(r.car->transform().position() + Vector3(0, 9.0f, 0));
    r.h.stepSeconds(3.0f);
    EXPECT_GT(cheers(), static_cast<int64_t>(0.3 * kMixRate));
}
