// The age gate and the consent dialog of the first scene, played through the screen as a child
// would: the birth year decides the path (straight on under 16, the consent dialog from 16),
// what is stored, what the maker's server hears and how the ads are tagged afterwards; Back
// acts on the panel on screen only; the question and captions follow the device's language.
#include <gtest/gtest.h>

#include "StartupWorld.h"
#include "content/AgeGateAutopilot.h"
#include "framework/consent/AgeModule.h"
#include "framework/consent/CellYear.h"
#include "framework/core/FrameworkNames.h"
#include "framework/core/GlobalVariables.h"
#include "framework/core/ServerContract.h"
#include "platform/core/Log.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace cc;
using namespace cc::test;
using VelmoraAge::AgeModule;

namespace {
// Every world that sets a normal clock uses this year, so ages in the tables are 2026 minus the
// birth year: 2010 gives 16, 2011 gives 15. Changing it moves the cases off the limits they are
// chosen to sit on.
constexpr int kYear = 2026;

// All worlds talk to one server, so faults, canned answers and recorded requests outlast a test.
// Call this before building a StartupWorld: the tests compare exact request counts, and leftovers
// from an earlier case would be counted too.
void resetServer() {
    maker::MakerServer& s = startupServer();
    s.clearFaults();
    s.clearAnswers();
    s.clearRequests();
}

// A missing object and one hidden by itself or by a parent both give false, so a caller need not
// know whether a panel was removed or only switched off.
bool shown(const char* name) {
    SceneObject* o = SceneObject::find(name);
    return o && o->activeInHierarchy();
}

// The text an element shows (its own, or its caption's).
std::string textOf(const std::string& name) {
    SceneObject* o = SceneObject::find(name);
    ui::Text* t = o ? o->getComponentInChildren<ui::Text>() : nullptr;
    // The marker keeps a missing element or text apart from a caption that exists but is empty.
    return t ? t->text : "<none>";
}

// Waits for the gate, scrolls its list to the year and taps the year's entry.
bool tapYear(StartupWorld& w, int year) {
    // The order of the conditions matters: the instance is tested before its cells are read. When
    // the gate is already up, as on a second tap in the same run, the wait has nothing left to
    // wait for.
    if (!w.runUntil([] { return AgeModule::Instance() && shown("AgePanel") && !AgeModule::Instance()->cells.empty(); }, 120))
        return false;
    AgeModule::Instance()->scrollTo(year);
    // The scroll gets two steps to take effect before the entry is looked up by its object name,
    // for example "YEAR 2014".
    w.pump(2);
    return w.tapElement("YEAR " + std::to_string(year));
}

// The ad requests made so far, as "tag" (child-directed), "under-consent" or "plain".
std::vector<std::string> adTags() {
    // With no ad network yet the list stays empty, which the waits below read as "no ads so far".
    std::vector<std::string> out;
    if (SimulatedAdNetwork* net = SimulatedAdNetwork::current())
        for (const SimulatedLoad& l : net->loads()) {
            // An unset child-directed flag counts as false. The flag is tested first, so a request
            // carrying both marks is reported as "tag".
            if (l.request.tagForChildDirectedTreatment.value_or(false)) out.push_back("tag");
            else if (l.request.extra("tag_for_under_age_of_consent") == "true") out.push_back("under-consent");
            else out.push_back("plain");
        }
    return out;
}
}  // namespace

