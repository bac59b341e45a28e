/*
 * Checks that a capture records lines of all levels with their logger's prefix, and that nested
 * captures both see a line.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace cc;

TEST(Log, CaptureSeesEveryLevelAndPrefixes) {
    LogCapture cap;
    Logger vad("VAD ");
    vad.debug("requested");
    vad.warning("no network");
    Log::error("plain");
    EXPECT_EQ(cap.count("VAD "), 2);
    EXPECT_TRUE(cap.contains("VAD requested"));
    // The warning and the error count; debug ranks lower.
    EXPECT_EQ(cap.countAtLeast(LogLevel::Warning), 2);
    {
        LogCapture inner;
        Log::info("both");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    EXPECT_TRUE(cap.contains("both"));
    cap.clear();
    EXPECT_TRUE(cap.lines().empty());
}
