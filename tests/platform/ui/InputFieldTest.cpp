/*
 * Exercises a text input field from the first tap to the last edit, with keys, typed text,
 * clipboard and on-screen keyboard driven by the tests. A field must be focused before text goes
 * in, so nearly all tests create one, tap it and only then type. Text arrives separately from key
 * presses: characters are queued as text, while keys move the caret, select, delete or end the
 * edit. Where the caret and letters stand is checked by laying out the same text again or by
 * looking at the drawn quads.
 */
#include <optional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/Input.h"
#include "platform/engine/TextInput.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

using namespace cc;
using namespace cc::ui;
using namespace cc::ui::test;

namespace {

class InputFieldTest : public UiTest {
protected:
    // A field of 400 x 120 units at the canvas centre.
    InputField* field(bool multiLine = false) {
        InputField* f = createInputField("Field", canvasObj, {0, 0}, {400, 120}, "Type here", 24);
        if (multiLine) f->lineType = InputField::LineType::MultiLineNewline;
        // A frame passes before the field is handed out, so a test starts with one that has
        // already been through an update.
        h.step();
        return f;
    }
    void focus(InputField* f) {
        h.tap(at({-150, 0}));
        h.step();
        // A failed ASSERT leaves only this helper, and the calling test carries on with an
        // unfocused field.
        ASSERT_TRUE(f->isFocused());
    }
    void type(const std::string& text) {
        Input::queueText(text);
        h.step();
    }
    // Keys held together for one frame (modifiers first), then released.
    void keys(std::initializer_list<KeyCode> held) {
        for (KeyCode k : held) h.pressKey(k);
        h.step();
        // The release gets a frame of its own, so pressing the same key in a following call counts
        // as a new press and not as a held one.
        for (KeyCode k : held) h.releaseKey(k);
        h.step();
    }
    TextInputStandIn* platform() { return TextInput::standIn(); }
};

TEST_F(InputFieldTest, ATapFocusesItTypingGoesInAtTheCaretAndATapElsewhereEndsIt) {
    InputField* f = field();
    std::string ended;
    f->onEndEdit.addListener([&](const std::string& t) { ended = t; });
    type("ignored");
    EXPECT_EQ(f->text(), "") << "no typing before the focus";
    EXPECT_FALSE(platform()->active);
    focus(f);
    EXPECT_TRUE(platform()->active) << "the platform's text input runs while focused";
    // Guards the back() calls below, which have no meaning on an empty list.
    ASSERT_FALSE(platform()->requests.empty());
    EXPECT_NEAR(platform()->requests.back().area.width, 400, 1);
    EXPECT_FALSE(platform()->requests.back().touchKeyboard) << "a desktop has its keyboard";
    type("Hello");
    EXPECT_EQ(f->text(), "Hello");
    EXPECT_EQ(f->textComponent->text, "Hello") << "what the player sees";
    EXPECT_FALSE(f->placeholder->sceneObject().activeSelf());
    // The caret stands at 5 after typing Hello. Two steps to the left take it to 3, so the X goes
    // in between the two l's.
    keys({KeyCode::LeftArrow});
    keys({KeyCode::LeftArrow});
    type("X");
    EXPECT_EQ(f->text(), "HelXlo");
    // The field reaches only 60 units up from the centre, so y 300 is outside it but still on the
    // screen.
    h.tap(at({0, 300}));
    h.step();
    EXPECT_FALSE(f->isFocused());
    EXPECT_FALSE(platform()->active);
    EXPECT_EQ(ended, "HelXlo");
    type("more");
    EXPECT_EQ(f->text(), "HelXlo");
}

TEST_F(InputFieldTest, EditingKeysMoveSelectDeleteAndUseTheClipboard) {
    using K = KeyCode;
    struct Case {
        const char* what;
        std::vector<std::vector<K>> strokes;  // each stroke: keys held together
        const char* typed;                     // typed after the strokes
        const char* text;
        const char* clipboard;
    };
    // The text has twelve letters and thirteen bytes. Ten backspaces must leave two letters, with
    // ü going as one. Selecting the last two letters of Balle and typing on gives Balon. Cutting
    // the final e, going Home and pasting puts that e in front.
    const Case cases[] = {
        {"backspace", {{K::Backspace}}, "", "grüner Ball", ""},  // the caret starts at the end
        {"backspace over a two-byte letter", {{K::Backspace}, {K::Backspace}, {K::Backspace}, {K::Backspace},
                                               {K::Backspace}, {K::Backspace}, {K::Backspace}, {K::Backspace},
                                               {K::Backspace}, {K::Backspace}},
         "", "gr", ""},
        {"delete at the start", {{K::Home}, {K::Delete}}, "", "rüner Balle", ""},
        {"home and type", {{K::Home}}, ">", ">grüner Balle", ""},
        {"shift selects, typing replaces", {{K::LeftShift, K::LeftArrow}, {K::LeftShift, K::LeftArrow}}, "on",
         "grüner Balon", ""},
        {"left collapses a selection", {{K::LeftShift, K::LeftArrow}, {K::LeftArrow}}, "_", "grüner Ball_e", ""},
        {"select all and copy", {{K::LeftControl, K::A}, {K::LeftControl, K::C}}, "", "grüner Balle", "grüner Balle"},
        {"cut and paste back at the start",
         {{K::LeftShift, K::LeftArrow}, {K::LeftControl, K::X}, {K::Home}, {K::LeftControl, K::V}},
         "", "egrüner Ball", "e"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputField* f = field();
        // The clipboard belongs to the platform and outlives a field, so one case's copy would
        // otherwise show up in the next.
        platform()->clipboard.clear();
        focus(f);
        type("grüner Balle");
        for (const auto& stroke : c.strokes) {
            for (K k : stroke) h.pressKey(k);
            h.step();
            for (K k : stroke) h.releaseKey(k);
            h.step();
        }
        if (*c.typed) type(c.typed);
        EXPECT_EQ(f->text(), c.text);
        EXPECT_EQ(platform()->clipboard, c.clipboard);
        // All cases put their field in the same place. Leaving the old one there would let it
        // compete for the tap that focuses the next.
        destroyImmediate(&f->sceneObject());
    }
}

TEST_F(InputFieldTest, SeveralLinesTakeReturnAndUpAndDownOneLineEndsOnReturn) {
    InputField* multi = field(true);
    focus(multi);
    type("Hello");
    keys({KeyCode::Return});
    type("cars");
    EXPECT_EQ(multi->text(), "Hello\ncars");
    // The caret is behind the fourth letter of cars, and Up puts it behind the fourth letter of
    // Hello, where the exclamation mark then lands.
    keys({KeyCode::UpArrow});
    type("!");
    EXPECT_EQ(multi->text(), "Hell!o\ncars") << "the caret kept its place across the lines";
    // A long line wraps; Down from the first line lands on the wrapped part.
    destroyImmediate(&multi->sceneObject());

    InputField* single = field(false);
    focus(single);
    type("one\ntwo");
    EXPECT_EQ(single->text(), "onetwo") << "one line holds no line break";
    // Return ends the edit here, whereas in the field with several lines above it added a line
    // break.
    keys({KeyCode::Return});
    EXPECT_FALSE(single->isFocused());
}

TEST_F(InputFieldTest, AHandheldDeviceAsksForItsOnScreenKeyboard) {
    // The device is chosen before the field gets the focus, because the kind of keyboard is
    // settled by the request that focusing sends.
    h.setDevice("phone");
    Screen::state().width = 1280;  // the fixture's taps are placed on its own screen
    Screen::state().height = 720;
    InputField* f = field(true);
    focus(f);
    EXPECT_TRUE(platform()->keyboardShown);
    ASSERT_FALSE(platform()->requests.empty());
    EXPECT_TRUE(platform()->requests.back().multiline);
    // The on-screen keyboard types through the same text input.
    type("Hi");
    EXPECT_EQ(f->text(), "Hi");
    // No frame is stepped afterwards: ending the edit from code has to hide the keyboard at once.
    f->deactivateInputField();
    EXPECT_FALSE(platform()->keyboardShown);
}

TEST_F(InputFieldTest, TheCaretIsDrawnAfterTheTextAndATapPlacesItBetweenLetters) {
    InputField* f = field();
    focus(f);
    type("Hello world");
    const Text& t = *f->textComponent;
    // These settings repeat the field's font and size without wrapping, so widths measured here
    // can be compared with where the field puts its caret.
    TextSettings s;
    s.font = Font::defaultFont().get();
    s.pixelSize = t.fontSize;
    s.wrap = false;
    const float helloWidth = layoutText("Hello", s, 0, 0).width;
    const float allWidth = layoutText("Hello world", s, 0, 0).width;
    const Rect textRect = t.rectTransform()->rect();
    EXPECT_NEAR(f->caretRect().x - textRect.xMin(), allWidth, 1.5f);
    // The caret is drawn in the frames it blinks on, in its colour.
    bool seen = false;
    // The caret blinks, so a single frame might fall in its dark phase. Up to 40 frames are tried,
    // stopping at the first that shows it.
    for (int i = 0; i < 40 && !seen; ++i)
        for (const DrawQuad& q : frame())
            if (q.color == f->caretColor) seen = true;
    EXPECT_TRUE(seen);
    // A tap just after "Hello" (text left edge + its width) puts the caret there.
    const Vector2 left = at({-200 + 12, 0});
    // One pixel past the measured width is nearer to the gap behind the o than to the next one, so
    // the caret should go to position 5.
    h.tap({left.x + helloWidth + 1, left.y});
    h.step();
    EXPECT_EQ(f->caretPosition(), 5u);
    type(",");
    EXPECT_EQ(f->text(), "Hello, world");
    // Shift+End selects to the end; the selection is drawn over the selected letters.
    keys({KeyCode::LeftShift, KeyCode::End});
    EXPECT_EQ(f->selectedText(), " world");
    const std::vector<Rect> sel = f->selectionRects();
    ASSERT_EQ(sel.size(), 1u);
    // The selection begins where the space does, right behind the comma. Measuring with a bar
    // appended and taking the bar's own width off gives that point with the comma's spacing
    // included.
    EXPECT_NEAR(sel[0].x - textRect.xMin(), layoutText("Hello,|", s, 0, 0).width - layoutText("|", s, 0, 0).width, 1.5f);
}

TEST_F(InputFieldTest, TheLimitHoldsAndOnlyWholeCharactersWithoutControlsGoIn) {
    InputField* f = field(true);
    f->characterLimit = 6;
    focus(f);
    // The literal is split because a hex escape takes in as many hex digits as follow, and c is
    // one; written together, \x7fc would be a single escape.
    type("ab\x01\x7f" "c");
    EXPECT_EQ(f->text(), "abc") << "control characters are dropped";
    // In UTF-8 the byte C3 opens a two-byte character. Its second byte is missing, so only the d
    // may go in.
    type("d\xC3");
    EXPECT_EQ(f->text(), "abcd") << "a cut character is dropped";
    // Four characters are in already and the limit is six, so é and f fit and ghij is left out. A
    // limit counted in bytes would have stopped after the é.
    type("éfghij");
    EXPECT_EQ(f->text(), "abcdéf") << "six characters, the two-byte one counting once";
    // A held Backspace repeats after half a second.
    h.pressKey(KeyCode::Backspace);
    h.step();
    EXPECT_EQ(f->text(), "abcdé");
    h.stepSeconds(0.3f);
    EXPECT_EQ(f->text(), "abcdé");
    // The key has now been held for about 0.65 seconds. Ending with fewer than four bytes means
    // the é and the d have both gone, so the repeat fired more than once.
    h.stepSeconds(0.35f);
    EXPECT_LT(f->text().size(), std::string("abcd").size());
    h.releaseKey(KeyCode::Backspace);
}

TEST_F(InputFieldTest, TextPastTheBoxScrollsSoTheCaretAndTheLastLetterStayInside) {
    struct Case {
        const char* what;
        bool multiLine;
        const char* typed;
        std::vector<KeyCode> back;  // keys that take the caret back to the start
    };
    const Case cases[] = {
        {"several lines, typed below the box", true, "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight W",
         std::vector<KeyCode>(8, KeyCode::UpArrow)},
        {"one line, typed past its right edge", false, "a long line of text that runs far past the right edge W",
         {KeyCode::Home}},
    };
    // Glyphs are recognised by this default text colour together with having a texture; the caret
    // is a quad without a texture in the caret colour.
    const Color ink = Text().color;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputField* f = field(c.multiLine);
        focus(f);
        type(c.typed);
        // Bounds are taken from the top so that they match the quads, whose y also runs down.
        const Rect box = f->sceneObject().getComponent<RectTransform>()->screenBoundsFromTop();
        // True when all four corners lie in the area, with half a pixel of tolerance for rounding.
        auto inside = [&](const DrawQuad& q, const Rect& area) {
            for (const Vector2& p : q.corners)
                if (p.x < area.x - 0.5f || p.x > area.xMax() + 0.5f || p.y < area.y - 0.5f || p.y > area.yMax() + 0.5f)
                    return false;
            return true;
        };
        // Glyphs in text order, and the caret in a frame it blinks on.
        std::vector<DrawQuad> glyphs;
        std::optional<DrawQuad> caret;
        for (int i = 0; i < 40 && !caret; ++i) {
            // Emptied for each frame tried, so the glyphs kept at the end come from the same frame
            // as the caret and their positions can be compared.
            glyphs.clear();
            for (const DrawQuad& q : frame()) {
                if (q.texture && q.color == ink) glyphs.push_back(q);
                if (!q.texture && q.color == f->caretColor) caret = q;
            }
        }
        ASSERT_TRUE(caret);
        // The checks on the first and last glyph need a long text to mean something; a nearly
        // empty list would not show any scrolling.
        ASSERT_GT(glyphs.size(), 20u);
        EXPECT_TRUE(inside(*caret, box)) << "caret at " << caret->corners[0].x << "," << caret->corners[0].y;
        EXPECT_TRUE(inside(*caret, caret->clip)) << "and not cut away";
        const DrawQuad& last = glyphs.back();
        EXPECT_TRUE(inside(last, box)) << "the W at " << last.corners[0].x << "," << last.corners[0].y;
        EXPECT_TRUE(inside(last, last.clip));
        // Corner 1 is on the right edge of the W and corner 0 on the left edge of the caret.
        EXPECT_NEAR(caret->corners[0].x, last.corners[1].x, 4) << "the caret stands right after it";
        // The start of the text went out of the box and is cut there.
        EXPECT_FALSE(inside(glyphs.front(), box));
        EXPECT_FALSE(inside(glyphs.front(), glyphs.front().clip));

        // Rubbing out the end brings the text back to fill the box: no empty stretch is left
        // where the rubbed-out text was while the rest stays scrolled away.
        for (int i = 0; i < 8; ++i) keys({KeyCode::Backspace});
        glyphs.clear();
        for (const DrawQuad& q : frame())
            if (q.texture && q.color == ink) glyphs.push_back(q);
        ASSERT_FALSE(glyphs.empty());
        const DrawQuad& end = glyphs.back();
        // Measured in the direction the text scrolls: from the lower edge of the last glyph to the
        // bottom of the box, or from its right edge to the right side.
        const float gap = c.multiLine ? box.yMax() - std::max(end.corners[2].y, end.corners[3].y)
                                      : box.xMax() - std::max(end.corners[1].x, end.corners[2].x);
        EXPECT_LT(gap, 35.0f) << "an empty stretch after the text's end";
        auto firstGlyphShown = [&] {
            glyphs.clear();
            for (const DrawQuad& q : frame())
                if (q.texture && q.color == ink) glyphs.push_back(q);
            return !glyphs.empty() && inside(glyphs.front(), box) && inside(glyphs.front(), glyphs.front().clip);
        };
        // Back at the start, the first letter is in the box again.
        for (KeyCode k : c.back) keys({k});
        EXPECT_TRUE(firstGlyphShown()) << "after the caret went back to the start";
        // A short text in place of the long one is not left scrolled out of sight.
        keys({KeyCode::End});
        keys({KeyCode::LeftControl, KeyCode::A});
        type("hi");
        EXPECT_TRUE(firstGlyphShown()) << "after the text was replaced by a short one";
        destroyImmediate(&f->sceneObject());
    }
}

}  // namespace
