#pragma once
// Plays voice clips in a random order without repeats: a permutation of 0..N-1 is stepped
// through, and a fresh one is drawn when it is used up.
#include <vector>

namespace cc {
class Random;
}

namespace cc::game {

class VoiceShuffle {
public:
    int LastRandomVoice = 0;
    std::vector<int> uniqueNumbers;  // indices not drawn yet while a permutation is built
    std::vector<int> finishedList;   // the permutation

    // Draws uniformly from the remaining indices without replacement; position 0.
    void build(int count, Random& rng);
    // Advances and returns the clip index to play (-1 with no clips).
    int next(int count, Random& rng);
};

}  // namespace cc::game
