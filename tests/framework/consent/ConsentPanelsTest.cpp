// The consent dialog and the consent settings panel on small fixtures: Back steps back one
// panel per press whatever order the panels were made in, the settings panel hides what would
// show over it and gives it back, the withdrawal entry shows only to those who consented, the
// layout follows the screen's shape, texts follow the language and links follow the brand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/VelmoraAdsManager.h"
#include "framework/consent/AgeModule.h"
#include "framework/consent/PrivacyPolicyButton.h"
#include "framework/consent/VMGDPR.h"
#include "framework/consent/VMGDPRSettings.h"
#include "framework/consent/deactivateWithdraw.h"
#include "framework/consent/resolutionCheck.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "platform/engine/App.h"
#include "platform/engine/Harness.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/Text.h"

using namespace cc;
using VelmoraAge::AgeModule;
using VelmoraGDPR::VMGDPR;
using VelmoraGDPR::VMGDPRSettings;

namespace {
// What lies behind the panels and acts on Back when it is released (the menu's way out, the
// pre-ad): it must never see a press a panel took, whichever of them reads first.
struct ScreenBehind : Component {
    int presses = 0;
    void onUpdate() override {
        if (Input::backKeyUp()) ++presses;
    }
};

// An object switched off at once lets a test add components and fill in their references before
// they start; the caller activates it when it is complete.
SceneObject* inactive(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::create(name, parent);
    o->setActive(false);
    return o;
}

ui::Text* text(const std::string& name, SceneObject* parent) {
    return SceneObject::create(name, parent)->addComponent<ui::Text>();
}

void back(Harness& h) {
    h.tapKey(KeyCode::Escape);
    // Two frames are enough for both the press and its release to be read, which matters because
    // some readers act on the one and some on the other.
    h.step(2);
}
}  // namespace

TEST(ConsentDialog, BackReturnsToTheGateAndOnlyThereWhicheverWasMadeFirst) {
    // The order of creation can decide which component reads a press first, so both orders are
    // run.
    for (bool dialogFirst : {true, false}) {
        SCOPED_TRACE(dialogFirst ? "dialog made first" : "gate made first");
        Harness h;
        SceneObject* dialog = nullptr;
        SceneObject* gatePanel = nullptr;
        auto makeDialog = [&] { dialog = inactive("GDPR"); };
        auto makeGate = [&] {
            SceneObject* canvas = inactive("Velmora Age Verification");
            auto* gate = canvas->addComponent<AgeModule>();
            gatePanel = SceneObject::create("AgePanel", canvas);
            // The button reference is set while the canvas is still inactive, so the gate has it
            // from the moment it is switched on.
            gate->playButton = Ref<SceneObject>(SceneObject::create("PlayButton", gatePanel));
            canvas->setActive(true);
        };
        if (dialogFirst) makeDialog(), makeGate();
        else makeGate(), makeDialog();
        dialog->addComponent<VMGDPR>()->ageVerfication = Ref<SceneObject>(gatePanel);
        auto* behind = SceneObject::create("Behind")->addComponent<ScreenBehind>();
        // The player is on the consent dialog: the gate's panel is hidden behind it.
        gatePanel->setActive(false);
        dialog->setActive(true);
        h.step();
        back(h);
        EXPECT_FALSE(h.engine().quitRequested()) << "the press that left the dialog also quit from the gate";
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_TRUE(gatePanel->activeInHierarchy());
        EXPECT_EQ(behind->presses, 0);
        // A second, separate press now belongs to the gate, and this one does ask the app to quit.
        back(h);
        EXPECT_TRUE(h.engine().quitRequested()) << "Back on the gate leaves the app";
    }
}

namespace {
// The settings panel with its three panels and six texts, the framework objects it hides, and
// the ads manager whose banner it holds back.
EngineConfig withLanguage(const std::string& language) {
    EngineConfig c;
    c.systemLanguage = language;
    return c;
}

struct SettingsFixture {
    // Members are built in the order of declaration, so the harness must come first: the scene
    // objects below are created by their initialisers and need a running engine. It is also
    // destroyed last.
    Harness h;
    VMGDPRSettings* panel = nullptr;
    SceneObject* quitMenu = SceneObject::create(kQuitMenuObjectName);
    SceneObject* shopSpot = SceneObject::create("Shop Spot Android");
    VelmoraAdsManager* ads = nullptr;
    ScreenBehind* behind = SceneObject::create("Behind")->addComponent<ScreenBehind>();

