/*
 * Drives pointer input through a live canvas and checks what buttons, event triggers, sliders,
 * scroll views and masks make of it. A test builds elements on the fixture's canvas, queues
 * touches or mouse input through the harness h and then steps a frame, since the controls react
 * during the step and not when the input is queued. Results come back through listeners that write
 * into locals, through the controls' own values, or through the quads of a drawn frame. Positions
 * are canvas units from the centre, so an element at {0, 0} reaches half its size to either side.
 */
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/engine/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"

using namespace cc;
using namespace cc::ui;
using namespace cc::ui::test;

namespace {
struct Counter {
    int clicks = 0;
};
Button* addButton(Image* img, Counter& c) {
    auto* b = img->sceneObject().addComponent<Button>();
    // The listener holds a reference to c, so the counter has to stay in scope for as long as
    // input can still reach the button.
    b->onClick.addListener([&c] { ++c.clicks; });
    return b;
}
}  // namespace

TEST_F(UiTest, TapOnAButtonClicksItOnce) {
    Counter c;
    addButton(image("Button", {0, 0}, {200, 80}), c);
    h.tap(at({10, 10}));
    EXPECT_EQ(c.clicks, 0) << "the click comes with the release";
    h.step();
    EXPECT_EQ(c.clicks, 1);
    // The button spans -100 to 100 across and -40 to 40 up, so {90, 30} is just inside its corner,
    // while the tap at x 150 further down is clear of it.
    h.click(at({90, 30}));
    h.step();
    EXPECT_EQ(c.clicks, 2) << "the mouse clicks like a finger";
    h.tap(at({150, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 2) << "outside the button";
}

TEST_F(UiTest, ReleaseAwayFromTheButtonCancelsTheClick) {
    Counter c;
    auto* b = addButton(image("Button", {0, 0}, {200, 80}), c);
    h.touchDown(at({0, 0}));
    h.step();
    EXPECT_TRUE(b->isPressed());
    // The button ends at x 100, so the finger is well outside when it lifts. The press began on
    // the button, so its pressed state has to be cleared by this far-off release too.
    h.touchMove(at({300, 0}));
    h.step();
    h.touchUp(at({300, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UiTest, TheFrontMostTargetTakesThePointer) {
    Counter back, front;
    addButton(image("Back", {0, 0}, {200, 200}), back);
    addButton(image("Front", {50, 0}, {200, 200}), front);  // later sibling: drawn over Back
    // Back covers x -100 to 100 and Front covers -50 to 150. Both lie under x 60, and one tap must
    // reach just one of them.
    h.tap(at({60, 0}));
    h.step();
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(back.clicks, 0);
    h.tap(at({-90, 0}));  // only Back is here
    h.step();
    EXPECT_EQ(back.clicks, 1);

    // A canvas with a higher sorting order is in front of every element of this one.
    SceneObject* overlayObj = SceneObject::create("Overlay");
    overlayObj->addComponent<Canvas>()->sortingOrder = 5;
    // The overlay is a separate canvas and needs a raycaster of its own for its elements to be hit
    // by the pointer.
    overlayObj->addComponent<GraphicRaycaster>();
    Counter top;
    addButton(image("Top", {-90, 0}, {40, 40}, overlayObj), top);
    // Giving this canvas an order of 1 makes the comparison 5 against 1, so the result does not
    // lean on a default sorting order.
    canvas->sortingOrder = 1;
    h.tap(at({-90, 0}));
    h.step();
    EXPECT_EQ(top.clicks, 1);
    EXPECT_EQ(back.clicks, 1);
}

TEST_F(UiTest, ABlockingCanvasGroupKeepsTheTapFromTheButtonBelow) {
    Counter c;
    addButton(image("Button", {0, 0}, {200, 80}), c);
    SceneObject* panel = createElement("Panel", canvasObj, {0, 0}, {600, 400});
    auto* group = panel->addComponent<CanvasGroup>();
    // The cover is a child of the panel, so the group's flags on the panel govern it. It has no
    // click receiver of its own: being hit is enough to stop the tap, even at half opacity.
    image("Cover", {0, 0}, {600, 400}, panel)->color = Color(0, 0, 0, 0.5f);

    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 0) << "the cover is hit first and swallows the tap";

    group->blocksRaycasts = false;  // the cover still draws but lets rays through
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 1);

    // Blocking is switched back on together with the loss of interactivity, so the count staying
    // at 1 shows that the cover still takes the hit although its group accepts no input.
    group->blocksRaycasts = true;
    group->interactable = false;  // a non-interactable group still blocks
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(UiTest, NonInteractableControlsAndSwitchedOffRaycastersIgnoreTaps) {
    Counter c;
    auto* b = addButton(image("Button", {0, 0}, {200, 80}), c);
    b->interactable = false;
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 0);
    // Each switch is turned back on before the next one is tried, so a tap that gets lost has a
    // single possible cause.
    b->interactable = true;
    // The holder goes in between the canvas and the button, so the group's flag has to be found by
    // looking up through the parents.
    SceneObject* holder = createElement("Holder", canvasObj);
    b->sceneObject().transform().setParent(&holder->transform(), false);
    holder->addComponent<CanvasGroup>()->interactable = false;
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 0) << "a group above switches input off";
    holder->getComponent<CanvasGroup>()->interactable = true;
    raycaster->setEnabled(false);
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 0);
    raycaster->setEnabled(true);
    // With all three switches on again the count goes to 1, not 4: the taps made while input was
    // off were dropped, not kept for later.
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 1);
}

