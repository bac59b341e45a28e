/*
 * Checks where anchors, canvas scaling, rotation and the layout groups put elements on the screen.
 * The tests create elements under the fixture's canvas, set their fields, and compare corners, hit
 * tests or drawn quads with pixel values worked out by hand. Many of those numbers rest on a 1280
 * x 720 screen whose centre is (640, 360). Plain rect queries are read straight after a field
 * changes, while the layout group tests run frame() before reading any position. World corners
 * count y upwards and drawn quads count it downwards.
 */
#include <cmath>

#include "UiFixture.h"

using namespace cc;
using namespace cc::ui;
using namespace cc::ui::test;

namespace {
// The size is the span between the anchors plus sizeDelta, so sizeDelta is the full size when both
// anchors coincide and a negative margin when they are stretched apart.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen rect, pixels, y up, in a 400 x 200 parent at (100, 50)
};

// Comparing two opposite corners is enough for an unrotated rect: c[0] is bottom-left and c[2] is
// top-right. The name is printed on failure because all cases share these lines.
void expectRect(const RectTransform& rt, const Rect& e, const char* name) {
    Vector2 c[4];
    rt.getWorldCorners(c);
    EXPECT_NEAR(c[0].x, e.xMin(), 1e-3) << name;
    EXPECT_NEAR(c[0].y, e.yMin(), 1e-3) << name;
    EXPECT_NEAR(c[2].x, e.xMax(), 1e-3) << name;
    EXPECT_NEAR(c[2].y, e.yMax(), 1e-3) << name;
}
}  // namespace

TEST_F(UiTest, AnchorsPivotPositionAndSizePlaceElementsInTheParent) {
    SceneObject* parent = createElement("Parent", canvasObj);
    auto* prt = rectTransformOf(*parent);
    // Anchors and pivot at the bottom-left make anchoredPosition the parent's own bottom-left
    // corner, so its rect is exactly (100, 50, 400, 200).
    prt->anchorMin = prt->anchorMax = {0, 0};
    prt->pivot = {0, 0};
    prt->anchoredPosition = {100, 50};
    prt->sizeDelta = {400, 200};
    // Centred: the anchor is at (100 + 200, 50 + 100) = (300, 150), less half of 100 x 40 gives
    // (250, 130). Stretched: the size is 400 - 20 by 200 - 40, which leaves margins of 10 and 20
    // on each side.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"bottom-left corner, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {110, 70, 50, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {440, 210, 50, 30}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 70, 380, 160}},
        {"stretched horizontally, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
        {"pivot moves the rect around the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {60, 20}, {300, 130, 60, 20}},
    };
    for (const auto& c : cases) {
        SceneObject* o = createElement(c.name, parent);
        auto* rt = rectTransformOf(*o);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        expectRect(*rt, c.expected, c.name);
        EXPECT_NEAR(rt->rect().width, c.expected.width, 1e-3) << c.name;
    }
}

TEST_F(UiTest, ScaleWithScreenSizeKeepsTheReferenceLayout) {
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {640, 360};
    canvas->matchWidthOrHeight = 0.5f;
    SceneObject* o = createElement("Corner", canvasObj, {0, 0}, {64, 36});
    auto* rt = rectTransformOf(*o);
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    // 1280 / 640 and 720 / 360 are both 2, so the match weight makes no difference yet.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    expectRect(*rt, {1280 - 128, 720 - 72, 128, 72}, "1280x720");
    Screen::state().width = 640;
    Screen::state().height = 720;  // width halves, height stays: a log blend gives sqrt(2)
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2.0f), 1e-4);
}

TEST_F(UiTest, ScaleAndRotationActAboutThePivotAndHitTestsFollow) {
    SceneObject* o = createElement("Bar", canvasObj, {0, 0}, {200, 20});
    auto* rt = rectTransformOf(*o);
    o->transform().setLocalEulerAngles({0, 0, 90});
    // The bar is 200 x 20, so after a quarter turn it reaches 100 up and down but only 10 to each
    // side.
    EXPECT_TRUE(rt->containsScreenPoint(at({0, 90})));   // now tall
    EXPECT_FALSE(rt->containsScreenPoint(at({90, 0})));
    o->transform().setLocalEulerAngles({0, 0, 0});
    o->transform().setLocalScale({0.5f, 1, 1});
    // Half of 200 is 100 wide, so the edge lies 50 from the pivot, between the two probes.
    EXPECT_TRUE(rt->containsScreenPoint(at({45, 0})));
    EXPECT_FALSE(rt->containsScreenPoint(at({55, 0})));
    o->transform().setLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->containsScreenPoint(at({0, 0})));  // a collapsed element is never hit
}