    explicit SettingsFixture(const std::string& language = "English") : h(withLanguage(language)) {
        SceneObject* adsObject = inactive(kAdsManagerObjectName);
        ads = adsObject->addComponent<VelmoraAdsManager>();
        // The panel stays inactive until its references are filled, so it does not start with
        // empty ones.
        SceneObject* root = inactive("VMGDPRSettings");
        panel = root->addComponent<VMGDPRSettings>();
        // Each pair joins a field's address with an object name, so one loop can create the
        // objects and store them through the pointer. The first pair is spelled out to fix the
        // type of the list.
        for (auto [field, name] : {std::pair{&panel->Menu, "Menu"}, {&panel->withdrawPanel, "Withdraw"},
                                   {&panel->privacyPanel, "Privacy"}, {&panel->backgroundPanel, "Background"}})
            *field = Ref<SceneObject>(inactive(name, root));
        for (auto [field, name] : {std::pair{&panel->wdTitle, "Title"}, {&panel->wdText, "Text"}, {&panel->wdYes, "Yes"},
                                   {&panel->wdNo, "No"}, {&panel->wdPrivacyPolicy, "Link"}, {&panel->wdTitleMenu, "MenuTitle"}}) {
            ui::Text* t = text(name, root);
            // The prefix marks a text as the scene's own, so a test can tell an untouched text
            // from a translated one.
            t->text = std::string("scene ") + name;
            *field = Ref<ui::Text>(t);
        }
        root->setActive(true);
        adsObject->setActive(true);
        h.step();
    }
};
}  // namespace

TEST(ConsentSettings, OpeningHidesWhatWouldShowOverItAndBackStepsOutOnePanelAPress) {
    SettingsFixture f;
    // The flag gets a known value before opening, so that finding it false again after the close
    // shows that it was restored.
    f.ads->dontShowBannerNow = false;
    f.panel->activateSettings();
    EXPECT_FALSE(f.quitMenu->activeSelf());
    EXPECT_FALSE(f.shopSpot->activeSelf());
    EXPECT_TRUE(f.ads->dontShowBannerNow) << "no banner over the panel";
    EXPECT_TRUE(f.panel->Menu->activeSelf());
    f.panel->activateWithdrawPanel();
    // The withdrawal question lies on top of the menu, so this press may close only the question;
    // the next one closes the menu and gives back what was hidden.
    back(f.h);
    EXPECT_TRUE(f.panel->Menu->activeSelf()) << "Back on the question returns to the menu";
    EXPECT_FALSE(f.panel->withdrawPanel->activeSelf());
    EXPECT_FALSE(f.quitMenu->activeSelf()) << "and does not close the panel yet";
    back(f.h);
    EXPECT_FALSE(f.panel->Menu->activeSelf());
    EXPECT_FALSE(f.panel->backgroundPanel->activeSelf());
    EXPECT_TRUE(f.quitMenu->activeSelf());
    EXPECT_TRUE(f.shopSpot->activeSelf());
    EXPECT_FALSE(f.ads->dontShowBannerNow) << "the banner flag as it was before";
    EXPECT_EQ(f.behind->presses, 0) << "the menu behind never saw the presses that closed the panel";
    back(f.h);
    EXPECT_EQ(f.behind->presses, 1) << "with the panel closed, Back is the menu's again";
}

TEST(ConsentSettings, TheWithdrawalTextsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* title, *yes, *no;
    };
    const Case cases[] = {
        {"German", "Zustimmung zurücknehmen?", "JA", "NEIN"},
        {"Belarusian", "АДКЛІКАЦЬ ЗГОДУ?", "ТАК", "НЕ"},
        {"Indonesian", "TARIK PERSETUJUAN?", "YA", "TIDAK"},
        {"Swedish", "scene Title", "scene Yes", "scene No"},  // no translation: the scene's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The language is part of the engine's configuration, so each case needs a fresh fixture
        // and cannot switch it halfway.
        SettingsFixture f(c.language);
        f.panel->activateSettings();
        EXPECT_EQ(f.panel->wdTitle->text, c.title);
        EXPECT_EQ(f.panel->wdTitleMenu->text, c.title) << "the menu's entry carries the title";
        EXPECT_EQ(f.panel->wdYes->text, c.yes);
        EXPECT_EQ(f.panel->wdNo->text, c.no);
    }
}

