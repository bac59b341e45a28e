#pragma once
// The endless track generator. Rows of 64 x 64 blocks are placed ahead of the player up to the
// horizon and stream towards it at the player's speed (sideways by its steering); rows that
// have passed are returned to the pool, with the power-up rings on them. The sections below
// this object take turns producing the rows.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class LevelSection;

class LevelXManager : public Component {
public:
    static constexpr float kBlockSize = 64.0f;

    int startSectionIndex = 1;
    float horizonDist = 300.0f;
    float horizonWidth = 300.0f;
    std::string PoolName = "Blocks";
    std::vector<Ref<SceneObject>> blocks;  // live blocks, oldest first
    float currentScrollPos = 0.0f;
    float currentScrollX = 0.0f;
    std::vector<Ref<LevelSection>> levelSections;
    int currentSection = 0;
    float totalDistance = 0.0f;

    float TotalDistance() const { return totalDistance; }
    void Reset();
    void StartGame();
    void SetCurrentSectionIndex(int idx);
    void GenerateBlocks();
    void PauseGeneration() {}
    // Most blocks live at once: (2h + 1) x b.
    int maxLiveBlocks() const;
    // Blocks placed and recycled since the scene started.
    int64_t blocksGenerated() const { return generated_; }
    int64_t blocksRecycled() const { return recycled_; }

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    void UpdateMe();
    void recycle(SceneObject* block);
    int64_t generated_ = 0;
    int64_t recycled_ = 0;
};

}  // namespace cc::spaceracer
