// Every scene's screen at the shapes players have, from a 4:3 tablet to a 20:9 phone: nothing
// shown leaves the screen or is cut off, no two buttons a finger can reach overlap, and with a
// banner along the top or the bottom edge nothing shown is under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "content/BuildSettings.h"
#include "content/LevelSelectionScene.h"
#include "content/MainMenuScene.h"
#include "content/SocialNetworksPrefab.h"
#include "framework/core/FrameworkNames.h"
#include "framework/ads/BannerDrawing.h"
#include "framework/ads/VelmoraAdsManager.h"
#include "game/level/DaveDevudiLevelControl.h"
#include "game/menu/DaveDevudiMain.h"
#include "game/menu/LevelSelection.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Screen.h"
#include "platform/services/MobileAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/GUI.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Text.h"

using namespace cc;

namespace {
struct Size {
    int w, h;
};
const Size kSizes[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2400, 1080}};

std::string sizeName(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Opens a scene on a fresh engine at the given screen size.
struct ScreenAt {
    Harness h;
    ScreenAt(const Size& s, const std::string& scene, int level = 0) {
        if (level > 0) Prefs::setInt("loadedlevel", level);
        Screen::state().width = s.w;
        Screen::state().height = s.h;
        content::installBuildSettings();
        Scenes::load(scene);
        h.step(3);
    }
    template <class T>
    T* find(const std::string& object) {
        SceneObject* o = SceneObject::find(object);
        return o ? o->getComponent<T>() : nullptr;
    }
};

void expectFits(const std::string& what) {
    for (const std::string& p : ui::screenFitProblems()) ADD_FAILURE() << what << ": " << p;
}

// The banners a scene can have along an edge: the network's full-width banner, and the maker's
// own (its picture, taller on a landscape phone, on a black strip across the screen).
struct BannerAt {
    const char* what;
    bool top;
    bool house;
};
constexpr BannerAt kBanners[] = {{"network banner at the top", true, false},
                                 {"network banner at the bottom", false, false},
                                 {"house banner at the top", true, true},
                                 {"house banner at the bottom", false, true}};

Rect bannerRect(const BannerAt& b) {
    if (!b.house) return bannerScreenRect(AdSize::SmartBanner, b.top ? AdPosition::Top : AdPosition::Bottom);
    const HouseBannerLayout l = layoutHouseBanner(b.top ? ScreenAnchor::MiddleTop : ScreenAnchor::MiddleBottom, {320, 50},
                                                  {320, 50}, ScreenMargins{}, false);
    return houseBannerStrip(l.rect);
}

// With each banner on screen in turn, where the banner manager reports it: the scene still fits
// and nothing it shows is under the banner.
void expectFitsBesideBanners(Harness& h, const std::string& what) {
    for (const BannerAt& b : kBanners) {
        ui::setScreenCover(VelmoraAdsManager::kScreenCoverName, bannerRect(b));
        h.step();
        expectFits(what + " with a " + b.what);
    }
    ui::setScreenCover(VelmoraAdsManager::kScreenCoverName, std::nullopt);
    h.step();
}
}  // namespace

TEST(ScreenFit, MainMenuWithAndWithoutTheSettingsPanel) {
    for (const Size& s : kSizes) {
        ScreenAt screen(s, content::kMainMenuSceneName);
        expectFits("garage " + sizeName(s));
        expectFitsBesideBanners(screen.h, "garage " + sizeName(s));
        auto* menu = screen.find<game::DaveDevudiMain>("MainMenu");
        ASSERT_NE(menu, nullptr);
        menu->ChangeDressPlus();  // a locked car: lock, price and buy instead of play
        screen.h.step();
        expectFits("garage with a locked car " + sizeName(s));
        expectFitsBesideBanners(screen.h, "garage with a locked car " + sizeName(s));
        menu->ShowSettings();
        screen.h.step();
        expectFits("settings " + sizeName(s));
    }
}

// The social-network icon is drawn over the canvas by the immediate-mode GUI, so the canvas
// check above does not see it: it must keep clear of the shop spot's place and of every
// button of the menu on its own.
TEST(ScreenFit, TheMainMenusSocialIconKeepsClearOfTheShopSpotAndTheButtons) {
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    for (const Size& s : kSizes) {
        SCOPED_TRACE(sizeName(s));
        ScreenAt screen(s, content::kMainMenuSceneName);
        content::addSocialNetworks();
        screen.h.step(2);
        std::optional<Rect> icon;
        for (const ui::GuiControlBox& b : ui::GUI::namedButtons())
            if (b.name == "social") icon = b.box;
        ASSERT_TRUE(icon);
        EXPECT_GE(icon->x, 0);
        EXPECT_GE(icon->y, 0);
        EXPECT_LE(icon->xMax(), static_cast<float>(s.w));
        EXPECT_LE(icon->yMax(), static_cast<float>(s.h));
        SceneObject* shop = SceneObject::findIncludingInactive(kShopSpotObjectName);
        ASSERT_NE(shop, nullptr);
        EXPECT_FALSE(overlap(*icon, ui::rectTransformOf(*shop)->screenBoundsFromTop())) << "over the shop spot";
        for (ui::Button* b : SceneObject::findObjectsOfType<ui::Button>()) {
            const Rect r = ui::rectTransformOf(b->sceneObject())->screenBoundsFromTop();
            EXPECT_FALSE(overlap(*icon, r)) << "over " << b->sceneObject().name();
        }
    }
}