TEST(ConsentSettings, TheWithdrawalEntryShowsOnlyToPlayersOfSixteenOrMore) {
    struct Case {
        int age;  // years before the current one; 0: no birth year
        bool shown;
    };
    for (const Case& c : {Case{15, false}, Case{16, true}, Case{40, true}, Case{0, false}}) {
        SCOPED_TRACE(c.age);
        Harness h;
        // The year is fixed so that the ages do not drift with the real clock.
        h.setCurrentYear(2026);
        // Age 16 gives the birth year 2010 and shows the entry, while 15 gives 2011 and hides it.
        // Zero is passed on as it is, since 2026 - 0 would look like a birth this year and not
        // like a missing one.
        SceneObject::create(kGlobalObjectName)->addComponent<GlobalVariables>()->ageVerifYear = c.age ? 2026 - c.age : 0;
        SceneObject* entry = SceneObject::create("WithdrawEntry");
        entry->addComponent<VelmoraGDPR::deactivateWithdraw>();
        h.step();
        EXPECT_EQ(entry->activeSelf(), c.shown);
    }
}

TEST(ConsentDialog, TheLayoutFollowsTheScreensShape) {
    struct Case {
        int w, h;
        const char* layout;
    };
    // Width over height decides: 1000x1500 is 0.67 and still portrait, 1536x2048 is 0.75 and
    // already the cube, 1024x768 is 1.33 and still the cube, and 1500x1000 is 1.5 and landscape.
    const Case cases[] = {{1080, 1920, "Portrait"}, {1000, 1500, "Portrait"}, {1920, 1080, "Landscape"},
                          {1500, 1000, "Landscape"}, {1536, 2048, "Cube"}, {1024, 768, "Cube"}};
    // One harness and one component serve all cases, so the layout must also switch while running
    // and turn the previous one off.
    Harness h;
    auto* check = SceneObject::create("Dialog")->addComponent<VelmoraGDPR::resolutionCheck>();
    for (auto [field, name] : {std::pair{&check->Portrait, "Portrait"}, {&check->Landscape, "Landscape"}, {&check->Cube, "Cube"}})
        *field = Ref<SceneObject>(SceneObject::create(name));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::state().width = c.w;
        Screen::state().height = c.h;
        h.step();
        // The names of all active layouts are joined, so two at once would read like
        // "Portrait+Cube" and none would be empty; the comparison passes only when exactly the
        // right one is on.
        std::string on;
        for (const auto& o : {check->Portrait, check->Landscape, check->Cube})
            if (o->activeSelf()) on += (on.empty() ? "" : "+") + o->name();
        EXPECT_EQ(on, c.layout);
    }
}

TEST(ConsentLinks, ThePrivacyPolicyAndTheCompanyFollowTheBrandInTheBundle) {
    struct Case {
        const char* bundle;
        bool lumenfoldLink;
        const char* company;
    };
    const Case cases[] = {
        {"com.velmora.coconutcup", false, "Velmora GmbH"},
        {"ch.velmora.kids", false, "Velmora GmbH"},
        {"com.lumenfold.racer", true, "Lumenfold Games AG"},
        {"com.velmora.com.lumenfold.racer", true, "Lumenfold Games AG"},  // the second brand wins
        {"org.example.game", true, "Velmora GmbH"},                         // the fallback link
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        Harness h;
        // The bundle name is set before the components are made, so they find the right brand
        // whether they read it at the start or on the click.
        App::info().identifier = c.bundle;
        std::vector<std::string> opened;
        App::setOpenUrlHook([&](const std::string& url) { opened.push_back(url); });
        auto* dialog = SceneObject::create("GDPR")->addComponent<VMGDPR>();
        auto* settings = SceneObject::create("VMGDPRSettings")->addComponent<VMGDPRSettings>();
        auto* button = SceneObject::create("PrivacyButton")->addComponent<VelmoraAge::PrivacyPolicyButton>();
        dialog->OnClick();
        settings->Leave();
        button->OnClick();
        const std::string link = c.lumenfoldLink ? dialog->LFPrivacyLink : dialog->VMPrivacyLink;
        // The list must hold exactly three equal links, one from each click, so a missing, doubled
        // or differing opening fails.
        EXPECT_EQ(opened, std::vector<std::string>(3, link)) << "the dialog, the settings and the gate agree";
        EXPECT_EQ(dialog->myName, c.company);
        EXPECT_EQ(settings->myName, c.company);
    }
}
