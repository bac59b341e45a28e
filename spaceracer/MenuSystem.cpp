/*
 * Runs the screens as a stack whose last entry is the current one. ShowScreen and GoBack change
 * the stack at once and then chain the transitions: the old screen's Hide gets a callback that
 * shows the next, and the caller's callback is handed on to that Show. CurrentScreen therefore
 * names the new screen while the old one is still fading.
 */
#include "spaceracer/MenuSystem.h"

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "spaceracer/HUD.h"
#include "spaceracer/MenuScreen.h"

namespace cc::spaceracer {

void MenuSystem::onCreate() {
    // Two screens with the same object name share one entry, and the one found later wins.
    for (MenuScreen* s : SceneObject::findObjectsOfType<MenuScreen>(true)) screens[s->sceneObject().name()] = s;
    if (!hudRef) hudRef = SceneObject::findObjectOfType<HUD>(true);
}

void MenuSystem::onStart() {
    MenuScreen* current = CurrentScreen();
    // A screen shown before this point is on the stack already and stays active.
    for (auto& [name, s] : screens)
        if (s && s.get() != current) s->sceneObject().setActive(false);
}

// Drops destroyed screens from the top of the stack, even though it is const; dead entries lower
// down go when they reach the top.
MenuScreen* MenuSystem::CurrentScreen() const {
    while (!screenHistory.empty() && !screenHistory.back()) const_cast<MenuSystem*>(this)->screenHistory.pop_back();
    return screenHistory.empty() ? nullptr : screenHistory.back().get();
}

MenuScreen* MenuSystem::GetScreen(const std::string& name) const {
    auto it = screens.find(name);
    if (it == screens.end() || !it->second) {
        Log::warning("MenuSystem: no screen named \"" + name + "\"");
        return nullptr;
    }
    return it->second.get();
}

void MenuSystem::ShowScreen(MenuScreen* screen, float fade, std::function<void()> callback) {
    if (!screen) {
        Log::warning("Attempting to show null Menu Screen");
        return;
    }
    MenuScreen* current = CurrentScreen();
    screenHistory.emplace_back(screen);
    // Showing the current screen again pushes a second entry but skips the hide.
    if (current && current != screen) {
        Ref<MenuScreen> next(screen);
        current->Hide(fade, TransitionDirection::Forward, [next, fade, callback = std::move(callback)]() mutable {
            if (next) next->Show(fade, TransitionDirection::Forward, std::move(callback));
        });
    } else {
        screen->Show(fade, TransitionDirection::Forward, std::move(callback));
    }
}

void MenuSystem::GoBack(float fade, std::function<void()> callback) {
    // This call also clears dead entries, so back() below is a live screen. On an empty stack the
    // callback is not run.
    if (!CurrentScreen()) return;
    Ref<MenuScreen> popped = screenHistory.back();
    screenHistory.pop_back();
    MenuScreen* below = CurrentScreen();
    if (below) {
        Ref<MenuScreen> next(below);
        popped->Hide(fade, TransitionDirection::Back, [next, fade, callback = std::move(callback)]() mutable {
            if (next) next->Show(fade, TransitionDirection::Back, std::move(callback));
        });
    } else {
        popped->Hide(fade, TransitionDirection::Back, std::move(callback));
    }
}

void MenuSystem::ExitAll(float fade, std::function<void()> callback) {
    MenuScreen* top = CurrentScreen();
    screenHistory.clear();
    // Only the top needs hiding, since the screens below were hidden when others covered them.
    if (top) top->Hide(fade, TransitionDirection::Back, std::move(callback));
    else if (callback) callback();
}

void MenuSystem::ShowContinueButton(bool status) {
    if (ContinueButton) ContinueButton->setActive(status);
}

}  // namespace cc::spaceracer
