#include "game/menu/MenuAutopilot.h"

#include <algorithm>

#include "game/menu/DaveDevudiMain.h"
#include "game/menu/LevelLockControl.h"
#include "platform/core/Log.h"
#include "platform/core/Slots.h"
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

void MenuAutopilot::onUpdate() {
    if (done_) return;
    waited_ += Time::unscaledDeltaTime();
    if (waited_ < waitSeconds) return;
    done_ = true;
    if (auto* menu = SceneObject::findObjectOfType<DaveDevudiMain>()) {
        kLog.info("play");
        menu->StartGame();
        return;
    }
    std::vector<LevelLockControl*> buttons = SceneObject::findObjectsOfType<LevelLockControl>(true);
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->LevelID < b->LevelID; });
    LevelLockControl* pick = nullptr;
    for (LevelLockControl* b : buttons)
        if (b->Unlocked && b->StarsEarned == 0) {
            pick = b;
            break;
        }
    if (!pick)
        for (LevelLockControl* b : buttons)
            if (b->Unlocked) {
                pick = b;
                break;
            }
    if (!pick) return;
    kLog.info("level " + std::to_string(pick->LevelID));
    pick->StartLevel();
}

}  // namespace cc::game
