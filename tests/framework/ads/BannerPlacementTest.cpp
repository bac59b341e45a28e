// No banner over a control: in the garage (main menu), the level selection and a race, at
// every device preset and held both ways, the banner on screen never covers a button, slider
// or touch area of the scene (a dump of the scene's pressable controls against the banner
// strip), and a scene whose chosen edge is taken moves its banner to the other edge.
#if defined(CC_HAS_CONTENT_MAINMENUSCENE) && defined(CC_HAS_CONTENT_LEVELSELECTIONSCENE) && \
    defined(CC_HAS_CONTENT_RACELEVELBUILDER)
#include <gtest/gtest.h>

#include <sstream>

#include "BannerWorld.h"
#include "content/BuildSettings.h"
#include "framework/ads/BannerPlacement.h"
#include "framework/ads/VelmoraBannerController.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace cc::test {
namespace {

std::string dump(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

TEST(BannerPlacement, NoBannerCoversAControlInTheGarageTheLevelSelectionOrARace) {
    struct Held {
        std::string preset;
        bool turned;  // held the other way
    };
    std::vector<Held> devices;
    for (const std::string& name : Device::presetNames()) devices.push_back({name, false});
    devices.push_back({"phone", true});
    devices.push_back({"tablet", true});
    const int scenes[] = {1, 2, 3};
    int shownSomewhere = 0;
    for (const Held& d : devices) {
        for (int scene : scenes) {
            std::string where = d.preset + (d.turned ? " turned" : "") + ", scene " + std::to_string(scene);
            SCOPED_TRACE(where);
            BannerWorldOptions o;
            o.devicePreset = d.preset;
            BannerWorld w(o);
            if (d.turned) {
                ScreenState& st = Screen::state();
                std::swap(st.width, st.height);
                st.orientation = st.width > st.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
            }
            content::installBuildSettings();
            ASSERT_TRUE(Scenes::load(scene));
            w.seconds(4);
            auto banner = w.manager().shownBanner();
            std::vector<Rect> controls = pressableControlRects();
            ASSERT_FALSE(controls.empty()) << "the scene shows no controls to check against";
            if (!banner) continue;
            ++shownSomewhere;
            for (const Rect& c : controls)
                EXPECT_FALSE(overlaps(banner->rect, c))
                    << banner->provider << " banner " << dump(banner->rect) << " covers a control at " << dump(c);
        }
    }
    EXPECT_GT(shownSomewhere, 0) << "no banner was shown anywhere; nothing was checked";
}

TEST(BannerPlacement, ABannerMovesToTheOtherEdgeWhenItsEdgeIsTakenAndStaysAwayWhenBothAre) {
    BannerWorld w;
    w.seconds(2);
    ASSERT_TRUE(w.manager().shownBanner());
    const float h = static_cast<float>(Screen::height());
    ASSERT_FLOAT_EQ(w.manager().shownBanner()->rect.yMax(), h);
    // A button appears at the bottom edge: the banner goes to the top.
    SceneObject* canvas = SceneObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    SceneObject* bottom = ui::createElement("BottomButton", canvas, Vector2(0, -h / 2 + 40), Vector2(300, 80));
    bottom->addComponent<ui::Button>();
    w.seconds(2);
    ASSERT_TRUE(w.manager().shownBanner());
    EXPECT_FLOAT_EQ(w.manager().shownBanner()->rect.y, 0);
    // And one at the top: no banner at all.
    SceneObject* top = ui::createElement("TopButton", canvas, Vector2(0, h / 2 - 40), Vector2(300, 80));
    top->addComponent<ui::Button>();
    w.seconds(1);
    EXPECT_FALSE(w.manager().shownBanner().has_value());
    // The buttons go: the banner comes back at its own edge.
    destroy(bottom);
    destroy(top);
    w.seconds(3);
    ASSERT_TRUE(w.manager().shownBanner());
    EXPECT_FLOAT_EQ(w.manager().shownBanner()->rect.yMax(), h);
}

}  // namespace
}  // namespace cc::test
#endif