TEST_F(UiTest, EventTriggersGetPointerDownAndUpOnTheirElement) {
    std::vector<std::string> seen;
    auto* img = image("Menu", {0, 0}, {100, 100});
    auto* t = img->sceneObject().addComponent<EventTrigger>();
    t->addListener(EventTriggerType::PointerDown, [&](PointerEventData&) { seen.push_back("down"); });
    t->addListener(EventTriggerType::PointerUp, [&](PointerEventData&) { seen.push_back("up"); });
    // A child without receivers passes the press up to its parent's trigger.
    image("Icon", {0, 0}, {20, 20}, &img->sceneObject());
    h.touchDown(at({0, 0}));
    h.step();
    EXPECT_EQ(seen, std::vector<std::string>{"down"});
    h.touchUp(at({0, 0}));
    h.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));
    // The size staying at 2 means that neither the press nor the release of the next tap reached
    // the disabled trigger.
    t->setEnabled(false);
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(seen.size(), 2u);

    // A pointer-up entry alone still fires: the trigger holds the press.
    auto* upOnly = image("Level", {300, 0}, {100, 100})->sceneObject().addComponent<EventTrigger>();
    upOnly->addListener(EventTriggerType::PointerUp, [&](PointerEventData&) { seen.push_back("level up"); });
    h.tap(at({300, 0}));
    h.step();
    EXPECT_EQ(seen.back(), "level up");
}

