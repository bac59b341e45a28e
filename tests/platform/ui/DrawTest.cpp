/*
 * Checks the UI by the quads it puts in the draw list. Most tests build elements under the
 * fixture's canvas, call frame() and compare the quads' corners, texture coordinates and colours,
 * with bounds() and area() reducing corners to plain numbers. Quad positions are pixels from the
 * top left with y down, while anchors, offsets and texture coordinates have y up, so expected
 * values convert between the two. The text tests also look below the quads, at line layout,
 * shaping and the font's atlas pages.
 */
#include <algorithm>
#include <cmath>

#include "UiFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextShaper.h"

using namespace cc;
using namespace cc::ui;
using namespace cc::ui::test;

namespace {
// An upright box in draw-list pixels; y grows downwards, so y0 is the upper edge.
struct Box {
    float x0, y0, x1, y1;
};
Box bounds(const DrawQuad& q) {
    // Starts inside out, so the first corner replaces all four values and the corners' order
    // doesn't matter.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vector2& c : q.corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    return b;
}
// Area covered by a fan of (possibly degenerate) quads.
float area(const std::vector<DrawQuad>& qs) {
    float a = 0;
    for (const auto& q : qs) {
        // Shoelace formula: the corners (0,0), (2,0), (2,1), (0,1) sum to 4, and half of that is
        // the area 2. A quad with two equal corners gives its triangle's area. The absolute value
        // is taken per quad, so opposite windings don't cancel, but overlapping quads count twice.
        float s = 0;
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = q.corners[i], n = q.corners[(i + 1) % 4];
            s += p.x * n.y - n.x * p.y;
        }
        a += std::fabs(s) * 0.5f;
    }
    return a;
}
}  // namespace

