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
#ifdef CC_HAS_CONTENT_HOVERRACESCENE
#include "content/HoverRaceScene.h"
#endif
#include "framework/core/ServerContract.h"
#include "framework/ads/BannerPlacement.h"
#include "framework/ads/VelmoraBannerController.h"
#include "framework/promo/appSpot.h"
#include "platform/engine/Device.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiElements.h"
#include "game/level/DaveDevudiLevelControl.h"

namespace cc::test {
namespace {

std::string dump(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

// A player's road through the built scenes: the garage, the level selection, then a race until
// it runs (the mode chosen, the countdown over, the pedals on screen).
enum class Stop { Garage, LevelSelection, Race };
constexpr Stop kStops[] = {Stop::Garage, Stop::LevelSelection, Stop::Race};
const char* nameOf(Stop s) { return s == Stop::Garage ? "garage" : s == Stop::LevelSelection ? "level selection" : "race"; }

void goTo(BannerWorld& w, Stop stop) {
    ASSERT_TRUE(Scenes::load(stop == Stop::Garage ? 1 : stop == Stop::LevelSelection ? 2 : 3));
    w.seconds(2);
    if (stop != Stop::Race) return;
    auto mode = ui::uiElementCentre("MediumStabilisationButton");
    ASSERT_TRUE(mode) << "the race shows no mode window";
    w.tapAt(*mode);
    auto* level = SceneObject::findObjectOfType<game::DaveDevudiLevelControl>();
    ASSERT_TRUE(level);
    w.harness().stepUntil([&] { return level->GameStartet; }, 600);
    ASSERT_TRUE(level->GameStartet);
    w.seconds(2);
    ASSERT_TRUE(ui::uiElementCentre("gas")) << "no pedals on screen";
}

// What the player gets from a banner on screen: the network's banner is visible where the
// manager says; the maker's banner answers a tap in its middle with its click-through.
void expectSeenAndTappable(BannerWorld& w, const VelmoraAdsManager::ShownBanner& banner) {
    if (banner.provider != VelmoraAdsManager::kHouseBannerChild) {
        auto visible = w.network().visibleBanners();
        ASSERT_EQ(visible.size(), 1u) << "the network shows no banner";
        EXPECT_EQ(visible[0].rect, banner.rect) << dump(visible[0].rect);
        return;
    }
    size_t before = w.server().requestsTo(contract::kAppSpotRedirectPath).size();
    w.tapAt(banner.rect.center());
    w.seconds(1);
    EXPECT_EQ(w.server().requestsTo(contract::kAppSpotRedirectPath).size(), before + 1) << "the tap did not reach the banner";
    EXPECT_FALSE(w.openedLinks().empty()) << "the tap opened nothing";
}

// What the screen-fit check finds under the banner on screen: nothing, where the scene makes room.
void expectNothingUnderTheBanner() {
    for (const std::string& p : ui::screenFitProblems())
        if (p.find(" is under the ") != std::string::npos) ADD_FAILURE() << p;
}

TEST(BannerPlacement, NoBannerCoversAControlInTheGarageTheLevelSelectionOrARace) {
    struct Held {
        std::string preset;
        bool turned;        // held the other way
        bool networkFills;  // else the walk reaches the maker's own banner
    };
    std::vector<Held> devices;
    for (const std::string& name : Device::presetNames()) devices.push_back({name, false, true});
    devices.push_back({"phone", true, true});
    devices.push_back({"tablet", true, true});
    devices.push_back({"phone", false, false});
    devices.push_back({"tablet", false, false});
    // Where a banner must be on screen, on this road: the scenes' screens make room for it, so
    // the first provider of the order shows, along the top in a race (the pedals and the wheel
    // are at the bottom) and along the bottom in the menus; without a network fill the maker's
    // banner takes the same places.
    struct Shown {
        std::string preset;
        bool networkFills;
        Stop stop;
        const char* provider;
        bool top;
    };
    const char* house = VelmoraAdsManager::kHouseBannerChild;
    const char* adx = VelmoraAdsManager::kAdxChild;
    const Shown mustShow[] = {
        {"phone", true, Stop::Garage, adx, false},
        {"phone", true, Stop::LevelSelection, adx, false},
        {"phone", true, Stop::Race, adx, true},
        {"tablet", true, Stop::Garage, adx, false},
        {"tablet", true, Stop::LevelSelection, adx, false},
        {"tablet", true, Stop::Race, adx, true},
        {"phone-mid", true, Stop::Race, adx, true},
        {"phone-portrait", true, Stop::LevelSelection, adx, false},
        {"phone", false, Stop::Garage, house, false},
        {"phone", false, Stop::LevelSelection, house, false},
        {"phone", false, Stop::Race, house, true},
        {"tablet", false, Stop::Garage, house, false},
        {"tablet", false, Stop::LevelSelection, house, false},
        {"tablet", false, Stop::Race, house, true},
    };
    for (const Held& d : devices) {
        BannerWorldOptions o;
        o.devicePreset = d.preset;
        BannerWorld w(o);
        if (!d.networkFills)
            for (const char* unit : {VelmoraAdxAdapter::kDefaultId, VelmoraAdMobAndroidIOSAdapter::kDefaultId})
                w.neverFills(unit);
        if (d.turned) {
            ScreenState& st = Screen::state();
            std::swap(st.width, st.height);
            st.orientation = st.width > st.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
        }
        content::installBuildSettings();
        for (Stop stop : kStops) {
            std::string where = d.preset + (d.turned ? " turned" : "") + (d.networkFills ? "" : " without a network fill") +
                                ", " + nameOf(stop);
            SCOPED_TRACE(where);
            goTo(w, stop);
            if (HasFatalFailure()) return;
            auto banner = w.manager().shownBanner();
            std::vector<Rect> controls = pressableControlRects();
            ASSERT_FALSE(controls.empty()) << "the scene shows no controls to check against";
            for (const Shown& m : mustShow)
                if (!d.turned && m.preset == d.preset && m.networkFills == d.networkFills && m.stop == stop) {
                    ASSERT_TRUE(banner) << "no banner on screen";
                    EXPECT_EQ(banner->provider, m.provider);
                    EXPECT_EQ(banner->rect.yMin() <= 0, m.top) << dump(banner->rect);
                    expectSeenAndTappable(w, *banner);
                }
            if (!banner) continue;
            for (const Rect& c : controls)
                EXPECT_FALSE(overlaps(banner->rect, c))
                    << banner->provider << " banner " << dump(banner->rect) << " covers a control at " << dump(c);
            // Nor a readout: the race's clock and coins, the menus' texts stay in sight.
            expectNothingUnderTheBanner();
            // Nor the maker's app spot in the menus' corners.
            for (appSpot* spot : SceneObject::findObjectsOfType<appSpot>()) {
                if (auto icon = spot->iconOnScreen()) {
                    EXPECT_FALSE(overlaps(banner->rect, *icon)) << "the app spot " << dump(*icon) << " is under the banner";
                }
            }
        }
    }
}

#ifdef CC_HAS_CONTENT_HOVERRACESCENE
// The hover race steers by touches on either side of the screen, low where the thumbs rest: its
// banner goes along the top, and the run's readouts and pause button make room for it.
TEST(BannerPlacement, TheHoverRacesBannerGoesAlongTheTopClearOfTheSteeringThumbs) {
    BannerWorld w;
    content::installBuildSettings();
    ASSERT_TRUE(Scenes::load(content::kHoverRaceSceneName));
    w.seconds(1);
    auto play = ui::uiElementCentre("PlayButton");
    ASSERT_TRUE(play) << "the run's start menu shows no Play";
    w.tapAt(*play);
    w.seconds(2);
    ASSERT_TRUE(ui::uiElementCentre("PauseButton")) << "the run did not start";
    auto banner = w.manager().shownBanner();
    ASSERT_TRUE(banner) << "no banner in the run";
    EXPECT_LE(banner->rect.yMin(), 0) << dump(banner->rect);
    expectSeenAndTappable(w, *banner);
    expectNothingUnderTheBanner();
}
#endif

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

// The house banner's black strip runs across the screen but stops at what sits beside the banner
// at its height: a readout is not blacked out, and a control never is.
TEST(BannerPlacement, TheHouseBannersStripStopsAtTheElementsBesideIt) {
    BannerWorldOptions o;
    o.devicePreset = "desktop";  // the plug-in banners fail: the walk reaches the house banner
    BannerWorld w(o);
    w.seconds(2);
    auto banner = w.manager().shownBanner();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->provider, VelmoraAdsManager::kHouseBannerChild);
    const float width = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    EXPECT_LE(banner->rect.xMin(), 0);
    EXPECT_GE(banner->rect.xMax(), width);
    // A coin counter at the bottom left and a button at the bottom right, both beside the banner.
    SceneObject* canvas = SceneObject::create("Canvas");
    canvas->addComponent<ui::Canvas>();
    ui::createElement("CoinText", canvas, Vector2(-width / 2 + 120, -h / 2 + 20), Vector2(200, 40));
    SceneObject* button = ui::createElement("PauseButton", canvas, Vector2(width / 2 - 60, -h / 2 + 30), Vector2(100, 60));
    button->addComponent<ui::Button>();
    w.seconds(1);
    banner = w.manager().shownBanner();
    ASSERT_TRUE(banner);
    EXPECT_FLOAT_EQ(banner->rect.yMax(), h + 2) << "the banner moved: " << dump(banner->rect);
    EXPECT_FLOAT_EQ(banner->rect.xMin(), 220) << dump(banner->rect);
    EXPECT_FLOAT_EQ(banner->rect.xMax(), width - 110) << dump(banner->rect);
}

}  // namespace
}  // namespace cc::test
#endif