TEST_F(UiTest, SliderFollowsPressAndDragAndClampsToItsRange) {
    SceneObject* so = createElement("Slider", canvasObj, {0, 0}, {200, 20});
    so->addComponent<Image>();
    auto* s = so->addComponent<Slider>();
    SceneObject* fill = createElement("Fill", so);
    // The fill is stretched over the slider so that its anchors alone decide its width. The slider
    // then shows its value by moving anchorMax.x, from 0 at the minimum to 1 at the maximum.
    rectTransformOf(*fill)->stretchToParent();
    s->fillRect = rectTransformOf(*fill);
    s->minValue = 0;
    s->maxValue = 2;
    std::vector<float> values;
    s->onValueChanged.addListener([&](float v) { values.push_back(v); });

    // The track runs from x -100 to 100. At -50 the press is 50 / 200 = 0.25 along it, and 0.25 of
    // the range 0 to 2 is 0.5. At -48 it is 0.26 along, which gives 0.52.
    h.touchDown(at({-50, 0}));  // a quarter along
    h.step();
    EXPECT_NEAR(s->value(), 0.5f, 1e-4);
    h.touchMove(at({-48, 0}));  // below the drag threshold: sliders follow at once
    h.step();
    EXPECT_NEAR(s->value(), 0.52f, 1e-4);
    // The finger is now past the right end and also above the bar, which is only 10 units high
    // from its middle. The drag still belongs to the slider, and the value stops at the maximum.
    h.touchMove(at({500, 40}));
    h.step();
    EXPECT_FLOAT_EQ(s->value(), 2.0f);
    EXPECT_FLOAT_EQ(rectTransformOf(*fill)->anchorMax.x, 1.0f);
    h.touchUp(at({500, 40}));
    h.step();
    // One notification each for the press, the small move and the far move. The release changes
    // nothing and so adds none.
    EXPECT_EQ(values.size(), 3u);
    s->setValue(1.0f);
    EXPECT_FLOAT_EQ(rectTransformOf(*fill)->anchorMax.x, 0.5f);
    // The count of 4 includes the setValue(1.0f) above; this call must change the value without
    // adding a fifth.
    s->setValueWithoutNotify(0.25f);
    EXPECT_EQ(values.size(), 4u);
    // NaN fails every comparison, so an ordinary clamp could let it through. It has to read back
    // as 0, which is also this slider's minimum.
    s->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s->value(), 0.0f);
}

namespace {
struct ScrollList {
    ScrollRect* scroll;
    RectTransform* content;
    Counter entryClicks;
};
// A 300 x 200 viewport with a 300 x 1000 list, top edge at the viewport's top.
void buildList(UiTest& t, SceneObject* canvasObj, ScrollList& l) {
    SceneObject* view = createElement("View", canvasObj, {0, 0}, {300, 200});
    // This image is the view's own graphic, and the mask test relies on it being the first quad
    // drawn.
    view->addComponent<Image>();
    l.scroll = view->addComponent<ScrollRect>();
    l.scroll->horizontal = false;
    SceneObject* content = createElement("Content", view, {0, 0}, {300, 1000});
    l.content = rectTransformOf(*content);
    // With anchors and pivot at the top middle, anchoredPosition.y is the distance scrolled: 0
    // shows the top, and 1000 - 200 = 800 shows the bottom. The scroll tests below read it that
    // way.
    l.content->anchorMin = {0.5f, 1};
    l.content->anchorMax = {0.5f, 1};
    l.content->pivot = {0.5f, 1};
    l.scroll->content = l.content;
    SceneObject* entry = createElement("Entry", content, {0, -50}, {300, 100});
    // Anchored to the top of the content, the entry fills its first 100 units. Unscrolled, that is
    // y 0 to 100 on the canvas, which is why the tests press at {0, 50} to hit it.
    rectTransformOf(*entry)->anchorMin = rectTransformOf(*entry)->anchorMax = {0.5f, 1};
    entry->addComponent<Image>();
    auto* b = entry->addComponent<Button>();
    // The listener refers to l, so the caller's ScrollList must not be moved or go out of scope
    // while the entry can be clicked.
    b->onClick.addListener([&l] { ++l.entryClicks.clicks; });
    (void)t;
}
}  // namespace

