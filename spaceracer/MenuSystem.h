#pragma once
// The stack of space-racer screens: showing a screen hides the current one first, going back
// shows the one below. Screens are registered by object name at creation; asking for a name
// that is not registered logs a warning and gives null.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::spaceracer {

class MenuScreen;
class HUD;

class MenuSystem : public Component {
public:
    std::map<std::string, Ref<MenuScreen>> screens;
    std::vector<Ref<MenuScreen>> screenHistory;
    Ref<HUD> hudRef;
    Ref<SceneObject> ContinueButton;

    MenuScreen* CurrentScreen() const;
    HUD* hud() const { return hudRef.get(); }
    MenuScreen* GetScreen(const std::string& name) const;
    void ShowScreen(MenuScreen* screen, float fade, std::function<void()> callback = {});
    void GoBack(float fade, std::function<void()> callback = {});
    void ExitAll(float fade, std::function<void()> callback = {});
    void ShowContinueButton(bool status);

    void onCreate() override;
    void onStart() override;
};

}  // namespace cc::spaceracer
