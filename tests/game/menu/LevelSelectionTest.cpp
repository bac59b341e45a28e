/*
 * Tests the level selection screen against the progress kept in preferences. A bare level number
 * set to 1 opens that level, "stars" plus the number holds its stars as text, and "loadedlevel"
 * receives the level that is pressed. These keys are written before the scene opens, because the
 * buttons read them when their page is first shown. The tests then page through the 20 levels,
 * five to a page, and press buttons, with or without an ad service that answers the load request.
 */
#include "MenuFixture.h"
#include "game/menu/LevelLockControl.h"
#include "game/menu/LevelSelection.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"

namespace cc::test {

namespace {
// Includes inactive objects because the buttons on the other three pages are hidden.
SceneObject* levelButton(int level) { return SceneObject::findIncludingInactive("Level" + std::to_string(level)); }
game::LevelLockControl* control(int level) { return levelButton(level)->getComponent<game::LevelLockControl>(); }
// Looks at each star's own active flag, so the count does not depend on whether the page is on
// show.
int starsShown(int level) {
    int n = 0;
    for (Transform* c : levelButton(level)->transform().children())
        if (c->sceneObject().name() == "Star" && c->sceneObject().activeSelf()) ++n;
    return n;
}
// Star places that show an outline, not covered by an earned star at the same place.
int outlinesShown(int level) {
    int n = 0;
    for (Transform* o : levelButton(level)->transform().children()) {
        // An outline counts only while it is really visible, so the level's page has to be the one
        // on show.
        if (o->sceneObject().name() != "StarOutline" || !o->sceneObject().activeInHierarchy()) continue;
        // An earned star hides the outline at the same anchored position. With three outlines and
        // two earned stars, one outline is left to count.
        bool covered = false;
        for (Transform* s : levelButton(level)->transform().children())
            covered |= s->sceneObject().name() == "Star" && s->sceneObject().activeSelf() &&
                       ui::rectTransformOf(s->sceneObject())->anchoredPosition ==
                           ui::rectTransformOf(o->sceneObject())->anchoredPosition;
        n += covered ? 0 : 1;
    }
    return n;
}
bool lockShown(int level) { return levelButton(level)->transform().find("Lock")->sceneObject().activeSelf(); }

// Answers every ad request at once, the way the orchestrator does when no ad is shown.
struct InstantAds : Component {
    int requests = 0;
    // A value above one imitates a service that replies more than once to the same request.
    int answers = 1;
    void onCreate() override { on("VelmoraShowVideoAd", &InstantAds::show); }
    void show(const Value& v) {
        ++requests;
        // The request carries the object that asked, and the replies go straight back to it from
        // inside this handler. A value that is not an object gets no reply.
        if (auto* o = v.as<SceneObject>())
            for (int i = 0; i < answers; ++i) o->sendMessage("VelmoraVideoAdFinished", Value(false));
    }
};
}  // namespace

using LevelSelectionTest = MenuTest;

TEST_F(LevelSelectionTest, FreshInstallOpensOnlyLevelOne) {
    open(content::kLevelSelectionSceneName);
    EXPECT_TRUE(control(1)->Unlocked);
    EXPECT_FALSE(lockShown(1));
    EXPECT_EQ(starsShown(1), 0);
    EXPECT_EQ(outlinesShown(1), 3);  // three stars still to earn
    // Buttons of a page take their state when the page is first shown.
    for (int l = 2; l <= 20; ++l) {
        SCOPED_TRACE(l);
        // Levels 6, 11 and 16 are the first on their pages, so Next is pressed just before each of
        // them is checked.
        if (l % 5 == 1) click("NextButton");
        EXPECT_FALSE(control(l)->Unlocked);
        EXPECT_TRUE(lockShown(l));
        EXPECT_EQ(starsShown(l), 0);
        EXPECT_EQ(control(l)->LevelID, l);
    }
    // Three steps back lead from the fourth page to the first, where the button of level 2 can be
    // pressed.
    for (int p = 0; p < 3; ++p) click("BackButton");
    click("Level2");  // locked: the press goes nowhere
    EXPECT_FALSE(Scenes::isLoading());
    EXPECT_FALSE(Prefs::hasKey("loadedlevel"));
}

TEST_F(LevelSelectionTest, CompletedLevelShowsItsStarsAndOpensTheNext) {
    // What the race stores after completing level 3 with two stars.
    Prefs::setInt("2", 1);
    // Level 4 is opened by its own key below, while level 5 has none and must stay locked.
    Prefs::setInt("3", 1);
    Prefs::setString("stars1", "3");
    Prefs::setString("stars2", "1");
    Prefs::setString("stars3", "2");
    Prefs::setInt("4", 1);
    open(content::kLevelSelectionSceneName);
    EXPECT_EQ(starsShown(1), 3);
    EXPECT_EQ(starsShown(2), 1);
    EXPECT_EQ(starsShown(3), 2);
    EXPECT_EQ(outlinesShown(3), 1);
    EXPECT_EQ(outlinesShown(1), 0);
    EXPECT_TRUE(control(4)->Unlocked);
    EXPECT_EQ(starsShown(4), 0);
    EXPECT_FALSE(lockShown(4));
    EXPECT_TRUE(lockShown(5));
}

TEST_F(LevelSelectionTest, PressingAnOpenLevelStoresItAndLoadsItsScene) {
    Prefs::setInt("4", 1);
    open(content::kLevelSelectionSceneName);
    click("Level4");
    settle();
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 4);
    EXPECT_EQ(activeScene(), "Level4");
}