TEST_F(UiTest, ScrollRectDragsGlidesWithInertiaAndSettlesInsideItsEdges) {
    ScrollList l;
    buildList(*this, canvasObj, l);
    // Drag upwards 150 px over three frames, starting on a button: the drag takes the pointer.
    h.touchDown(at({0, 50}));
    h.step();
    for (int i = 1; i <= 3; ++i) {
        h.touchMove(at({0, 50.0f + 50.0f * static_cast<float>(i)}));
        h.step();
    }
    // The finger went from y 50 to 200 and the content followed by the full 150, so the distance
    // needed to recognise the drag is not lost.
    EXPECT_NEAR(l.content->anchoredPosition.y, 150, 1e-3);
    h.touchUp(at({0, 200}));
    h.step();
    EXPECT_EQ(l.entryClicks.clicks, 0) << "a scroll is not a click";
    EXPECT_GT(l.scroll->velocity.y, 100.0f);
    const float released = l.content->anchoredPosition.y;
    h.stepSeconds(0.25f);
    EXPECT_GT(l.content->anchoredPosition.y, released) << "keeps gliding";
    // Six seconds give the glide time to die out. The velocity must end at exactly zero, and the
    // ten extra frames further down must not shift the content at all.
    h.stepSeconds(6.0f);
    EXPECT_EQ(l.scroll->velocity.y, 0.0f) << "inertia settles";
    const float settled = l.content->anchoredPosition.y;
    EXPECT_GT(settled, 150.0f);
    EXPECT_LE(settled, 800.0f + 1e-3f);
    h.step(10);
    EXPECT_EQ(l.content->anchoredPosition.y, settled);

    // Past the end, elastic content springs back to the edge.
    l.content->anchoredPosition.y = 1000;
    h.stepSeconds(3.0f);
    EXPECT_NEAR(l.content->anchoredPosition.y, 800, 0.5);
    EXPECT_NEAR(l.scroll->verticalNormalizedPosition(), 0.0f, 1e-3);
    // The normalized position runs from 0 at the bottom to 1 at the top, the opposite way to
    // anchoredPosition.y. Going back to the top also puts the entry under {0, 50} for the tap
    // below.
    l.scroll->setVerticalNormalizedPosition(1.0f);
    EXPECT_NEAR(l.content->anchoredPosition.y, 0, 1e-3);

    // A plain tap on the entry is still a click.
    h.tap(at({0, 50}));
    h.step();
    EXPECT_EQ(l.entryClicks.clicks, 1);
}

TEST_F(UiTest, ClampedScrollRectNeverLeavesItsEdges) {
    ScrollList l;
    buildList(*this, canvasObj, l);
    l.scroll->movementType = MovementType::Clamped;
    h.touchDown(at({0, 0}));
    h.step();
    h.touchMove(at({0, -300}));  // pull down past the top
    h.step();
    EXPECT_NEAR(l.content->anchoredPosition.y, 0, 1e-3);
    // From the press at y 0 this drag asks for an offset of 2000, far more than the 800 there is.
    h.touchMove(at({0, 2000}));
    h.step();
    EXPECT_NEAR(l.content->anchoredPosition.y, 800, 1e-3);
    h.touchUp(at({0, 2000}));
    // The finger left at high speed, so a second of frames gives inertia its chance to push the
    // content past the edge.
    h.stepSeconds(1.0f);
    EXPECT_NEAR(l.content->anchoredPosition.y, 800, 1e-3);
}