TEST_F(UiTest, ScreenPositionMovesTheAnchoredPosition) {
    SceneObject* o = createElement("Flying", canvasObj, {0, 0}, {50, 50});
    auto* rt = rectTransformOf(*o);
    canvas->constantScaleFactor = 2.0f;
    rt->setScreenPosition({100, 600});
    EXPECT_NEAR(rt->screenPosition().x, 100, 1e-3);
    EXPECT_NEAR(rt->screenPosition().y, 600, 1e-3);
    // The anchor is at the screen's centre, x = 640, and two pixels make one canvas unit, so the
    // result is -270.
    EXPECT_NEAR(rt->anchoredPosition.x, (100 - 640) / 2.0f, 1e-3);
    Vector2 local;
    ASSERT_TRUE(rt->screenPointToLocal({110, 580}, local));
    // Local points are measured from the pivot in canvas units: (110 - 100) / 2 = 5 and (580 -
    // 600) / 2 = -10.
    EXPECT_NEAR(local.x, 5, 1e-3);
    EXPECT_NEAR(local.y, -10, 1e-3);
}

TEST_F(UiTest, PlainObjectsInACanvasFillTheirParentAndQueriesMatchWhatIsDrawn) {
    SceneObject* panel = createElement("Panel", canvasObj, {100, 0}, {300, 300});
    SceneObject* group = SceneObject::create("Group", panel);  // no RectTransform
    auto* img = image("Dot", {0, 0}, {10, 10}, group);
    auto* rt = img->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    // The group has no rect of its own and takes the panel's, whose bottom-left corner is (590,
    // 210). The dot is anchored to that corner.
    expectRect(*rt, {640 + 100 - 150, 360 - 150, 10, 10}, "under a plain object");
    auto quads = frame();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].corners[3].x, 590);
    EXPECT_FLOAT_EQ(quads[0].corners[3].y, 720 - 210) << "bottom-left corner, y down";

    rt->anchorMax = {1, 0};
    rt->setSizeWithCurrentAnchors(true, 100);
    // The anchors now span the group's full width of 300, so a width of 100 needs a sizeDelta of
    // 100 - 300.
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -200);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
}

#include "platform/ui/LayoutGroup.h"

TEST_F(UiTest, LayoutGroupsPlaceActiveChildrenAndFittersSizeTheContent) {
    // A column of entries as in a scroll list: top-anchored content that grows with them.
    SceneObject* list = createElement("List", canvasObj, {0, 0}, {300, 50});
    auto* lrt = rectTransformOf(*list);
    // With the pivot on the top edge the list grows downwards and its top stays at y = 360, which
    // the row positions below rely on.
    lrt->pivot = {0.5f, 1};
    auto* column = list->addComponent<VerticalLayoutGroup>();
    column->padding.top = 5;
    column->spacing = 10;
    column->childControlCrossSize = true;
    list->addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(rectTransformOf(*createElement("Row", list, {0, 0}, {50, 100})));
    rows[5]->sceneObject().setActive(false);
    frame();
    // The inactive sixth row adds neither height nor spacing: five rows and four gaps plus the
    // padding make 545.
    EXPECT_FLOAT_EQ(lrt->sizeDelta.y, 5 + 5 * 100 + 4 * 10);
    for (int i = 0; i < 5; ++i) {
        Vector2 c[4];
        rows[static_cast<size_t>(i)]->getWorldCorners(c);
        EXPECT_NEAR(c[1].y, 360 - 5 - 110 * i, 1e-3) << i;  // top edge, screen y up
        EXPECT_NEAR(c[2].x - c[1].x, 300, 1e-3) << "takes the column's width";
    }

    // A centred row.
    SceneObject* bar = createElement("Bar", canvasObj, {0, 0}, {400, 100});
    auto* row = bar->addComponent<HorizontalLayoutGroup>();
    row->childAlignment = TextAnchor::MiddleCenter;
    row->spacing = 20;
    auto* a = rectTransformOf(*createElement("A", bar, {0, 0}, {50, 40}));
    auto* b = rectTransformOf(*createElement("B", bar, {0, 0}, {50, 60}));
    frame();
    // The row is 50 + 20 + 50 = 120 wide and centred on 640, so it runs from 580 to 700. Each
    // position is that of the child's centre pivot.
    EXPECT_NEAR(a->screenPosition().x, 640 - 60 + 25, 1e-3);
    EXPECT_NEAR(b->screenPosition().x, 640 + 60 - 25, 1e-3);
    EXPECT_NEAR(a->screenPosition().y, 360, 1e-3);
    EXPECT_NEAR(row->preferredSize().x, 120, 1e-3);

    // A grid of three columns.
    SceneObject* gridObj = createElement("Grid", canvasObj, {0, 0}, {400, 400});
    auto* grid = gridObj->addComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) cells.push_back(rectTransformOf(*createElement("Cell", gridObj)));
    frame();
    // Seven cells in three columns need three rows, the last one only partly filled.
    EXPECT_NEAR(grid->preferredSize().y, 3 * 50 + 2 * 10, 1e-3);
    Vector2 c[4];
    cells[4]->getWorldCorners(c);  // second row, second column
    // The 400 x 400 grid has its top-left corner at (440, 560). One step is a cell plus its
    // spacing, 110 across and 60 down.
    EXPECT_NEAR(c[1].x, 440 + 110, 1e-3);
    EXPECT_NEAR(c[1].y, 560 - 60, 1e-3);
    EXPECT_NEAR(c[2].x - c[1].x, 100, 1e-3);
}