TEST_F(LevelSelectionTest, WithTheAdServiceTheLevelLoadsOnItsAnswerOnce) {
    Prefs::setInt("2", 1);
    open(content::kLevelSelectionSceneName);
    SceneObject* adsObj = SceneObject::create("VelmoraVideoAds");
    // The service has to outlive the selection scene, which is replaced when the level loads.
    dontDestroyOnLoad(adsObj);
    auto* ads = adsObj->addComponent<InstantAds>();
    // The second reply is a duplicate; one press must still make one request and end in the chosen
    // level.
    ads->answers = 2;
    click("Level2");
    settle();
    EXPECT_EQ(ads->requests, 1);
    EXPECT_EQ(Prefs::getInt("loadedlevel"), 2);
    EXPECT_EQ(activeScene(), "Level2");
}

TEST_F(LevelSelectionTest, PagesStepThroughFourAndBackLeavesFromTheFirst) {
    open(content::kLevelSelectionSceneName);
    auto* sel = SceneObject::findObjectOfType<game::LevelSelection>();
    // Gives the index of the active page, or -1 unless exactly one of the four is active, so two
    // overlapping pages fail the test as well.
    auto pageShown = [&] {
        int shownPage = -1, count = 0;
        for (int p = 0; p < 4; ++p)
            if (sel->Page[p]->activeSelf()) shownPage = p, ++count;
        return count == 1 ? shownPage : -1;
    };
    EXPECT_EQ(pageShown(), 0);
    struct Step {
        const char* button;
        int page;
        // Whether the Next button is still visible after the step; it is hidden on page 3 alone.
        bool next;
    } steps[] = {{"NextButton", 1, true}, {"NextButton", 2, true}, {"NextButton", 3, false},
                 {"BackButton", 2, true}, {"BackButton", 1, true}, {"BackButton", 0, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        click(s.button);
        EXPECT_EQ(sel->ActivePage, s.page);
        EXPECT_EQ(pageShown(), s.page);
        EXPECT_EQ(shown("NextButton"), s.next);
    }
    // The field is set and the method called directly because the button is hidden on the last
    // page.
    sel->ActivePage = 3;  // Next on the last page stays there
    sel->Next();
    EXPECT_EQ(sel->ActivePage, 3);
    // Puts the index back in line with the first page, which is still the one shown, so that
    // Escape leaves the screen instead of going back a page.
    sel->ActivePage = 0;
    EXPECT_TRUE(levelButton(5)->activeInHierarchy());
    h.tapKey(KeyCode::Escape);
    settle();
    EXPECT_EQ(activeScene(), content::kMainMenuSceneName);
}

TEST_F(LevelSelectionTest, BadLabelsAndStarsFallBack) {
    // Level 6 is open but its stars are not a number, so the one label that parses also tests the
    // fallback to zero stars.
    Prefs::setInt("6", 1);
    Prefs::setString("stars6", "two");
    SceneObject* page = nullptr;
    open(content::kLevelSelectionSceneName);
    page = SceneObject::findIncludingInactive("Page1");
    LogCapture log;
    struct Case {
        const char* label;
        // The whole label must be a positive number: "7x" and "-3" are refused, while the spaces
        // around " 6 " are accepted.
        bool parses;
    } cases[] = {{"abc", false}, {"7x", false}, {"", false}, {"-3", false}, {" 6 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.clear();
        SceneObject* b = ui::createElement("Odd", page, {0, -150}, {100, 100});
        b->addComponent<ui::Image>();
        ui::createElement("Text", b)->addComponent<ui::Text>()->text = c.label;
        SceneObject* lock = ui::createElement("Lock", b);
        auto* ctl = b->addComponent<game::LevelLockControl>();
        // The lock and the first-level flag are set before the step, in which the control reads
        // its label and takes its state.
        ctl->Lock = lock;
        ctl->FirstLevel = !c.parses;  // even the first button stays shut without a number
        h.step();
        EXPECT_EQ(ctl->Unlocked, c.parses);
        EXPECT_EQ(lock->activeSelf(), !c.parses);
        // A bad label is reported exactly once and a good one not at all; clearing the log for
        // each case keeps the counts apart.
        EXPECT_EQ(log.count("LevelLockControl: button"), c.parses ? 0 : 1) << log.text();
        if (c.parses) {
            EXPECT_EQ(ctl->LevelID, 6);
            EXPECT_EQ(ctl->StarsEarned, 0);
            EXPECT_EQ(log.count("\"stars6\" is \"two\""), 1) << log.text();
        }
        // Removes the button at once, so the next case starts on a page without it.
        destroyImmediate(b);
    }
}

}  // namespace cc::test
