/*
 * Drives the quit menu through key presses, taps and app pauses, and checks its pictures, buttons,
 * time scale, scene changes, analytics and server requests. Tests create the menu with addMenu,
 * open it with the back key or a pause, and then look for its buttons by name or its pictures by
 * texture. Opening freezes game time and closing has to restore it, so many tests check the time
 * scale as well. The last test covers the size tables alone and needs no engine.
 */
#include <gtest/gtest.h>

#include "DialogWorld.h"
#include "framework/core/FrameworkNames.h"
#include "framework/promo/PictureDialog.h"
#include "framework/core/ServerContract.h"
#include "framework/promo/quitMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/UiElements.h"

using namespace cc;
using cc::maker::Fault;

namespace {

class QuitMenuTest : public test::DialogWorld {
protected:
    // Every call creates another menu object, so tests that loop over variants destroy the old one
    // first. The two frames let the component start before any input arrives.
    quitMenu* addMenu() {
        auto* m = SceneObject::create(kQuitMenuObjectName)->addComponent<quitMenu>();
        m->imageBackground = Assets::load<Texture2D>("ui/quit/quit_menu");
        m->imageBackgroundPremium = Assets::load<Texture2D>("ui/quit/quit_menu_premium");
        m->imageBackgroundResume = Assets::load<Texture2D>("ui/quit/resume");
        m->gotoQuitLevel = 0;
        pump(2);
        return m;
    }
    // Clears the list and steps one frame, so quads from earlier frames cannot match. Calling it
    // therefore also moves the game on by a frame.
    bool drawn(const std::shared_ptr<Texture2D>& tex) {
        DrawList2D::current().clear();
        h.step();
        for (const DrawQuad& q : DrawList2D::current().quads())
            if (q.texture == tex) return true;
        return false;
    }
    bool button(const char* name) { return ui::uiElementCentre(name).has_value(); }
};

TEST_F(QuitMenuTest, BackOpensTheDialogAndBackOrCancelClosesItWithoutReopening) {
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "cancel button" : "back key");
        quitMenu* m = addMenu();
        ASSERT_FALSE(button("quit"));
        pressBack();
        EXPECT_TRUE(m->quitActive);
        EXPECT_TRUE(drawn(m->imageBackground));
        EXPECT_TRUE(button("quit") && button("more") && button("cancel"));
        EXPECT_EQ(Time::timeScale(), 0.0f) << "game time stands still behind the dialog";
        if (byButton) tap("cancel");
        else pressBack();
        // The extra frames give the closing press time to show any reopening, which a check right
        // after it could miss.
        pump(10);
        EXPECT_FALSE(m->quitActive) << "the closing press must not open it again";
        EXPECT_FALSE(button("quit"));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(analytics("quit"), std::vector<std::string>{"cancel"});
        EXPECT_EQ(activeScene(), 1);
        destroyImmediate(&m->sceneObject());
        // Empties the recorder so the second pass again expects exactly one "cancel"; without this
        // it would find two.
        if (AnalyticsRecorder* r = Analytics::recorder()) *r = AnalyticsRecorder();
    }
}

TEST_F(QuitMenuTest, ClosingGivesBackExactlyTheTimeScaleFoundOnOpening) {
    // A race paused under the dialog (time scale 0) must stay paused when it closes, also
    // after an earlier opening that found the game running.
    for (bool resumePicture : {false, true}) {
        SCOPED_TRACE(resumePicture ? "resume picture" : "quit picture");
        quitMenu* m = addMenu();
        // The scale differs from round to round, so a value remembered from an earlier opening
        // fails. After the round at 1, the round at 0 must end at 0, and the next at 0.5.
        for (float scale : {1.0f, 0.0f, 0.5f, 1.0f}) {
            SCOPED_TRACE(scale);
            Time::setTimeScale(scale);
            if (resumePicture) {
                h.pauseApp(2.0);
                pump(1);
                ASSERT_TRUE(m->resumeActive);
            } else {
                pressBack();
                ASSERT_TRUE(m->quitActive);
            }
            pump(3);
            EXPECT_EQ(Time::timeScale(), 0.0f);
            if (resumePicture) tap("resume");
            else tap("cancel");
            // No pump is needed here, since tap already runs two frames after the press.
            EXPECT_FALSE(m->quitActive || m->resumeActive);
            EXPECT_EQ(Time::timeScale(), scale);
        }
        destroyImmediate(&m->sceneObject());
    }
}

