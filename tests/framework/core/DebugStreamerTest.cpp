// The on-screen debug lines: the newest few, newest at the bottom, where the anchor puts them.
#include <gtest/gtest.h>

#include "framework/core/DebugMessages.h"
#include "framework/core/DebugStreamer.h"
#include "framework/core/FrameworkNames.h"
#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"

using namespace cc;

namespace {
// Looks the text object up afresh on each call, so a check reads the state after the latest step.
// Null while no object of that name exists.
DebugScreenText* shownText() {
    SceneObject* o = SceneObject::find(kDebugStreamerObjectName);
    return o ? o->getComponent<DebugScreenText>() : nullptr;
}
}  // namespace

TEST(DebugStreamer, SevenLinesInOneFrameLeaveTheFiveNewestWithTheNewestAtTheBottom) {
    Harness h;
    SceneObject::create("Streamer")->addComponent<DebugStreamer>();
    for (int i = 1; i <= 7; ++i) DebugMessages::add("line " + std::to_string(i));
    h.step();
    ASSERT_NE(shownText(), nullptr);
    EXPECT_EQ(shownText()->text, "line 3\nline 4\nline 5\nline 6\nline 7");
    EXPECT_EQ(shownText()->color, Color(0, 1, 0, 1));
    // The step also empties the pending queue, the two dropped lines included.
    EXPECT_TRUE(DebugMessages::messages().empty());
}

TEST(DebugStreamer, ChangingTheAnchorMovesTheTextInTheNextFrame) {
    Harness h;  // 1280 x 720
    auto* streamer = SceneObject::create("Streamer")->addComponent<DebugStreamer>();
    DebugMessages::add("hello");
    h.step();
    const Rect lowerLeft = shownText()->screenRect();
    EXPECT_FLOAT_EQ(lowerLeft.x, 5.0f);
    EXPECT_FLOAT_EQ(lowerLeft.y + lowerLeft.height, 715.0f) << "5 pixels above the bottom edge";
    // No message is added before the second step, so the anchor alone has to move text already on
    // screen.
    streamer->anchorAt = ui::TextAnchor::UpperRight;
    h.step();
    const Rect upperRight = shownText()->screenRect();
    // 1280 - 5 = 1275, with y counted down from the top edge.
    EXPECT_FLOAT_EQ(upperRight.x + upperRight.width, 1275.0f);
    EXPECT_FLOAT_EQ(upperRight.y, 5.0f);
    EXPECT_EQ(shownText()->alignment, ui::TextAnchor::UpperRight);
}

TEST(DebugStreamer, PendingLinesAreCappedWhenNoStreamerTakesThem) {
    Harness h;
    // Nothing empties the queue here. Numbering starts at 0, so the last of the 50 surplus lines
    // is kMaxPending + 49.
    for (size_t i = 0; i < DebugMessages::kMaxPending + 50; ++i) DebugMessages::add("line " + std::to_string(i));
    ASSERT_EQ(DebugMessages::messages().size(), DebugMessages::kMaxPending);
    EXPECT_EQ(DebugMessages::messages().back(), "line " + std::to_string(DebugMessages::kMaxPending + 49))
        << "the newest are kept";
}
