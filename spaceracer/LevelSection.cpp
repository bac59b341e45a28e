/*
 * Decides which block stands at each place of the track. A caller starts a row, asks for its
 * blocks one by one and checks for completion; rows are counted as they start, not as blocks are
 * placed. Reset must come before a section is used again, since the counters live in the section.
 */
#include "spaceracer/LevelSection.h"

#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/ObjectPool.h"
#include "spaceracer/PowerupSpawner.h"

namespace cc::spaceracer {

void LevelSection::onCreate() {
    if (!powerupSpawner) powerupSpawner = getComponent<PowerupSpawner>();
}

// By default a section is empty and already complete.
void LevelSection::StartNewBlockRow(float) {}
SceneObject* LevelSection::GenerateBlock(float, float) { return nullptr; }
bool LevelSection::IsCompleted() { return true; }
void LevelSection::Reset() {}

SceneObject* LevelSection::place(const SceneObject* blockTemplate, float x, float z) {
    // A missing template leaves a gap instead of a block.
    if (!blockTemplate) return nullptr;
    return ObjectPool::spawn(PoolName, *blockTemplate, Vector3(x, 0.0f, z), Quat::identity());
}

void ConstantSection::StartNewBlockRow(float) { ++rowCount; }
SceneObject* ConstantSection::GenerateBlock(float x, float z) { return place(block.get(), x, z); }
bool ConstantSection::IsCompleted() { return !isInfinite && rowCount >= length; }
void ConstantSection::Reset() { rowCount = 0; }

void RandomSection::StartNewBlockRow(float) {
    // Drawn once per row, so its blocks shift together: a draw of 3 moves them by 12, a draw of -5
    // by -20.
    rowXOffset = randomizeXPosition ? 4.0f * static_cast<float>(Random::Range(-8, 8)) : 0.0f;
    ++rowCount;
}
SceneObject* RandomSection::GenerateBlock(float x, float z) {
    if (blocks.empty()) return nullptr;
    const auto& b = blocks[static_cast<size_t>(Random::Range(0, static_cast<int>(blocks.size())))];
    return place(b.get(), x + rowXOffset, z);
}
bool RandomSection::IsCompleted() { return rowCount >= length; }
void RandomSection::Reset() { rowCount = 0; }

void SectionSequence::StartNewBlockRow(float) {
    if (++blockCount < rowsPerBlock) return;
    blockCount = 0;
    if (++sequenceIndex < static_cast<int>(blockSequence.size())) return;
    sequenceIndex = 0;
    ++loops;
}
SceneObject* SectionSequence::GenerateBlock(float x, float z) {
    // Also keeps the modulo below from dividing by zero.
    if (blockSequence.empty()) return nullptr;
    return place(blockSequence[static_cast<size_t>(sequenceIndex) % blockSequence.size()].get(), x, z);
}
bool SectionSequence::IsCompleted() { return loops >= repeats; }
void SectionSequence::Reset() { sequenceIndex = blockCount = loops = 0; }

}  // namespace cc::spaceracer
