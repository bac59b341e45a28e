// Colour tags in texts: the policy note's yellow link words, in both toolkits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GUI.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace cc;
using namespace cc::ui;
using cc::ui::test::UiTest;

namespace {

// Each shown character with the colour its glyph is drawn in ('-': the text's own colour).
std::string colours(const TextLayoutResult& r) {
    std::string out;
    for (const PlacedGlyph& g : r.glyphs) {
        // The flag is tested first, so an untagged glyph gives '-' whatever its color field holds.
        // An unexpected colour becomes '?' and fails the string comparison instead of being passed
        // over.
        if (!g.coloured) out += '-';
        else if (g.color == Color(1, 0, 0, 1)) out += 'r';
        else if (g.color == Color(0, 0, 1, 1)) out += 'b';
        else if (g.color == Color(1, 1, 0, 1)) out += 'y';
        else out += '?';
    }
    return out;
}

}  // namespace

TEST(RichText, ColourTagsColourTheirWordsAndOtherMarkupShowsAsWritten) {
    Harness h;
    // The colours string has one letter per shown character, spaces included: "privacy policy"
    // takes 14 y's. In the nested case, closing blue goes back to red and not to the text's own
    // colour. A closing tag with nothing open is dropped, and an unclosed tag colours up to the
    // end.
    struct Case {
        const char* text;
        const char* shown;
        const char* colours;
    } cases[] = {
        {"a <color=#ffff00ff>privacy policy</color>.", "a privacy policy.", "--yyyyyyyyyyyyyy-"},
        {"<color=#FF0000>R</color>G", "RG", "r-"},
        {"<color=yellow>Y</color><color=\"blue\">B</color>", "YB", "yb"},
        {"<color=red>a<color=blue>b</color>c</color>d", "abcd", "rbr-"},
        {"<b>B</b><i>I</i>", "BI", "--"},
        {"</color>x<color=red>y", "xy", "-r"},  // unbalanced tags do no harm
        // What is not a known tag stays text.
        {"<size=3>x", "<size=3>x", "---------"},
        {"<color=#zz0000>q", "<color=#zz0000>q", "----------------"},
        {"1 < 2 > 0", "1 < 2 > 0", "---------"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextSettings s;
        s.richText = true;
        const TextLayoutResult r = layoutText(c.text, s, 2000, 100);
        EXPECT_EQ(r.shown, c.shown);
        // The box is far wider than any case, so a second line would mean the text was broken
        // wrongly. This must hold before lines[0] is read.
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.lines[0], c.shown);
        EXPECT_EQ(colours(r), c.colours);
    }
    // Without rich text every tag is shown as written.
    const TextLayoutResult plain = layoutText("<color=red>x</color>", TextSettings(), 2000, 100);
    EXPECT_EQ(plain.lines[0], "<color=red>x</color>");
    // The opening tag has 11 characters, the x is 1 and the closing tag has 8, so 20 glyphs are
    // drawn in the text's own colour.
    EXPECT_EQ(colours(plain), std::string(20, '-'));
}

TEST_F(UiTest, ATextElementDrawsTaggedWordsInTheirColourUnderItsGroupAlpha) {
    SceneObject* o = createElement("Policy", canvasObj, {0, 0}, {600, 40});
    auto* t = o->addComponent<Text>();
    t->text = "See our <color=#ffff00ff>policy</color>";
    t->supportRichText = true;
    t->fontSize = 20;
    t->color = Color(1, 1, 1, 1);
    o->addComponent<CanvasGroup>()->alpha = 0.5f;
    std::vector<DrawQuad> quads = frame();
    // Spaces give no quad, so 3 + 3 + 6 letters remain. The loop below depends on this count,
    // because its first six quads are the untagged words.
    ASSERT_EQ(quads.size(), 12u) << "See, our, policy";
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(i);
        // The group's alpha of 0.5 multiplies the tag's own alpha of 1 just as it does the text's
        // colour, so tagged words fade along with the rest.
        EXPECT_EQ(quads[i].color, i < 6 ? Color(1, 1, 1, 0.5f) : Color(1, 1, 0, 0.5f));
    }
    EXPECT_TRUE(screenFitProblems().empty()) << "the tags are not letters the box must show";
}

TEST_F(UiTest, AnImmediateModeLabelDrawsTaggedWordsInTheirColour) {
    // Immediate-mode labels are drawn from inside onGui, so the test needs a component of its own
    // to make the call during frame().
    struct Probe : Component {
        void onGui() override {
            GUIStyle style;
            style.richText = true;
            style.normal.textColor = Color(0, 0, 0, 1);
            GUI::label(Rect(0, 0, 300, 30), "ab <color=red>cd</color>", style);
        }
    };
    GUI::install();
    SceneObject::create("Label")->addComponent<Probe>();
    const std::vector<DrawQuad> quads = frame();
    ASSERT_EQ(quads.size(), 4u);
    // The space has no quad, so quads 1 and 2 are b and c, the letters on either side of the
    // colour change.
    EXPECT_EQ(quads[1].color, Color(0, 0, 0, 1));
    EXPECT_EQ(quads[2].color, Color(1, 0, 0, 1));
}