TEST_F(UiTest, ImagesDrawTheirRectInTopLeftPixelsWithTheirSprite) {
    auto sprite = std::make_shared<Texture2D>(4, 2);
    auto* img = image("Picture", {0, 0}, {200, 100});
    img->sprite = sprite;
    img->color = Color(1, 0, 0, 1);
    // Top-left corner of a 1280 x 720 screen, 10 units from the edges.
    auto* rt = img->rectTransform();
    // Anchor and pivot at (0, 1) are the top-left corner with y up, so the offset (10, -10) moves
    // right and down. The 200 by 100 rect then covers x 10 to 210 and y 10 to 110.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
    rt->anchoredPosition = {10, -10};
    auto quads = frame();
    ASSERT_EQ(quads.size(), 1u);
    const Box b = bounds(quads[0]);
    EXPECT_FLOAT_EQ(b.x0, 10);
    EXPECT_FLOAT_EQ(b.y0, 10);
    EXPECT_FLOAT_EQ(b.x1, 210);
    EXPECT_FLOAT_EQ(b.y1, 110);
    EXPECT_EQ(quads[0].texture, sprite);
    EXPECT_EQ(quads[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(quads[0].uv[0], Vector2(0, 1)) << "the top-left corner shows the top of the sprite";

    img->preserveAspect = true;  // 2:1 sprite in a 2:1 rect stays; a square rect letterboxes
    // The 4 by 2 sprite keeps its 2:1 shape in the square: 100 wide, so 50 high.
    rt->sizeDelta = {100, 100};
    quads = frame();
    EXPECT_FLOAT_EQ(bounds(quads[0]).y1 - bounds(quads[0]).y0, 50);
}

TEST_F(UiTest, RawImagesDrawTheirTexturePart) {
    auto tex = std::make_shared<Texture2D>(8, 8);
    auto* raw = createElement("Icon", canvasObj, {0, 0}, {64, 64})->addComponent<RawImage>();
    raw->texture = tex;
    // Selects the right half of the texture at full height: u runs from 0.5 to 1. Corner 0 is the
    // top left, (0.5, 1), and corner 2 the bottom right, (1, 0).
    raw->uvRect = Rect(0.5f, 0, 0.5f, 1);
    auto quads = frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, tex);
    EXPECT_EQ(quads[0].uv[0], Vector2(0.5f, 1));
    EXPECT_EQ(quads[0].uv[2], Vector2(1, 0));
    // Centred on the 1280 wide screen, the 64 pixel icon starts at 640 - 32.
    EXPECT_EQ(bounds(quads[0]).x0, 608);
}

TEST_F(UiTest, FilledImagesDrawTheirShare) {
    auto* img = image("Bar", {0, 0}, {200, 40});
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    auto quads = frame();
    ASSERT_EQ(quads.size(), 1u);
    Box b = bounds(quads[0]);
    // The whole bar is centred at 640, 360 and covers x 540 to 740 and y 340 to 380; all the edges
    // expected below follow from that.
    EXPECT_FLOAT_EQ(b.x0, 540);
    EXPECT_FLOAT_EQ(b.x1, 640) << "half the width, from the left";
    EXPECT_FLOAT_EQ(quads[0].uv[1].x, 0.5f) << "and half the picture";

    img->fillOrigin = FillOrigin::Right;
    b = bounds(frame()[0]);
    EXPECT_FLOAT_EQ(b.x0, 640);
    EXPECT_FLOAT_EQ(b.x1, 740);

    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = FillOrigin::Bottom;
    // A quarter of the 40 pixel height is 10, measured up from the bottom edge at 380.
    img->fillAmount = 0.25f;
    b = bounds(frame()[0]);
    EXPECT_FLOAT_EQ(b.y1, 380);  // bottom edge of the bar, y down
    EXPECT_FLOAT_EQ(b.y0, 370);

    // An amount of zero yields no quad at all, rather than one without area.
    img->fillAmount = 0.0f;
    EXPECT_TRUE(frame().empty());
    img->type = ImageType::Simple;  // fill applies to filled images only
    EXPECT_EQ(frame().size(), 1u);
}

TEST_F(UiTest, RadialFillSweepsFromItsOriginByTheAmount) {
    auto* ring = image("Ring", {0, 0}, {100, 100});
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = FillOrigin::RadialTop;
    // Pairs of fill amount and expected area out of 100 x 100 = 10000. The amounts are multiples
    // of an eighth because a square's swept area is proportional to the angle only at 45 degree
    // steps: the first eighth is a triangle of 50 x 50 / 2 = 1250.
    const float cases[][2] = {{0.25f, 2500}, {0.5f, 5000}, {0.125f, 1250}, {0.625f, 6250}};
    for (const auto& c : cases) {
        ring->fillAmount = c[0];
        EXPECT_NEAR(area(frame()), c[1], 1.0f) << c[0];
    }
    // Clockwise from the top, the first quarter is the upper-right square.
    ring->fillAmount = 0.25f;
    for (const auto& q : frame()) {
        const Box b = bounds(q);
        // The square's centre is at 640, 360; with y down, the upper half has the smaller y
        // values.
        EXPECT_GE(b.x0, 640 - 1e-3);
        EXPECT_LE(b.y1, 360 + 1e-3);
    }
}

TEST_F(UiTest, CanvasGroupAlphaMultipliesAndInactiveOrTransparentElementsDrawNothing) {
    SceneObject* panel = createElement("Panel", canvasObj);
    panel->addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* img = image("Picture", {0, 0}, {10, 10}, panel);
    img->color = Color(1, 1, 1, 0.5f);
    auto quads = frame();
    ASSERT_EQ(quads.size(), 1u);
    // The group's 0.5 times the image's own 0.5.
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.25f);
    panel->getComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(frame().empty());
    panel->getComponent<CanvasGroup>()->alpha = 1;
    panel->setActive(false);
    EXPECT_TRUE(frame().empty());
    // The panel is switched back on first, so that the disabled canvas is the only reason left for
    // an empty frame.
    panel->setActive(true);
    canvas->setEnabled(false);
    EXPECT_TRUE(frame().empty());
}

TEST_F(UiTest, LaterSiblingsAndHigherSortingOrdersDrawLater) {
    SceneObject* other = SceneObject::create("Front canvas");
    // The order 2 is what puts this canvas's image after both images of the fixture's canvas.
    other->addComponent<Canvas>()->sortingOrder = 2;
    auto* a = image("A", {0, 0}, {10, 10});
    auto* b = image("B", {0, 0}, {10, 10});
    SceneObject* f = createElement("F", other, {0, 0}, {10, 10});
    auto* c = f->addComponent<Image>();
    // Distinct colours identify the quads, since all three images have the same place and size.
    a->color = Color(1, 0, 0, 1);
    b->color = Color(0, 1, 0, 1);
    c->color = Color(0, 0, 1, 1);
    auto quads = frame();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, a->color);
    EXPECT_EQ(quads[1].color, b->color);
    EXPECT_EQ(quads[2].color, c->color);
    // Only the order among siblings changes; the same two images now draw the other way round.
    b->sceneObject().transform().setAsFirstSibling();
    quads = frame();
    EXPECT_EQ(quads[0].color, b->color);
}

