#pragma once
// The shared list of pending on-screen debug lines. Components add lines only while their own
// debug switch is on; the on-screen streamer takes them from here every frame.
#include <string>
#include <vector>

namespace cc {

struct DebugMessages {
    // Without a streamer nobody empties the list, so it keeps only the newest lines.
    static constexpr size_t kMaxPending = 200;

    static std::vector<std::string>& messages();
    static void add(std::string line);
};

}  // namespace cc
