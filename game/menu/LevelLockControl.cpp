/*
 * Works out at start whether a level button is open and what it shows, from its child label and
 * the stored preferences. The press trigger stays off unless the level turns out open, so a locked
 * button never reaches StartLevel by a release. StartLevel then either loads at once or, when the
 * ad object exists, waits for the message bound in onCreate. Both ways end in
 * LevelSelection::LoadLevel with the same scene name and level number.
 */
#include "game/menu/LevelLockControl.h"

#include <charconv>

#include "game/level/RaceProgress.h"
#include "game/menu/LevelSelection.h"
#include "platform/core/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Text.h"

namespace cc::game {

namespace {
const Logger kLog("LevelLockControl: ");

// A whole number filling the whole text (surrounding spaces allowed).
bool parseWhole(const std::string& s, int& out) {
    // For " 12 " b is 1 and e is 2, so the range handed on is exactly "12". Blank text gives npos
    // for both and must return before any pointer is formed from them.
    const size_t b = s.find_first_not_of(" \t");
    const size_t e = s.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // "12a" stops at the letter and returns false, yet out already holds 12; callers therefore
    // reset their value on failure.
    return ec == std::errc() && ptr == last;
}
}  // namespace

void LevelLockControl::onCreate() { on("VelmoraVideoAdFinished", &LevelLockControl::VelmoraVideoAdFinished); }

void LevelLockControl::onStart() {
    auto* trigger = getComponent<ui::EventTrigger>();
    if (!trigger) trigger = sceneObject().addComponent<ui::EventTrigger>();
    // The listener keeps a Ref and checks it, so a release after this component is gone does
    // nothing.
    Ref<LevelLockControl> self(this);
    trigger->addListener(ui::EventTriggerType::PointerUp, [self](ui::PointerEventData&) {
        if (LevelLockControl* c = self.get()) c->StartLevel();
    });
    // The button holds the press itself, so the release comes back to it.
    trigger->addListener(ui::EventTriggerType::PointerDown, [](ui::PointerEventData&) {});
    // Off until the lock state is known; the early return for a locked level leaves it so.
    trigger->setEnabled(false);
    trigger_ = trigger;

    Stars.clear();
    bool numbered = false;
    for (Transform* child : transform().children()) {
        SceneObject& o = child->sceneObject();
        if (o.name() == "Star") Stars.push_back(&o);
        if (o.name() == "Text") {
            const auto* label = o.getComponent<ui::Text>();
            const std::string text = label ? label->text : std::string();
            // A number such as "-3" parses whole, so the sign is tested separately; zero is
            // refused as well, as it marks a button without a level.
            numbered = parseWhole(text, LevelID) && LevelID > 0;
            if (!numbered) {
                kLog.warning("button \"" + sceneObject().name() + "\" is labelled \"" + text +
                             "\", not a level number; it stays locked");
                LevelID = 0;
            }
        }
    }
    for (auto& star : Stars)
        if (star) star->setActive(false);

    const std::string key = prefkey::unlocked(LevelID);
    // The first level needs no stored entry; other levels need a stored value of exactly 1. A
    // button without a valid number stays locked even when FirstLevel is set.
    Unlocked = numbered && (FirstLevel || (Prefs::hasKey(key) && Prefs::getInt(key) == 1));
    if (!Unlocked) {
        if (Lock) Lock->setActive(true);
        return;
    }
    if (Lock) Lock->setActive(false);
    StarsEarned = 0;
    const std::string starsKey = prefkey::stars(LevelID);
    if (Prefs::hasKey(starsKey)) {
        const std::string stored = Prefs::getString(starsKey);
        if (!parseWhole(stored, StarsEarned)) {
            kLog.warning("stored \"" + starsKey + "\" is \"" + stored + "\", not a number of stars; showing none");
            StarsEarned = 0;
        }
    }
    trigger->setEnabled(true);
    // With StarsEarned 2 the tests are 2 >= 1, 2 >= 2 and 2 >= 3, so the first two stars show.
    // They light in child order.
    for (int i = 0; i < 3 && i < static_cast<int>(Stars.size()); ++i)
        if (Stars[i]) Stars[i]->setActive(StarsEarned >= i + 1);
}

void LevelLockControl::StartLevel() {
    SceneObject* ads = SceneObject::find("VelmoraVideoAds");
    if (!ads) {
        LevelSelection::LoadLevel(LevelToLoad, LevelID);
        return;
    }
    // Set before the message goes out, so an answer that arrives during the call is still
    // accepted.
    waitingForAd_ = true;
    ads->sendMessage("VelmoraShowVideoAd", Value(&sceneObject()));
}

// The level loads for either value of the status.
void LevelLockControl::VelmoraVideoAdFinished(bool /*videoPlayStatus*/) {
    // One load per press, even when the answer comes twice.
    if (!waitingForAd_) return;
    waitingForAd_ = false;
    LevelSelection::LoadLevel(LevelToLoad, LevelID);
}

}  // namespace cc::game