TEST_F(UiTest, EventSystemIsCurrentAndReportsPointerOverUi) {
    EXPECT_NE(EventSystem::current(), nullptr);
    image("Panel", {0, 0}, {100, 100});
    Input::queueMouseMove(at({0, 0}));
    h.step();
    EXPECT_TRUE(EventSystem::current()->isPointerOverGameObject());
    Input::queueMouseMove(at({300, 0}));
    h.step();
    EXPECT_FALSE(EventSystem::current()->isPointerOverGameObject());
    // Deactivating the object takes it out of current() at once; no step is needed in between.
    EventSystem::current()->sceneObject().setActive(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(UiTest, ScrollbarShowsTheVisibleShareAndDraggingItScrollsTheList) {
    ScrollList l;
    buildList(*this, canvasObj, l);
    SceneObject* barObj = createElement("Bar", canvasObj, {200, 0}, {20, 200});
    barObj->addComponent<Image>();
    auto* bar = barObj->addComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    SceneObject* handle = createElement("Handle", barObj);
    handle->addComponent<Image>();
    auto* hrt = rectTransformOf(*handle);
    // A zero sizeDelta leaves the handle no size of its own, so its anchors alone say where it
    // starts and ends on the track.
    hrt->sizeDelta = {0, 0};
    bar->handleRect = hrt;
    l.scroll->verticalScrollbar = bar;
    h.step();
    EXPECT_NEAR(bar->size(), 0.2f, 1e-4) << "200 of 1000 units visible";
    EXPECT_NEAR(bar->value(), 1.0f, 1e-4) << "the top is shown";
    // The handle takes 0.2 of the track and can travel over the other 0.8. At value 1 its lower
    // edge is at 1 * 0.8 = 0.8.
    EXPECT_NEAR(hrt->anchorMin.y, 0.8f, 1e-4);

    h.touchDown(at({200, 80}));  // on the handle, a tenth below the top of the track
    h.step();
    h.touchMove(at({200, 40}));
    h.step();
    h.touchMove(at({200, 0}));
    h.step();
    h.touchUp(at({200, 0}));
    h.step();
    // The track is 200 units long and the handle 40, which leaves 160 to travel. Dragging down 80
    // takes half of that, so the value falls from 1 to 0.5 and the list moves half of its 800.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3);
    EXPECT_NEAR(l.content->anchoredPosition.y, 400, 0.5);
    EXPECT_EQ(l.entryClicks.clicks, 0);

    // The list scrolled by code moves the bar.
    l.scroll->setVerticalNormalizedPosition(0.0f);
    h.step();
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4);
    EXPECT_NEAR(hrt->anchorMin.y, 0.0f, 1e-4);
}

TEST_F(UiTest, AMaskClipsDrawingAndHitTestsToItsRect) {
    ScrollList l;
    buildList(*this, canvasObj, l);
    SceneObject* view = &l.scroll->sceneObject();
    view->addComponent<RectMask2D>();
    // The entry now reaches from y -50 to -150 while the view ends at -100. This offset is past
    // the top edge, where elastic movement pulls the content back as frames pass, so the checks
    // follow within a few frames.
    l.content->anchoredPosition.y = -150;  // the entry's lower half hangs below the view
    auto quads = frame();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].clip.width, 1e9f) << "the mask's own graphic is not clipped";
    // Clips are in screen pixels with y down. On the 1280 x 720 screen the view's left edge is 640
    // - 150 = 490 and its top is 360 - 100 = 260.
    EXPECT_EQ(quads[1].clip, Rect(490, 260, 300, 200)) << "the entry is cut to the view";
    h.tap(at({0, -130}));  // on the entry, but below the view
    h.step();
    EXPECT_EQ(l.entryClicks.clicks, 0);
    h.tap(at({0, -90}));  // on the entry inside the view
    h.step();
    EXPECT_EQ(l.entryClicks.clicks, 1);

    // The rectangular mask is switched off first, so the clip seen afterwards can only come from
    // the Mask component.
    view->getComponent<RectMask2D>()->setEnabled(false);
    view->addComponent<Mask>()->showMaskGraphic = false;
    quads = frame();
    ASSERT_EQ(quads.size(), 1u) << "a mask can hide its own graphic";
    EXPECT_EQ(quads[0].clip, Rect(490, 260, 300, 200));
}

TEST_F(UiTest, HandlersMayDestroyTheirObjectAtOnce) {
    auto* img = image("Doomed", {0, 0}, {100, 100});
    auto* t = img->sceneObject().addComponent<EventTrigger>();
    SceneObject* obj = &img->sceneObject();
    // The object vanishes during its own press, while the release of the same tap is still to be
    // handled without a target.
    t->addListener(EventTriggerType::PointerDown, [obj](PointerEventData&) { destroyImmediate(obj); });
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(SceneObject::find("Doomed"), nullptr);

    Counter c;
    auto* b = addButton(image("Once", {0, 0}, {100, 100}), c);
    SceneObject* bobj = &b->sceneObject();
    // Added after the counting listener, this one destroys the button while its onClick is still
    // being carried out. The count has to reach 1 all the same.
    b->onClick.addListener([bobj] { destroyImmediate(bobj); });
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(SceneObject::find("Once"), nullptr);
    h.tap(at({0, 0}));
    h.step();
    EXPECT_EQ(c.clicks, 1);
}
