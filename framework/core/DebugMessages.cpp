/*
 * Holds the pending debug lines in the current slots and trims the list on each add.
 */
#include "framework/core/DebugMessages.h"

#include "platform/core/Slots.h"

namespace cc {

namespace {
struct DebugMessageList {
    std::vector<std::string> lines;
};
}  // namespace

std::vector<std::string>& DebugMessages::messages() { return Slots::current().get<DebugMessageList>().lines; }
void DebugMessages::add(std::string line) {
    std::vector<std::string>& pending = messages();
    // With 200 lines pending, 200 - 200 + 1 = 1 goes from the front, leaving room for the new one.
    if (pending.size() >= kMaxPending) pending.erase(pending.begin(), pending.begin() + (pending.size() - kMaxPending + 1));
    pending.push_back(std::move(line));
}

}  // namespace cc