// Each case plays one whole start in its own world: tap a year, press Play, pass the consent
// dialog if it comes, reach the main menu, then compare what was stored, reported and requested.
TEST(AgeGate, TheBirthYearDecidesThePathTheStoredDecisionTheReportAndTheAdTags) {
    struct Case {
        int year;
        bool consentAsked;
        // 1 stands for an accepted consent, 2 for a player who was too young to be asked.
        int consentState;    // "VMGDPRset" afterwards
        const char* adTag;   // what every ad request of the run carries
    };
    // The years sit on both sides of the two limits: 12 and 13 part the child-directed tag from
    // the under-consent one, 15 and 16 part going straight on from being asked.
    const Case cases[] = {
        {2014, false, 2, "tag"},            // 12: child-directed
        {2013, false, 2, "under-consent"},  // 13
        {2011, false, 2, "under-consent"},  // 15: the last year without a consent question
        {2010, true, 1, "plain"},           // 16: asked, accepts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        resetServer();
        StartupWorld w({.edition = content::Edition::AgeCheck, .calendarYear = kYear});
        ASSERT_TRUE(tapYear(w, c.year));
        EXPECT_EQ(Prefs::getInt(key::kAgeSelection), c.year) << "a tapped year is kept";
        // Tapping a year writes only the selection. This check also relies on a new world starting
        // without the decision the previous case stored.
        EXPECT_EQ(Prefs::getInt(key::kAgeVerification), 0) << "a tapped year is no decision yet";
        ASSERT_TRUE(w.tapElement("PlayButton"));
        w.pump();
        // Play is where the paths part: 2011 (15) must not bring up the dialog, 2010 (16) must.
        EXPECT_EQ(shown("GDPR"), c.consentAsked);
        if (c.consentAsked) {
            EXPECT_FALSE(shown("AgePanel"));
            // Build index 0 is the scene with the gate, 1 the main menu.
            EXPECT_EQ(Scenes::activeScene().buildIndex, 0) << "nothing goes on before the consent";
            ASSERT_TRUE(w.tapElement("AcceptButton"));
        }
        ASSERT_TRUE(w.runUntilScene(1));
        // By now the tapped year has become the decision, on both paths. The Back test below shows
        // that on the consent path Play alone leaves this at 0.
        EXPECT_EQ(Prefs::getInt(key::kAgeVerification), c.year);
        EXPECT_EQ(Prefs::getInt(key::kConsentSet), c.consentState);
        // The year is held twice: in the preferences for later starts and in the global object for
        // this run.
        EXPECT_EQ(GlobalVariables::find()->ageVerifYear, c.year);
        // The pre-ad object may be gone once the main menu is loaded, so its pointer is tested
        // first.
        EXPECT_FALSE(w.preAd() && w.preAd()->preadAlreadyShown) << "no pre-ad picture after the gate";
        // The age exchange: the year first, then the query without "own_apps".
        ASSERT_TRUE(w.runUntil([] { return !startupServer().requestsTo(contract::kAgeGatePath).empty(); }));
        const auto reports = startupServer().requestsTo(contract::kAgeGatePath);
        // The wait above ends at one report or more; this makes sure there was no second one.
        ASSERT_EQ(reports.size(), 1u);
        ASSERT_FALSE(reports[0].fields.empty());
        // Looking at the first field by position checks the order as well, which a lookup by name
        // would not.
        EXPECT_EQ(reports[0].fields[0], (std::pair<std::string, std::string>{"y", std::to_string(c.year)}));
        EXPECT_EQ(reports[0].field("app_name"), "coconutcup");
        EXPECT_TRUE(reports[0].hasField("app_la"));
        EXPECT_FALSE(reports[0].hasField("own_apps"));
        // The ads start only now, and every request is tagged for this age.
        ASSERT_TRUE(w.runUntil([] { return !adTags().empty(); }));
        // A single request with another tag fails the case, whichever ad it was for.
        for (const std::string& tag : adTags()) EXPECT_EQ(tag, c.adTag);
    }
}

TEST(AgeGate, TwoTappedYearsLeaveOnlyTheSecondBlueAndTheListRunsFromThisYearTo1901) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck, .offline = true, .calendarYear = kYear});
    ASSERT_TRUE(tapYear(w, 2000));
    // The second tap is made without pressing Play in between, so it has to undo the first choice.
    ASSERT_TRUE(tapYear(w, 1999));
    AgeModule* gate = AgeModule::Instance();
    // Both ends are included: 2026 - 1901 + 1 = 126 entries, newest first.
    ASSERT_EQ(gate->cells.size(), 126u);
    EXPECT_EQ(gate->cells.front()->year, 2026);
    EXPECT_EQ(gate->cells.back()->year, 1901);
    std::vector<int> blue;
    // White also has full blue, so red must be 0 as well for a cell to count as marked.
    for (const auto& cell : gate->cells)
        if (cell->image->color.b == 1.0f && cell->image->color.r == 0.0f) blue.push_back(cell->year);
    EXPECT_EQ(blue, std::vector<int>{1999});
    EXPECT_EQ(Prefs::getInt(key::kAgeSelection), 1999);
}

