#pragma once
// A stretch of the endless track: the generator asks the running section for one block per
// column of every new row, and moves on to the next section once this one is completed.
// Kinds: ConstantSection (one block, a fixed number of rows or for ever), RandomSection
// (uniformly drawn blocks, rows shifted sideways by a multiple of 4), SectionSequence (blocks in
// order, a number of rows each, repeated).
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class PowerupSpawner;

class LevelSection : public Component {
public:
    Ref<PowerupSpawner> powerupSpawner;  // from the same object at start
    std::string PoolName = "Blocks";

    virtual void StartNewBlockRow(float zPos);
    virtual SceneObject* GenerateBlock(float xPos, float zPos);
    virtual bool IsCompleted();
    virtual void Reset();

    void onCreate() override;

protected:
    SceneObject* place(const SceneObject* blockTemplate, float x, float z);
};

class ConstantSection : public LevelSection {
public:
    Ref<SceneObject> block;
    int length = 3;
    bool isInfinite = false;
    int rowCount = 0;

    void StartNewBlockRow(float zPos) override;
    SceneObject* GenerateBlock(float xPos, float zPos) override;
    bool IsCompleted() override;
    void Reset() override;
};

class RandomSection : public LevelSection {
public:
    std::vector<Ref<SceneObject>> blocks;
    int length = 10;
    bool randomizeXPosition = true;
    int rowCount = 0;
    float rowXOffset = 0.0f;

    void StartNewBlockRow(float zPos) override;
    SceneObject* GenerateBlock(float xPos, float zPos) override;
    bool IsCompleted() override;
    void Reset() override;
};

class SectionSequence : public LevelSection {
public:
    std::vector<Ref<SceneObject>> blockSequence;
    int rowsPerBlock = 3;
    int repeats = 1;
    int sequenceIndex = 0;
    int blockCount = 0;
    int loops = 0;

    void StartNewBlockRow(float zPos) override;
    SceneObject* GenerateBlock(float xPos, float zPos) override;
    bool IsCompleted() override;
    void Reset() override;
};

}  // namespace cc::spaceracer
