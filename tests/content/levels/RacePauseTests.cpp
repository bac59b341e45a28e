// The race's pause as the player finds it in a built level: the pause panel holds what it shows
// on every device, with no empty half, and the on-screen pause button is there in every
// countdown, the one after a continue too.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/level/DaveDevudiLevelControl.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/levels/RaceLevelRun.h"

using namespace cc;
using cc::test::RaceLevelRun;

namespace {

// A tap where the player sees the named element; false when it is not shown.
bool tapShown(Harness& h, const char* name) {
    SceneObject* o = SceneObject::find(name);
    if (!o || !o->activeInHierarchy()) return false;
    h.click(ui::rectTransformOf(*o)->screenPosition());
    h.step(2);
    return true;
}

// Everything the pause panel draws inside it (its pictures and its texts), in screen pixels.
Rect drawnInside(SceneObject& panel) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (ui::Graphic* g : panel.getComponentsInChildren<ui::Graphic>(false)) {
        if (&g->sceneObject() == &panel || !g->enabled()) continue;
        if (auto* t = dynamic_cast<ui::Text*>(g); t && t->text.empty()) continue;
        const Rect b = g->rectTransform()->screenBoundsFromTop();
        x0 = std::min(x0, b.xMin()), y0 = std::min(y0, b.yMin()), x1 = std::max(x1, b.xMax()), y1 = std::max(y1, b.yMax());
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// On a desktop the panel holds the title and the three buttons; on a phone and a tablet the
// steering choice and its sensitivity too. Either way what it shows fills it: no more than a
// sixth of its height is bare above or below, and nothing sticks out of it.
TEST(RacePause, ThePausePanelFitsWhatItShowsOnEveryDevice) {
    for (const char* device : {"desktop", "phone", "tablet"}) {
        SCOPED_TRACE(device);
        RaceLevelRun r(device);
        ASSERT_TRUE(r.open(1));
        ASSERT_TRUE(r.runToRace(5));
        ASSERT_TRUE(tapShown(r.h, "MenuButton"));
        ASSERT_TRUE(r.level->GamePaused);
        SceneObject* panel = SceneObject::find("MenuUI");
        ASSERT_NE(panel, nullptr);
        const bool steering = SceneObject::find("ControlMenu") != nullptr;
        EXPECT_EQ(steering, std::string(device) != "desktop") << "the steering choice is a handheld's";
        const Rect box = ui::rectTransformOf(*panel)->screenBoundsFromTop();
        const Rect shown = drawnInside(*panel);
        EXPECT_GE(shown.xMin(), box.xMin() - 0.5f);
        EXPECT_LE(shown.xMax(), box.xMax() + 0.5f);
        EXPECT_GE(shown.yMin(), box.yMin() - 0.5f);
        EXPECT_LE(shown.yMax(), box.yMax() + 0.5f);
        EXPECT_LE(shown.yMin() - box.yMin(), box.height / 6) << "bare above the title";
        EXPECT_LE(box.yMax() - shown.yMax(), box.height / 6) << "bare below the last row";
    }
}

namespace {

// Answers every video-ad request at once, as the ad service does when no ad is shown.
class AnswerAtOnce : public Component {
public:
    AnswerAtOnce() { on("VelmoraShowVideoAd", &AnswerAtOnce::show); }
    void show(const Value& sender) {
        if (auto* o = sender.as<SceneObject>()) o->sendMessage("VelmoraVideoAdFinished", Value(true));
    }
};

}  // namespace

// A child can pause from the screen in every countdown: the first, the one after a resume and
// the one after a continue. A tap on the pause button there opens the pause menu.
TEST(RacePause, ThePauseButtonIsThereInEveryCountdown) {
    enum class Before { Nothing, APause, AContinue };
    const struct {
        const char* countdown;
        Before before;
    } cases[] = {{"the first", Before::Nothing}, {"after a resume", Before::APause}, {"after a continue", Before::AContinue}};
    for (const auto& [countdown, before] : cases) {
        SCOPED_TRACE(countdown);
        RaceLevelRun r("phone");
        SceneObject* ads = SceneObject::create("VelmoraVideoAds");
        ads->addComponent<AnswerAtOnce>();
        dontDestroyOnLoad(ads);
        ASSERT_TRUE(r.open(1));
        if (before == Before::Nothing) {
            r.chooseMode(RaceLevelRun::Mode::Medium);
        } else {
            ASSERT_TRUE(r.runToRace(5));
        }
        if (before == Before::APause) {
            ASSERT_TRUE(tapShown(r.h, "MenuButton"));
            ASSERT_TRUE(tapShown(r.h, "ResumeButton"));
        }
        if (before == Before::AContinue) {
            r.level->GameTime = 0.05f;  // no coin yet: the clock runs out into the continue offer
            ASSERT_TRUE(r.h.stepUntil([&] { return r.level->ContinueActive; }, 60));
            ASSERT_TRUE(tapShown(r.h, "ContinueButton"));
        }
        r.h.step(30);
        ASSERT_TRUE(r.level->CountdownActive);
        EXPECT_TRUE(tapShown(r.h, "MenuButton")) << "no pause button in the countdown";
        EXPECT_TRUE(r.level->GamePaused);
    }
}
