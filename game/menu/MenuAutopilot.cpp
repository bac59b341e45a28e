/*
 * Waits a moment, then acts once per scene: it presses play if the garage menu exists, else looks
 * for the button of a chosen level. While that button is hidden or locked it turns one page per
 * update and tries again, until the last page. Setting done_ ends the work on success and on
 * failure alike.
 */
#include "game/menu/MenuAutopilot.h"

#include "game/level/RaceProgress.h"
#include "game/menu/DaveDevudiMain.h"
#include "game/menu/LevelLockControl.h"
#include "game/menu/LevelSelection.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"

namespace cc::game {

namespace {
struct AutopilotSwitch {
    bool on = false;
};
const Logger kLog("MenuAutopilot: ");
}  // namespace

bool MenuAutopilot::enabled() { return Slots::current().get<AutopilotSwitch>().on; }
void MenuAutopilot::setEnabled(bool on) { Slots::current().get<AutopilotSwitch>().on = on; }

int MenuAutopilot::levelToPlay(int levelCount) {
    for (int l = 1; l <= levelCount; ++l) {
        // Level 1 counts as open without a stored entry, matching a button with FirstLevel set.
        const bool open = l == 1 || Prefs::getInt(prefkey::unlocked(l)) == 1;
        if (open && !Prefs::hasKey(prefkey::stars(l))) return l;
    }
    return 1;
}

void MenuAutopilot::onUpdate() {
    if (done_) return;
    // Unscaled time keeps the wait running while game time is stopped.
    waited_ += Time::unscaledDeltaTime();
    if (waited_ < waitSeconds) return;
    if (auto* menu = SceneObject::findObjectOfType<DaveDevudiMain>()) {
        done_ = true;
        kLog.info("play");
        menu->StartGame();
        return;
    }
    auto* selection = SceneObject::findObjectOfType<LevelSelection>();
    const std::vector<LevelLockControl*> buttons = SceneObject::findObjectsOfType<LevelLockControl>(true);
    if (!selection || buttons.empty()) return;
    // Chosen once and kept across the page turns; the number of buttons serves as the number of
    // levels.
    if (target_ == 0) target_ = levelToPlay(static_cast<int>(buttons.size()));
    for (LevelLockControl* b : buttons) {
        if (b->LevelToLoad != racescene::sceneName(target_)) continue;
        // A page's buttons take their state once the page is shown.
        if (!b->sceneObject().activeInHierarchy() || !b->Unlocked) {
            if (selection->ActivePage >= 3) {
                done_ = true;
                kLog.warning("level " + std::to_string(target_) + " is not open");
                return;
            }
            selection->Next();
            // Returning gives the newly shown buttons time to run onStart, which sets Unlocked,
            // before the next look.
            return;
        }
        done_ = true;
        kLog.info("level " + std::to_string(target_));
        b->StartLevel();
        return;
    }
    done_ = true;
    kLog.warning("no button for level " + std::to_string(target_));
}

}  // namespace cc::game