TEST_F(QuitMenuTest, APauseShowsTheResumePictureUnlessAnAdOrSystemDialogCausedIt) {
    quitMenu* m = addMenu();
    // This button fills the whole screen, so a tap at (20, 20) reaches it unless the resume
    // picture holds it back.
    int* behind = menuButtonBehind();
    pump(2);
    h.pauseApp(30.0);
    pump(2);
    ASSERT_TRUE(m->resumeActive);
    EXPECT_TRUE(drawn(m->imageBackgroundResume));
    // Nothing behind it can be pressed, and the quit picture does not open over it.
    h.tap({20, 20});
    pump(2);
    EXPECT_EQ(*behind, 0);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "play does not go on before the child is ready";
    tap("resume");
    EXPECT_FALSE(m->resumeActive);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    h.tap({20, 20});
    pump(2);
    EXPECT_EQ(*behind, 1) << "the menu takes touches again";

    // An ad (or a permission dialog) tells the menu before it pauses the app.
    m->sceneObject().sendMessage("doNotShowResume", Value(true));
    h.pauseApp(30.0);
    pump(2);
    EXPECT_FALSE(m->resumeActive);
    EXPECT_FALSE(drawn(m->imageBackgroundResume));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(QuitMenuTest, QuitLeavesThroughTheQuitSceneAndDropsTheQuitController) {
    addMenu();
    // Created by hand so that finding none after the quit shows it was removed.
    SceneObject::create(kQuitControllerObjectName);
    pressBack();
    tap("quit");
    pump(5);
    EXPECT_EQ(activeScene(), 0);
    EXPECT_EQ(SceneObject::find(kQuitControllerObjectName), nullptr);
    EXPECT_EQ(analytics("quit"), std::vector<std::string>{"quit_click"});
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the quit scene does not start frozen";
}

TEST_F(QuitMenuTest, TheRatingPromptContinuesTheQuitFlowOnceOnly) {
    quitMenu* m = addMenu();
    int quitSceneLoads = 0;
    // The comparison adds 1 for each load of scene 0 and 0 for other scenes.
    Scenes::addSceneLoadedListener([&](const SceneInfo& s) { quitSceneLoads += s.buildIndex == 0; });
    m->startRoutine(m->rateWaitLoadScene(0.5f));
    // Both routines come due at the same time, yet only one may load the quit scene.
    m->startRoutine(m->rateWaitLoadScene(0.5f));
    h.stepSeconds(0.4f);
    EXPECT_EQ(quitSceneLoads, 0);
    // The first check falls at 0.4 seconds, before the 0.5 second wait ends; this step brings the
    // total to 0.7, past it.
    h.stepSeconds(0.3f);
    pump(3);
    EXPECT_EQ(quitSceneLoads, 1);
    EXPECT_EQ(activeScene(), 0);
}

TEST_F(QuitMenuTest, MoreAppsPostsTheFormAndOpensOnlyAStoreOrWebLink) {
    struct Case {
        const char* what;
        std::string answer;
        Fault fault;
        std::vector<std::string> opened;
    };
    // The first answer loses the slash before the question mark and the line break at its end. The
    // others must open nothing, whether the link is of the wrong kind or the request fails.
    const std::vector<Case> cases = {
        {"store link, repaired", "market://search/?q=pub:Velmora\n", {}, {"market://search?q=pub:Velmora"}},
        {"script link", "javascript:alert(1)", {}, {}},
        {"server error", "", {Fault::Kind::Status}, {}},
        {"dropped", "", {Fault::Kind::DropConnection}, {}},
    };
    quitMenu* m = addMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with no requests, answers or faults left from the one before, so
        // front() below is this case's own request.
        test::useLocalServer();
        opened.clear();
        if (!c.answer.empty()) test::localServer().setAnswer(contract::kMoreAppsPath, c.answer);
        if (c.fault.kind != Fault::Kind::None) test::localServer().setFault(contract::kMoreAppsPath, c.fault);
        pressBack();
        tap("more");
        EXPECT_FALSE(m->quitActive) << "the dialog closes at once";
        const auto received = [] { return test::localServer().requestsTo(contract::kMoreAppsPath); };
        // Waits for the request to arrive and for the web object to go away. The request alone
        // would be too early, because the answer may not have been handled and `opened` could
        // still change.
        ASSERT_TRUE(pumpUntil([&] { return !received().empty() && SceneObject::find("VMWebInstance") == nullptr; }));
        EXPECT_EQ(opened, c.opened);
        const maker::ReceivedRequest r = received().front();
        EXPECT_EQ(r.query, "appquitmenu");
        // The comparison includes the order. The first three fields come from the common query,
        // the empty own_apps among them, while its pair without a name is left out.
        const std::vector<std::pair<std::string, std::string>> fields = {
            {"own_apps", ""}, {"app_name", "coconutcup"}, {"user_id", "device-7"},
            {"pl", "y"},      {"os", "android"},          {"appquitmenu", "appquitmenu"}};
        EXPECT_EQ(r.fields, fields);
    }
    // Analytics are not cleared between cases, so the four cases leave four entries, failed
    // requests included.
    EXPECT_EQ(analytics("quit"), (std::vector<std::string>{"more", "more", "more", "more"}));
}

TEST_F(QuitMenuTest, ThePremiumEditionDrawsItsOwnPictureWithoutTheMoreAppsButton) {
    // Set before the menu is created, so it is in place from the menu's first frame.
    global->premiumApp = true;
    quitMenu* m = addMenu();
    pressBack();
    EXPECT_TRUE(drawn(m->imageBackgroundPremium));
    EXPECT_TRUE(button("quit") && button("cancel"));
    EXPECT_FALSE(button("more"));
}

TEST(DialogLayout, TheSizeTablesOfTheQuitMenuAndTheSocialDialog) {
    struct Row {
        float diagonal, quit, social;
    };
    // Strictly above each rung; the social dialog has no rung at 200 mm.
    const Row rows[] = {{900, 2.5f, 2.5f}, {800, 2.2f, 2.2f}, {601, 2.2f, 2.2f}, {550, 2.0f, 2.0f},
                        {450, 1.9f, 1.9f}, {350, 1.8f, 1.8f}, {260, 1.7f, 1.7f}, {250, 1.5f, 1.0f},
                        {210, 1.5f, 1.0f}, {200, 1.0f, 1.0f}, {120, 1.0f, 1.0f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.diagonal);
        EXPECT_FLOAT_EQ(dialogSizeDivisor(r.diagonal, DialogSizeTable::Quit), r.quit);
        EXPECT_FLOAT_EQ(dialogSizeDivisor(r.diagonal, DialogSizeTable::Social), r.social);
    }
}

}  // namespace
