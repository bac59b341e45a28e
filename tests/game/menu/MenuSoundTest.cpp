// The menus are heard: music while a menu is open and a sound for every press, counted in what
// reached the mix.
#include "MenuFixture.h"
#include "game/menu/MenuSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

namespace cc::test {

namespace {
class HeardMenu : public MenuTest {
public:
    // The base constructor has already made the engine here, and no scene is open yet, so mixing
    // is on before the first menu sound. The counts the tests read come from that mix.
    HeardMenu() { AudioSystem::get().setMixesWhenHeadless(true); }
    game::MenuSound* sound() const { return SceneObject::findObjectOfType<game::MenuSound>(); }
    // Needs an open menu: sound() is dereferenced at once, so the tests assert that it is not null
    // before they count.
    int64_t effect(const std::string& clip) const { return sound()->effectsSource()->mixedFrames(clip); }
};
}  // namespace

TEST_F(HeardMenu, GarageMusicPlaysAndEveryButtonSoundsItsOwnWay) {
    open(content::kMainMenuSceneName);
    h.step(30);
    ASSERT_NE(sound(), nullptr);
    EXPECT_GT(sound()->musicSource()->mixedFrames("menumusic"), 20000);  // about half a second
    struct Case {
        const char* button;
        const char* clip;
    };
    for (const Case& c : {Case{"NextCar", "carstep"}, Case{"PreviousCar", "carstep"}, Case{"SettingsButton", "buttonclick"}}) {
        // Both car buttons share one clip and the count adds up, so each press is compared with
        // the count just before it, not with zero.
        const int64_t before = effect(c.clip);
        click(c.button);
        h.step(5);
        EXPECT_GT(effect(c.clip), before) << c.button;
    }
    // None of the three presses buys a car, so this clip must still be unheard.
    EXPECT_EQ(effect("buy"), 0);
}

TEST_F(HeardMenu, LevelPagesPopForOpenLevelsAndBoopForLockedOnes) {
    open(content::kLevelSelectionSceneName);
    h.step(10);
    ASSERT_NE(sound(), nullptr);
    EXPECT_GT(sound()->musicSource()->mixedFrames("menumusic"), 0);
    click("Level2");  // locked
    h.step(5);
    EXPECT_GT(effect("locked"), 0);
    // Has to be checked before NextButton is pressed, because that press raises this same count. A
    // locked level gives its own sound and no ordinary click with it.
    EXPECT_EQ(effect("buttonclick"), 0);
    click("NextButton");
    h.step(5);
    EXPECT_GT(effect("buttonclick"), 0);
}

}  // namespace cc::test