// Counting down from the clock's year to 1901 would give no entries for 1900 (1900 - 1901 + 1 = 0)
// and fewer still for 1850.
TEST(AgeGate, AClockAtOrBefore1900StillGivesAListAChildCanPass) {
    for (int clock : {1900, 1850}) {
        SCOPED_TRACE(clock);
        resetServer();
        StartupWorld w({.edition = content::Edition::AgeCheck, .offline = true, .calendarYear = clock});
        // 2015 lies far after either clock, so this tap only works if the list does not simply
        // start at the device's year.
        ASSERT_TRUE(tapYear(w, 2015));
        ASSERT_TRUE(w.tapElement("PlayButton"));
        EXPECT_TRUE(w.runUntilScene(1)) << "a child passes without a consent question";
        EXPECT_EQ(Prefs::getInt(key::kConsentSet), 2);
    }
}

TEST(AgeGate, OneBackPressActsOnlyOnThePanelOnScreen) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck, .offline = true, .calendarYear = kYear});
    // 1990 makes the player 36, which is needed to get the consent dialog at all.
    ASSERT_TRUE(tapYear(w, 1990));
    ASSERT_TRUE(w.tapElement("PlayButton"));
    ASSERT_TRUE(shown("GDPR"));
    // Back on the consent dialog returns to the gate, and only that.
    w.harness().tapKey(KeyCode::Escape);
    // The extra steps give a press that was wrongly handed on to the gate time to quit the app, so
    // the next check would see it.
    w.pump(3);
    EXPECT_FALSE(w.quit()) << "the press that left the dialog must not also quit from the gate";
    EXPECT_FALSE(shown("GDPR"));
    EXPECT_TRUE(shown("AgePanel"));
    EXPECT_EQ(Prefs::getInt(key::kAgeVerification), 0) << "leaving the dialog decides nothing";
    // The player can choose again; Back on the gate itself leaves the app.
    ASSERT_TRUE(w.tapElement("PlayButton"));
    EXPECT_TRUE(shown("GDPR"));
    w.harness().tapKey(KeyCode::Escape);
    // Stepping between the two presses keeps them separate: the first leaves the dialog, the
    // second is the gate's own.
    w.pump();
    w.harness().tapKey(KeyCode::Escape);
    w.pump(2);
    EXPECT_TRUE(w.quit());
}

TEST(AgeGate, TheQuestionAndTheAcceptCaptionFollowTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* locale;
        const char* question;
        const char* accept;
    };
    // The question and the button fall back separately: Swedish has its own question but the
    // English button, while Catalan falls back to English for both.
    const Case cases[] = {
        {"German", "deu", "IN WELCHEM JAHR BIST DU GEBOREN?", "ICH STIMME ZU"},
        {"English", "hin", "आपका जन्म किस वर्ष हुआ था?", "मैं स्वीकार करता हूँ"},  // the locale code wins
        {"Swedish", "swe", "Vilket år är du född?", "I ACCEPT"},  // no consent translation: the scene's text
        {"Catalan", "cat", "WHAT YEAR WERE YOU BORN IN?", "I ACCEPT"},  // listed without a translation
        {"Hebrew", "heb", "באיזו שנה נולדת?", "I ACCEPT"},
        {"Japanese", "jpn", "出生年をお答えください。", "承諾します"},
        {"Belarusian", "bel", "У ЯКІМ ГОДЗЕ ТЫ НАРАДЗІЎСЯ(ЛАСЯ)", "Я ПРЫМАЮ"},
        {"Estonian", "est", "MIS AASTAL SA OLED SÜNDINUD?", "OLEN NÕUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        resetServer();
        StartupWorld w({.edition = content::Edition::AgeCheck,
                        .offline = true,
                        .calendarYear = kYear,
                        .language = c.language,
                        .locale = c.locale});
        ASSERT_TRUE(tapYear(w, 1990));
        // The question is read before Play, because the gate's panel is hidden once the dialog
        // opens.
        EXPECT_EQ(textOf("Question"), c.question);
        ASSERT_TRUE(w.tapElement("PlayButton"));
        EXPECT_EQ(textOf("AcceptButton"), c.accept);
    }
}

