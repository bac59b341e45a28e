/*
 * Hands out clip indices from a random permutation, one per call, and redraws it when the end is
 * reached or the clip count changes.
 */
#include "game/level/VoiceShuffle.h"

#include "platform/core/Random.h"

namespace cc::game {

void VoiceShuffle::build(int count, Random& rng) {
    uniqueNumbers.clear();
    finishedList.clear();
    for (int i = 0; i < count; ++i) uniqueNumbers.push_back(i);
    while (!uniqueNumbers.empty()) {
        int pick = rng.range(0, static_cast<int>(uniqueNumbers.size()));
        finishedList.push_back(uniqueNumbers[pick]);
        // Removing the pick is what rules out repeats within a permutation.
        uniqueNumbers.erase(uniqueNumbers.begin() + pick);
    }
    LastRandomVoice = 0;
}

int VoiceShuffle::next(int count, Random& rng) {
    if (count <= 0) return -1;
    if (static_cast<int>(finishedList.size()) != count) build(count, rng);
    if (LastRandomVoice < count - 1) {
        ++LastRandomVoice;
    } else {
        build(count, rng);
    }
    return finishedList[LastRandomVoice];
}

}  // namespace cc::game
