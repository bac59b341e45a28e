// The consent dialog's policy note as a player's parent reads it, in every language the dialog
// can take: the words that lead to the privacy policy stand out in yellow, the rest of the note
// is in the dialog's own text colour.
#include <gtest/gtest.h>

#include <string>

#include "content/AgeGateScreen.h"
#include "framework/consent/ConsentTexts.h"
#include "framework/consent/VMGDPR.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace cc;

namespace {

struct NoteInk {
    int yellow = 0, other = 0;
    int yellowRuns = 0;  // stretches of yellow glyphs in text order
    bool firstYellow = false, lastYellow = false;
};

// The glyphs drawn inside the note's box this frame, by colour, in the order they were drawn
// (the text's order: every note is written left to right).
NoteInk noteInk(const ui::Text& note) {
    const Rect box = note.rectTransform()->screenBoundsFromTop();
    NoteInk ink;
    bool previousYellow = false;
    for (const DrawQuad& q : DrawList2D::current().quads()) {
        if (!q.texture || q.color.a <= 0) continue;
        bool inside = true;
        for (const Vector2& p : q.corners) inside = inside && box.contains(p);
        if (!inside) continue;
        const bool yellow = q.color.r > 0.9f && q.color.g > 0.9f && q.color.b < 0.2f;
        if (ink.yellow + ink.other == 0) ink.firstYellow = yellow;
        ink.lastYellow = yellow;
        if (yellow && !previousYellow) ++ink.yellowRuns;
        previousYellow = yellow;
        (yellow ? ink.yellow : ink.other) += 1;
    }
    return ink;
}

TEST(ConsentNote, OnlyTheWordsThatLeadToThePrivacyPolicyAreYellowInEveryLanguage) {
    Harness h(EngineConfig{.systemLanguage = "English", .localeISO3 = "eng"});
    Screen::state().width = 1920;
    Screen::state().height = 1080;
    ui::UiSystem::get().setDrawsWhenHeadless(true);
    const content::AgeGateScreen screen = content::buildAgeGateScreen();
    screen.canvas->setActive(true);
    screen.gatePanel->setActive(false);
    screen.consentDialog->setActive(true);
    auto* dialog = screen.consentDialog->getComponent<VelmoraGDPR::VMGDPR>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->Policy);
    // The dialog's own language, then every step of its language rotation (Hindi among them).
    const auto& steps = consent::languageRotation();
    for (size_t i = 0; i <= steps.size(); ++i) {
        if (i > 0) dialog->setLanguage(0);
        SCOPED_TRACE(dialog->mylanguage + "/" + dialog->languageISO);
        h.step();
        const NoteInk ink = noteInk(*dialog->Policy);
        EXPECT_EQ(ink.yellowRuns, 1) << "the link words, and only they, stand out";
        // Every note goes on after its link words ("... privacy policy.").
        EXPECT_FALSE(ink.firstYellow);
        EXPECT_FALSE(ink.lastYellow) << "the colour ends with the link words";
        EXPECT_GT(ink.other, 2 * ink.yellow) << "most of the note is in the text colour";
    }
}

}  // namespace