TEST(ConsentWithdrawal, WithdrawingStartsTheAppOverAtTheGateWithNothingLeftOfTheFirstRun) {
    resetServer();
    StartupWorld w({.edition = content::Edition::AgeCheck, .calendarYear = kYear});
    ASSERT_TRUE(tapYear(w, 1990));
    ASSERT_TRUE(w.tapElement("PlayButton"));
    ASSERT_TRUE(w.tapElement("AcceptButton"));
    ASSERT_TRUE(w.runUntilScene(1));
    // Waiting for a first ad request makes sure the run being withdrawn really had its ads going.
    ASSERT_TRUE(w.runUntil([] { return !adTags().empty(); }));
    // The new run creates objects under the same names, so a lookup by name cannot tell old from
    // new. These references turn false when the object they point to is destroyed.
    const Ref<GlobalVariables> firstGlobal(GlobalVariables::find());
    const Ref<SceneObject> firstAds(SceneObject::find(kVideoAdsObjectName));
    const Ref<SceneObject> firstBanners(SceneObject::find(kAdsManagerObjectName));
    ASSERT_TRUE(firstGlobal && firstAds && firstBanners);

    // Main menu → settings → privacy and consent → withdraw → yes.
    for (const char* button : {"SettingsButton", "ConsentButton", "WithdrawEntry", "YesButton"})
        ASSERT_TRUE(w.tapElement(button)) << button;
    ASSERT_TRUE(w.runUntil([] { return shown("AgePanel"); })) << "the new run asks again";
    // The keys themselves must be gone: reading a value of 0 would not tell a deleted key from a
    // stored 0.
    for (const char* k : {key::kAgeSelection, key::kConsentSet, key::kAgeTag, key::kAgeVerification})
        EXPECT_FALSE(Prefs::hasKey(k)) << k;
    EXPECT_FALSE(firstGlobal) << "the first run's global object is gone";
    EXPECT_FALSE(firstAds);
    EXPECT_FALSE(firstBanners);
    ASSERT_NE(GlobalVariables::find(), nullptr);
    EXPECT_EQ(GlobalVariables::find()->global_postpread, "pread") << "a fresh start, not the post-ad";
    EXPECT_EQ(GlobalVariables::find()->ageVerifYear, 0);
    EXPECT_NE(SceneObject::find(kVideoAdsObjectName), nullptr) << "the new run has its own ads";
    EXPECT_NE(SceneObject::find(kAdsManagerObjectName), nullptr);
    // The network's list still holds the first run's requests, so the count is taken here and must
    // stand still for 60 steps while the gate waits.
    const size_t loadsBefore = SimulatedAdNetwork::current()->loads().size();
    w.pump(60);
    EXPECT_EQ(SimulatedAdNetwork::current()->loads().size(), loadsBefore) << "no ad before the new decision";

    // A new choice reaches the main menu, and the new ads follow it.
    ASSERT_TRUE(tapYear(w, 2015));
    ASSERT_TRUE(w.tapElement("PlayButton"));
    ASSERT_TRUE(w.runUntilScene(1));
    EXPECT_EQ(Prefs::getInt(key::kConsentSet), 2);
    ASSERT_TRUE(w.runUntil([&] { return SimulatedAdNetwork::current()->loads().size() > loadsBefore; }));
    const auto& loads = SimulatedAdNetwork::current()->loads();
    // Starting at the old count skips the first run's requests, which were made for an adult. 2026
    // - 2015 = 11 is under 13, so each new one must carry the child-directed tag.
    for (size_t i = loadsBefore; i < loads.size(); ++i)
        EXPECT_TRUE(loads[i].request.tagForChildDirectedTreatment.value_or(false)) << "an eleven-year-old's ads";
    EXPECT_EQ(w.scenesLoaded(), (std::vector<int>{0, 1, 0, 1}));
    const auto reports = startupServer().requestsTo(contract::kAgeGatePath);
    // The server was not reset in between, so entry 0 is the report for 1990 and entry 1 the one
    // for 2015.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].field("y"), "2015");
    EXPECT_FALSE(w.quit());
}

