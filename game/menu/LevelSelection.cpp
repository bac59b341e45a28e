/*
 * Shows one page at a time and steps through them, with ActivePage as the single state that Next,
 * Back and the next button's visibility follow. The back key is claimed while the component is
 * enabled and runs the same Back as the button.
 */
#include "game/menu/LevelSelection.h"

#include "game/level/RaceProgress.h"
#include "platform/engine/BackKey.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scenes.h"

namespace cc::game {

namespace {
// Zero-based index of the fourth page; MenuAutopilot compares ActivePage with the same number.
constexpr int kLastPage = 3;
}

void LevelSelection::onStart() {
    LevelLogger = SceneObject::find("VelmoraLevelLogs");
    ActivePage = 0;
    showPage(0);
    if (NextButton) NextButton->setActive(true);
}

void LevelSelection::onEnable() {
    BackKey::claim(this, [] { return std::optional<int>(backkey::kScene); });
}

void LevelSelection::onDisable() { BackKey::release(this); }

void LevelSelection::onUpdate() {
    if (BackKey::downFor(this)) Back();
}

void LevelSelection::showPage(int page) {
    ActivePage = page;
    for (size_t i = 0; i < Page.size(); ++i)
        if (Page[i]) Page[i]->setActive(static_cast<int>(i) == page);
}

void LevelSelection::Next() {
    if (ActivePage >= kLastPage) return;
    showPage(ActivePage + 1);
    if (NextButton) NextButton->setActive(ActivePage < kLastPage);
}

void LevelSelection::Back() {
    if (ActivePage <= 0) {
        Scenes::loadAsync(MainScene);
        return;
    }
    showPage(ActivePage - 1);
    if (NextButton) NextButton->setActive(true);
}

void LevelSelection::LoadLevel(const std::string& Level, int ID) {
    // Stored before the load begins, so the new scene can read which level it is.
    Prefs::setInt(prefkey::kLoadedLevel, ID);
    Scenes::loadAsync(Level);
}

}  // namespace cc::game