TEST_F(UiTest, TextWrapsAlignsAndDrawsGlyphsFromTheAtlas) {
    SceneObject* o = createElement("Label", canvasObj, {0, 0}, {120, 200});
    auto* t = o->addComponent<Text>();
    t->text = "one two three four five";
    t->fontSize = 20;
    auto lay = t->layout();
    ASSERT_GE(lay.lines.size(), 2u);
    for (const auto& line : lay.lines) EXPECT_FALSE(line.empty());
    EXPECT_LE(lay.width, 120.0f);
    std::string joined;
    // Puts one blank back at each line break, so equality with the source text proves that no word
    // was lost, repeated or cut.
    for (const auto& line : lay.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, t->text) << "wrapping breaks at blanks and drops them";

    // With overflow allowed the 120 pixel width no longer breaks lines.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 1u);

    t->text = "Hi";
    t->alignment = TextAnchor::MiddleCenter;
    t->color = Color(1, 1, 0, 1);
    auto quads = frame();
    ASSERT_EQ(quads.size(), 2u) << "one quad per visible glyph";
    EXPECT_TRUE(quads[0].texture);
    EXPECT_EQ(quads[0].color, Color(1, 1, 0, 1));
    const Box h0 = bounds(quads[0]), i1 = bounds(quads[1]);
    EXPECT_LT(h0.x1, i1.x1);
    // Midpoint of the ink from the left of H to the right of i. Ink doesn't fill the glyphs'
    // advance widths evenly, hence the tolerance of 3 pixels.
    const float centre = (h0.x0 + i1.x1) * 0.5f;
    EXPECT_NEAR(centre, 640, 3.0f) << "centred in the element";
    // The glyph's coverage is in the atlas where the quad's uvs point.
    const auto& tex = *quads[0].texture;
    // The average of two opposite corners is the middle of the glyph's texture rectangle. Alpha is
    // summed over the 7 by 7 pixels around it, so a single empty pixel in the middle doesn't fail
    // the test.
    const Vector2 mid = (quads[0].uv[0] + quads[0].uv[2]) * 0.5f;
    float coverage = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
            coverage += tex.getPixel(static_cast<int>(mid.x * tex.width()) + dx, static_cast<int>(mid.y * tex.height()) + dy).a;
    EXPECT_GT(coverage, 1.0f);
}

TEST_F(UiTest, BestFitPicksTheLargestSizeThatFits) {
    SceneObject* o = createElement("Title", canvasObj, {0, 0}, {200, 30});
    auto* t = o->addComponent<Text>();
    t->text = "A long title that must shrink";
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 6;
    t->resizeTextMaxSize = 60;
    // Given the element's own 200 by 30, so that it matches what layout() works with.
    const int size = t->effectiveFontSize(200, 30);
    // A result strictly between the minimum of 6 and the box height of 30 shows that a size was
    // searched for, not just clamped to a limit.
    EXPECT_GT(size, 6);
    EXPECT_LT(size, 30);
    const auto lay = t->layout();
    EXPECT_LE(lay.height, 30.0f + 1e-3f);
}