TEST(AgeGateAutopilot, ThePickedYearIsScrolledToTappedAndPlayedThroughAndAMissingOneIsReported) {
    struct Case {
        int birthYear;       // what --birth-year gives (0: none)
        // Zero does double duty: it is the expected preference and also tells the loop below that
        // the main menu must not be reached.
        int stored;          // "VMAVerification" afterwards (0: still at the gate)
        const char* line;    // what the bot says
    };
    // 2015 gets by with a pick alone, while 1990 and the default adult year also pass the consent
    // dialog. 1850 is older than the list's last year, 1901, so the bot has nothing to tap.
    const Case cases[] = {
        {2015, 2015, "Autopilot: picked the birth year 2015"},
        {1990, 1990, "Autopilot: accepted the consent"},
        {0, kYear - content::AgeGateAutopilot::kAdultAge, "Autopilot: accepted the consent"},
        {1850, 0, "Autopilot: the age gate lists no year 1850"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.birthYear);
        resetServer();
        LogCapture log;
        StartupWorld w({.edition = content::Edition::AgeCheck, .offline = true, .calendarYear = kYear});
        // The bot joins a world that is already set up, and gets its year before the next step
        // runs.
        SceneObject::create("AgeGateAutopilot")->addComponent<content::AgeGateAutopilot>()->birthYear = c.birthYear;
        // The case that must stay at the gate runs into the limit every time, so it gets a shorter
        // one.
        const bool left = w.runUntilScene(1, c.stored ? 600 : 120);
        EXPECT_EQ(left, c.stored != 0);
        EXPECT_EQ(Prefs::getInt(key::kAgeVerification), c.stored);
        EXPECT_TRUE(log.contains(c.line));
    }
}

TEST(AgeGate, AFailingOrUnreachableAgeExchangeNeverHoldsThePlayerAndIsNotRetried) {
    struct Case {
        const char* what;
        bool offline;
        maker::Fault fault;
        // One means sent and not repeated after the failure; offline the server hears nothing.
        size_t reports;  // requests the server receives
    };
    const Case cases[] = {
        {"server error", false, maker::Fault::httpStatus(500), 1},
        {"dropped connection", false, maker::Fault::dropConnection(), 1},
        {"no answer for a while", false, maker::Fault::delay(3.0), 1},
        {"offline", true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetServer();
        // The fault has to be in place before the world starts. The offline case's empty fault is
        // left unused.
        if (!c.offline) startupServer().setFault(contract::kAgeGatePath, c.fault);
        StartupWorld w({.edition = content::Edition::AgeCheck, .offline = c.offline, .calendarYear = kYear});
        ASSERT_TRUE(tapYear(w, 2016));
        ASSERT_TRUE(w.tapElement("PlayButton"));
        EXPECT_TRUE(w.runUntilScene(1, 300)) << "the main menu follows at once";
        // A retry would need a moment to arrive, so 30 more steps pass before the requests are
        // counted.
        w.pump(30);
        EXPECT_EQ(startupServer().requestsTo(contract::kAgeGatePath).size(), c.reports);
        EXPECT_EQ(Prefs::getInt(key::kAgeVerification), 2016);
    }
}
