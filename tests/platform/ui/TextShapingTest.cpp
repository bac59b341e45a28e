// Text in the scripts the dialogs are shown in: shaped by HarfBuzz, ordered by FriBidi, broken
// where the writing allows, drawn from the fallback font that has the characters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Harness.h"
#include "platform/ui/FontFallback.h"
#include "platform/ui/TextLayout.h"

using namespace cc;
using namespace cc::ui;

namespace {

TextLayoutResult lay(const std::string& text, float boxWidth = 2000, int px = 20) {
    TextSettings s;
    s.pixelSize = px;
    return layoutText(text, s, boxWidth, 1000);
}

int missingGlyphs(const TextLayoutResult& r) {
    return static_cast<int>(std::count_if(r.glyphs.begin(), r.glyphs.end(), [](const PlacedGlyph& g) { return g.glyphId == 0; }));
}

// The glyph a character gets on its own, which shaping in context must replace or move.
uint32_t aloneGlyph(const std::string& character) { return lay(character).glyphs.at(0).glyphId; }

bool mapped(const std::string& fileNamePart) {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(fileNamePart) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(TextShaping, DevanagariVowelSignsGoBeforeTheirConsonantAndConjunctsJoin) {
    Harness h;
    const uint32_t ka = aloneGlyph("क"), ha = aloneGlyph("ह");
    struct Case {
        const char* word;
        size_t glyphs;      // as HarfBuzz shapes it
        uint32_t second;    // the consonant drawn after the vowel sign i (0: not checked)
    } cases[] = {
        {"कि", 2, ka},       // ka + sign i: the sign stands left of the consonant it follows
        {"हिन्दी", 5, ha},    // sign i, ha, half na, da, sign ii: the virama joins n to d
        {"क्ष", 1, 0},       // ka + virama + ssa: one conjunct glyph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const TextLayoutResult r = lay(c.word);
        ASSERT_EQ(r.glyphs.size(), c.glyphs);
        EXPECT_EQ(missingGlyphs(r), 0);
        for (const PlacedGlyph& g : r.glyphs) EXPECT_EQ(g.font->name(), "NotoSansDevanagari-Regular");
        if (c.second) {
            EXPECT_NE(r.glyphs[0].glyphId, c.second) << "the vowel sign comes first";
            EXPECT_EQ(r.glyphs[1].glyphId, c.second);
            EXPECT_LT(r.glyphs[0].box.x, r.glyphs[1].box.x);
        } else {
            EXPECT_NE(r.glyphs[0].glyphId, ka) << "a conjunct, not the plain consonant";
        }
    }
}

// Vietnamese stacks two accents on one vowel. Typed as base letter plus combining marks, the
// word must come out as the precomposed letters do, never as loose marks beside the letters.
TEST(TextShaping, VietnameseCombiningMarksSitOnTheirLetterAsThePrecomposedLettersDo) {
    Harness h;
    struct Case {
        const char* precomposed;
        const char* decomposed;
    } cases[] = {
        {"Vi\u1EC7t", "Vie\u0323\u0302t"},                  // e with dot below and circumflex
        {"CH\u1EA4P NH\u1EACN", "CHA\u0302\u0301P NHA\u0323\u0302N"},
        {"\u0110\u1ED2NG \u00DD", "\u0110O\u0302\u0300NG Y\u0301"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.precomposed);
        const TextLayoutResult want = lay(c.precomposed), got = lay(c.decomposed);
        EXPECT_EQ(missingGlyphs(got), 0);
        ASSERT_EQ(got.glyphs.size(), want.glyphs.size());
        for (size_t i = 0; i < got.glyphs.size(); ++i) {
            EXPECT_EQ(got.glyphs[i].glyphId, want.glyphs[i].glyphId) << i;
            EXPECT_NEAR(got.glyphs[i].box.x, want.glyphs[i].box.x, 0.5f) << i;
        }
        EXPECT_NEAR(got.width, want.width, 0.5f);
    }
}

TEST(TextShaping, HebrewReadsRightToLeftAndKeepsEmbeddedLatinInOrder) {
    Harness h;
    // The age question: its first letter is drawn rightmost, the question mark leftmost.
    const std::string question = "באיזו שנה נולדת?";
    TextLayoutResult r = lay(question);
    EXPECT_EQ(missingGlyphs(r), 0);
    std::vector<const PlacedGlyph*> drawn;
    for (const PlacedGlyph& g : r.glyphs)
        if (g.texture) drawn.push_back(&g);
    ASSERT_EQ(drawn.size(), 14u);  // sixteen characters less two spaces
    for (size_t i = 1; i < drawn.size(); ++i) {
        EXPECT_LT(drawn[i - 1]->box.x, drawn[i]->box.x);
        EXPECT_GT(drawn[i - 1]->cluster, drawn[i]->cluster) << "later letters stand further left";
    }
    EXPECT_EQ(drawn.front()->cluster, 15u) << "the question mark ends the line on its left";

    // A left-to-right line with a Hebrew word inside: the Latin words keep their places, the
    // Hebrew word reads from its right end.
    r = lay("Hi שלום yo");
    auto xOf = [&](size_t cluster) {
        for (const PlacedGlyph& g : r.glyphs)
            if (g.cluster == cluster) return g.box.x;
        ADD_FAILURE() << "no glyph for " << cluster;
        return 0.0f;
    };
    EXPECT_LT(xOf(1), xOf(6)) << "Hi before the Hebrew word";
    EXPECT_GT(xOf(3), xOf(4));
    EXPECT_GT(xOf(4), xOf(6));
    EXPECT_LT(xOf(6), xOf(8)) << "yo after it";
}

TEST(TextLayout, LinesBreakBetweenCharactersWhereTheWritingHasNoSpaces) {
    Harness h;
    struct Case {
        const char* text;
        const char* widthOf;  // the box is just wide enough for this
        std::vector<std::string> lines;
    } cases[] = {
        // Chinese and Japanese break between any two characters...
        {"我接受我接受", "我接受", {"我接受", "我接受"}},
        {"承諾しますはい", "承諾しま", {"承諾しま", "すはい"}},
        // ...but a closing mark never starts a line: it takes the character before it along.
        {"您是哪一年出生的？", "您是哪一", {"您是哪一", "年出生", "的？"}},
        {"出生年をお答えください。", "出生年をお", {"出生年をお", "答えくださ", "い。"}},
        // Thai breaks between words, found without spaces; marks stay on their letters.
        {"ข้าพเจ้ายอมรับ", "ข้าพเจ้ายอ", {"ข้าพเจ้า", "ยอมรับ"}},
        // Spaces still break as they always did.
        {"ICH STIMME ZU", "ICH STIMME", {"ICH STIMME", "ZU"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const float box = lay(c.widthOf).width + 0.5f;
        const TextLayoutResult r = lay(c.text, box);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_LE(r.width, box);
        EXPECT_EQ(missingGlyphs(r), 0);
    }
}

TEST(FontFallback, EveryDialogLanguageFindsItsGlyphsAndOnlyAFontlessCharacterShowsTheBox) {
    Harness h;
    struct Case {
        const char* text;
        const char* font;  // the face its letters come from
    } cases[] = {
        {"ZUSTIMMUNG ZURÜCKNEHMEN?", "DejaVuSans"},
        {"TÔI CHẤP NHẬN", "DejaVuSans"},
        {"ΑΠΟΔΕΧΟΜΑΙ", "DejaVuSans"},
        {"आपका जन्म किस वर्ष हुआ था?", "NotoSansDevanagari-Regular"},
        {"คุณเกิดปีใด?", "NotoSansThai-Regular"},
        {"באיזו שנה נולדת?", "DejaVuSans"},
        {"出生年をお答えください。", "NotoSansCJKjp-Regular"},
        {"생년월일은 무엇입니까?", "NotoSansCJKkr-Regular"},
        {"您是哪一年出生的？", "NotoSansCJKsc-Regular"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayoutResult r = lay(c.text);
        EXPECT_EQ(missingGlyphs(r), 0);
        EXPECT_EQ(r.glyphs.front().font->name(), c.font);
    }
    // An Ugaritic letter is in none of the chain's fonts: it alone is a box.
    const TextLayoutResult r = lay("a\xF0\x90\x8E\x80" "b");
    EXPECT_EQ(missingGlyphs(r), 1);
    EXPECT_EQ(r.glyphs.size(), 3u);
}

TEST(FontFallback, AMissingFontFileIsOneLogLineAndTheNextFontDrawsInstead) {
    Harness h;
    LogCapture log;
    FontFallback::setChain({
        {"/nonexistent/DejaVuSans.ttf", 0, "DejaVuSans", {}, ""},
        {"/nonexistent/NotoSansThai-Regular.ttf", 0, "NotoSansThai-Regular", {{0x0E00, 0x0E7F}}, ""},
        {"/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", 0, "Thai", {{0x0E00, 0x0E7F}}, ""},
        {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 0, "Noto", {}, ""},
    });
    const TextLayoutResult r = lay("OK ตกลง");
    EXPECT_EQ(missingGlyphs(r), 0);
    EXPECT_EQ(r.glyphs.front().font->name(), "Noto");
    EXPECT_EQ(r.glyphs.back().font->name(), "Thai");
    EXPECT_EQ(log.count("Font file /nonexistent/DejaVuSans.ttf is missing"), 1);
    EXPECT_EQ(log.count("Font file /nonexistent/NotoSansThai-Regular.ttf is missing"), 1);
    lay("ตกลง OK");
    EXPECT_EQ(log.count("/nonexistent/"), 2) << "each missing file is reported once";

    // With no font at all, text still takes room (so layouts keep their shape) but draws nothing.
    FontFallback::setChain({{"/nonexistent/DejaVuSans.ttf", 0, "DejaVuSans", {}, ""}});
    const TextLayoutResult none = lay("Hello");
    EXPECT_GT(none.width, 20.0f);
    for (const PlacedGlyph& g : none.glyphs) EXPECT_FALSE(g.texture);
}

TEST(FontFallback, TheCjkCollectionIsOpenedOnlyWhenAStringNeedsIt) {
    {
        Harness h;
        lay("Hello, Grüße, ΑΠΟΔΕΧΟΜΑΙ, שלום, ตกลง");
        EXPECT_FALSE(mapped("NotoSansCJK")) << "no CJK character was laid out";
        lay("はい");
        EXPECT_TRUE(mapped("NotoSansCJK"));
    }
    EXPECT_FALSE(mapped("NotoSansCJK")) << "closed with the engine that opened it";
}

TEST(TextLayout, HostileTextLaysOutInsideItsBoxWithoutHarm) {
    Harness h;
    std::string zalgo = "a";
    for (int i = 0; i < 300; ++i) zalgo += "\xCC\x81";  // combining acute accents
    const std::string cases[] = {
        std::string("nul\0inside", 10),
        "\xED\xA0\x80 surrogate, \xF4\x90\x80\x80 beyond Unicode, \xF7\xBF\xBF\xBF, \xC0\x80 overlong",
        "\xE2\x80\xAE reversed \xE2\x80\xAD override \xE2\x81\xA7 isolate (no end",
        "(((([[[[שלום]]]] abc))))) \xE2\x80\x8F\xE2\x80\x8E",
        zalgo,
        std::string(5000, 'W'),
        "\t\t  \n\n \r\n",
        "्ि्ि ็่้ ◌",  // marks with no letter to sit on
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        const TextLayoutResult r = lay(text, 120);
        const size_t codepoints = decodeUtf8(text).size();
        EXPECT_LE(r.width, 120.0f + 60.0f) << "at most one cluster wider than the box per line";
        for (const PlacedGlyph& g : r.glyphs) {
            EXPECT_TRUE(std::isfinite(g.box.x) && std::isfinite(g.box.y));
            EXPECT_LT(g.cluster, codepoints);
        }
    }
}