// Every glyph's coverage sits in its atlas page exactly where its texture coordinates point:
// glyphs spread over several pages, and glyphs too big for an ordinary page.
TEST(Font, EachGlyphIsInItsAtlasPageWhereItsTextureCoordinatesPoint) {
    Harness h;
    auto f = Font::defaultFont();
    ASSERT_TRUE(f && f->loaded());
    struct Case {
        const char* text;
        int size;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 96},  // more than one page
        {"|W\xe2\x88\xab", 512},  // taller or wider than an ordinary page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> cps;
        for (const char* p = c.text; *p; ++p) {
            // The cases are ASCII but for one three-byte character (the integral sign).
            if (static_cast<unsigned char>(*p) == 0xe2) {
                cps.push_back(0x222b);
                // The loop's own ++p steps over the third byte. The bytes e2 88 ab carry the bits
                // 2, 08 and 2b, which combine to 0x222b.
                p += 2;
            } else {
                cps.push_back(static_cast<unsigned char>(*p));
            }
        }
        const ShapedParagraph para = shapeParagraph(cps.data(), cps.size(), *f, c.size);
        float largest = 0;
        for (const ShapedRun& run : para.runs)
            for (const ShapedGlyph& sg : run.glyphs) {
                // A glyph id has meaning only within its font, so both the glyph and its page are
                // looked up through sg.font, not through f.
                const Glyph& g = sg.font->glyph(sg.glyphId, c.size);
                // The cases contain no blanks, so every glyph must have ink. The assertion also
                // stops the test before the page index of an undrawable glyph is used.
                ASSERT_TRUE(g.drawable) << "glyph " << sg.glyphId;
                const Texture2D& tex = *sg.font->pages()[static_cast<size_t>(g.page)];
                const float W = static_cast<float>(tex.width()), H = static_cast<float>(tex.height());
                // The texture rectangle is the glyph's size in the page's own pixels ...
                EXPECT_NEAR((g.uvMax.x - g.uvMin.x) * W, g.x1 - g.x0, 0.01f);
                EXPECT_NEAR((g.uvMax.y - g.uvMin.y) * H, g.y1 - g.y0, 0.01f);
                largest = std::max({largest, g.x1 - g.x0, g.y1 - g.y0});
                // ... with ink inside it and none in the blank frame around it.
                const int x0 = static_cast<int>(std::lround(g.uvMin.x * W)), x1 = static_cast<int>(std::lround(g.uvMax.x * W));
                const int y0 = static_cast<int>(std::lround(g.uvMin.y * H)), y1 = static_cast<int>(std::lround(g.uvMax.y * H));
                float inside = 0, frame = 0;
                // Reads one pixel beyond the rectangle on every side. With x0 = 10 and x1 = 14 the
                // columns are 9 to 14: 10 to 13 belong to the glyph, 9 and 14 to the frame.
                for (int y = y0 - 1; y <= y1; ++y)
                    for (int x = x0 - 1; x <= x1; ++x) {
                        const float a = tex.getPixel(x, y).a;
                        (x < x0 || y < y0 || x == x1 || y == y1 ? frame : inside) += a;
                    }
                EXPECT_GT(inside, 1.0f) << "glyph " << sg.glyphId;
                // Exactly zero, because ink here would mean a cut-off glyph or a neighbour placed
                // too close, which filtered sampling would blend into the edge.
                EXPECT_EQ(frame, 0.0f) << "glyph " << sg.glyphId;
            }
        // A side longer than kPageSize - 2 leaves no room on an ordinary page for the blank pixel
        // at both ends, which proves that this case really reaches the oversized path.
        if (c.size == 512) {
            EXPECT_GT(largest, static_cast<float>(Font::kPageSize - 2)) << "a glyph that needs a page of its size";
        }
    }
    EXPECT_GT(f->pages().size(), 2u) << "the cases spread over several pages";
}

TEST(Font, BrokenFontBytesAreRefusedWithOneLineAndTextStillLaysOut) {
    Harness h;
    LogCapture log;
    EXPECT_EQ(Font::fromBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "junk"), nullptr);
    // Exactly one log line names the font, so a refused font neither fails silently nor floods the
    // log.
    EXPECT_EQ(log.count("junk"), 1);
    EXPECT_EQ(Font::fromFile("/nonexistent/font.ttf", "none"), nullptr);
    EXPECT_EQ(Font::loadAsset("no-such-font"), nullptr);
    // A name that climbs out with ".." gives null, just like an unknown name.
    EXPECT_EQ(Font::loadAsset("../etc/passwd"), nullptr);
    auto f = Font::defaultFont();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->loaded()) << "DejaVu comes from fonts-dejavu-core";
    TextSettings s;
    s.pixelSize = 16;
    // The lines are "a", "b" and the empty one after the last newline. Such short text can't wrap
    // at a width of 100, so the count comes from the newlines alone.
    EXPECT_EQ(layoutText("a\nb\n", s, 100, 100).lines.size(), 3u);
    EXPECT_EQ(layoutText("\xff\xfe", s, 100, 100).lines.size(), 1u) << "broken UTF-8 shows replacement glyphs";
}