TEST(ScreenFit, LevelSelectionOnEveryPage) {
    for (const Size& s : kSizes) {
        ScreenAt screen(s, content::kLevelSelectionSceneName);
        auto* pages = screen.find<game::LevelSelection>("LevelSelection");
        ASSERT_NE(pages, nullptr);
        for (int p = 0; p < 4; ++p) {
            expectFits("level page " + std::to_string(p + 1) + " " + sizeName(s));
            expectFitsBesideBanners(screen.h, "level page " + std::to_string(p + 1) + " " + sizeName(s));
            pages->Next();
            screen.h.step();
        }
    }
}

TEST(ScreenFit, RaceLevelThroughCountdownRacePauseAndEnd) {
    for (const Size& s : kSizes) {
        ScreenAt screen(s, "Level1", 1);
        auto* level = screen.find<game::DaveDevudiLevelControl>("Manager");
        ASSERT_NE(level, nullptr);
        expectFits("level start " + sizeName(s));
        expectFitsBesideBanners(screen.h, "level start " + sizeName(s));
        level->StartGame();
        screen.h.step(5);
        expectFits("racing " + sizeName(s));
        expectFitsBesideBanners(screen.h, "racing " + sizeName(s));
        level->PauseGame();
        screen.h.step();
        expectFits("paused " + sizeName(s));
        level->UnpauseGame();
        level->GameOver("timeup");
        screen.h.step(5);
        expectFits("end screen " + sizeName(s));
        expectFitsBesideBanners(screen.h, "end screen " + sizeName(s));
    }
}

namespace {
// Where a text's letters are drawn (screen pixels, origin top-left), not its whole box.
Rect inkOf(const ui::Text& text) {
    const ui::ElementLayout l = ui::rectTransformOf(text.sceneObject())->layout();
    const ui::TextLayoutResult laid = text.layout();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const ui::PlacedGlyph& g : laid.glyphs) {
        if (g.box.width <= 0 || g.box.height <= 0) continue;
        // Glyph boxes run down from the box's top-left corner; the element's own units run up.
        for (Vector2 corner : {Vector2(g.box.xMin(), g.box.yMin()), Vector2(g.box.xMax(), g.box.yMax())}) {
            const Vector2 p = l.toScreen.apply(Vector2(l.rect.xMin() + corner.x, l.rect.yMax() - corner.y));
            const float y = static_cast<float>(Screen::height()) - p.y;
            x0 = any ? std::min(x0, p.x) : p.x;
            x1 = any ? std::max(x1, p.x) : p.x;
            y0 = any ? std::min(y0, y) : y;
            y1 = any ? std::max(y1, y) : y;
            any = true;
        }
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

// The race's readouts at their widest (a full coin count, a big score, more than a minute left)
// stay apart and in sight on every shape, phones and tablets held upright included, with or
// without a banner along the top.
TEST(ScreenFit, TheRaceReadoutsStayApartOnEveryShape) {
    const Size shapes[] = {{1024, 768}, {2400, 1080}, {1080, 1920}, {1600, 2560}};
    for (const Size& s : shapes) {
        ScreenAt screen(s, "Level1", 1);
        auto* level = screen.find<game::DaveDevudiLevelControl>("Manager");
        ASSERT_NE(level, nullptr);
        level->StartGame();
        level->CoinsToComplete = 10;
        level->CoinAmount = 10;
        level->UpDateCoinFeedBack();
        level->Points = 123456;
        level->UpdatePointsFeedBack();
        level->GameTime = 75.5f;
        screen.h.step(2);
        const std::vector<const char*> bannersAt = {"no banner", "network banner at the top", "house banner at the top"};
        for (const char* bannerName : bannersAt) {
            std::optional<Rect> banner;
            for (const BannerAt& b : kBanners)
                if (bannerName == std::string(b.what)) banner = bannerRect(b);
            ui::setScreenCover(VelmoraAdsManager::kScreenCoverName, banner);
            screen.h.step();
            const std::string where = sizeName(s) + " with " + bannerName;
            std::vector<std::pair<std::string, Rect>> shown;
            for (const char* name : {"CoinText", "TimeText", "PointText"}) {
                auto* t = screen.find<ui::Text>(name);
                ASSERT_NE(t, nullptr) << name;
                shown.emplace_back(name, inkOf(*t));
            }
            for (const char* name : {"CoinIcon", "ClockIcon", "MenuButton", "ViewButton"}) {
                SceneObject* o = SceneObject::find(name);
                ASSERT_NE(o, nullptr) << name;
                shown.emplace_back(name, ui::rectTransformOf(*o)->screenBoundsFromTop());
            }
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const Rect &a = shown[i].second, &b = shown[j].second;
                    EXPECT_FALSE(a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax())
                        << where << ": " << shown[i].first << " runs into " << shown[j].first;
                }
            EXPECT_EQ(screen.find<ui::Text>("TimeText")->text, "01:15") << where;
            expectFits("racing " + where);
        }
        ui::setScreenCover(VelmoraAdsManager::kScreenCoverName, std::nullopt);
    }
}
