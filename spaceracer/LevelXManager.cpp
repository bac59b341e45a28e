/*
 * Keeps a grid of track blocks filled out to the horizon by moving the blocks past the player.
 * Each update first adds rows until currentScrollPos, the place of the next row, reaches
 * horizonDist, then shifts the live blocks and that position by the same step, so the next row
 * joins on without a gap. GenerateBlocks asks the current section for a row, changes section when
 * it reports completion and recycles the oldest blocks over the limit. StartGame empties the track
 * through Reset before it picks the starting section.
 */
#include "spaceracer/LevelXManager.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kits/ObjectPool.h"
#include "platform/kits/UpdateManager.h"
#include "platform/render/RenderSettings.h"
#include "spaceracer/GameSpaceRacerManager.h"
#include "spaceracer/LevelSection.h"
#include "spaceracer/PowerupSpawner.h"
#include "spaceracer/RunPlayer.h"

namespace cc::spaceracer {

namespace {
constexpr float kMenuDriftSpeed = 20.0f;

// Columns on each side of the middle one: a width of 300 gives ceil(4.69) = 5, halved to 2, so 5
// columns in all.
int columnsHalf(float width) { return static_cast<int>(std::ceil(width / LevelXManager::kBlockSize)) / 2; }
}  // namespace

void LevelXManager::onStart() {
    // Rebuilt from the direct children, whose order decides what a section index means.
    levelSections.clear();
    for (Transform* child : transform().children())
        for (LevelSection* s : child->sceneObject().getComponents<LevelSection>()) levelSections.emplace_back(s);
    RenderSettings::setFogEndDistance(horizonDist);
}

void LevelXManager::onEnable() { UpdateManager::add(*this, [this] { UpdateMe(); }); }
void LevelXManager::onDisable() { UpdateManager::remove(*this); }

int LevelXManager::maxLiveBlocks() const {
    const int h = columnsHalf(horizonWidth);
    // With the defaults h is 2 and b is ceil(4.69 + 0.5) = 6, which makes 30 blocks.
    const int b = static_cast<int>(std::ceil(horizonDist / kBlockSize + 0.5f));
    return (2 * h + 1) * b;
}

void LevelXManager::recycle(SceneObject* block) {
    if (!block) return;
    // Rings hang below the block, so they must leave first or they would go away with it.
    PowerupSpawner::ReturnPowerups(*block);
    if (ObjectPool::despawn(block)) ++recycled_;
}

void LevelXManager::Reset() {
    currentSection = 0;
    totalDistance = currentScrollPos = currentScrollX = 0.0f;
    for (auto& s : levelSections)
        if (s) s->Reset();
    for (auto& b : blocks) recycle(b.get());
    blocks.clear();
}

void LevelXManager::StartGame() {
    Reset();
    SetCurrentSectionIndex(startSectionIndex);
}

void LevelXManager::SetCurrentSectionIndex(int idx) {
    // An index out of range is stored too, but sends no message, and GenerateBlocks then places
    // nothing.
    currentSection = idx;
    if (idx >= 0 && idx < static_cast<int>(levelSections.size()) && levelSections[static_cast<size_t>(idx)])
        levelSections[static_cast<size_t>(idx)]->sceneObject().sendMessage("OnSectionStarted");
}

void LevelXManager::GenerateBlocks() {
    if (currentSection < 0 || currentSection >= static_cast<int>(levelSections.size())) return;
    LevelSection* section = levelSections[static_cast<size_t>(currentSection)].get();
    if (!section) return;
    const int h = columnsHalf(horizonWidth);
    section->StartNewBlockRow(currentScrollPos);
    for (int i = -h; i <= h; ++i) {
        SceneObject* block = section->GenerateBlock(kBlockSize * static_cast<float>(i) + currentScrollX, currentScrollPos);
        if (!block) continue;
        ++generated_;
        if (section->powerupSpawner) section->powerupSpawner->SpawnPowerups(*block);
        blocks.emplace_back(block);
    }
    if (section->IsCompleted()) {
        section->Reset();
        // After the last section the turn goes back to startSectionIndex, not to 0: with three
        // sections and a start of 1 the order is 1, 2, 1, 2.
        const int next = currentSection + 1 < static_cast<int>(levelSections.size()) ? currentSection + 1 : startSectionIndex;
        SetCurrentSectionIndex(next);
    }
    currentScrollPos += kBlockSize;
    const size_t most = static_cast<size_t>(maxLiveBlocks());
    while (blocks.size() > most) {
        recycle(blocks.front().get());
        blocks.erase(blocks.begin());
    }
}

void LevelXManager::UpdateMe() {
    // Without any block at all a section makes nothing: stop rather than loop for ever.
    for (int guard = 0; currentScrollPos < horizonDist && guard < 64; ++guard) GenerateBlocks();
    float speed = 0.0f, steer = 0.0f;
    const GameState state = GameSpaceRacerManager::CurrentState();
    RunPlayer* p = GameSpaceRacerManager::Player();
    if (state == GameState::Playing && p) {
        speed = p->Speed();
        steer = p->Steer();
    } else if (state == GameState::InMenus) {
        speed = kMenuDriftSpeed;
    }
    const float dt = Time::deltaTime();
    const Vector3 delta(-steer * dt, 0.0f, -speed * dt);
    for (auto& b : blocks)
        if (SceneObject* o = b.get()) o->transform().setPosition(o->transform().position() + delta);
    currentScrollPos -= speed * dt;
    // A sideways shift of 64 is a whole column, so only the remainder counts: -10 becomes 54,
    // which puts new columns on the same grid as the old.
    currentScrollX = std::fmod(currentScrollX - steer * dt, kBlockSize);
    if (currentScrollX < 0.0f) currentScrollX += kBlockSize;
    // The menu drift counts here as well, until StartGame sets the total back to zero.
    totalDistance += speed * dt;
}

}  // namespace cc::spaceracer
