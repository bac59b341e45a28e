#pragma once
// Small companions of the quit menu: a home button drawn in the immediate-mode GUI that loads
// the menu scene (IconBackToMenu), and the app-list screen's two helpers: the back key presses
// the list's exit button (appListExit), and an entry opens its app's store page
// (appListLoadGame).
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/GUIStyle.h"

namespace cc {

class Texture2D;

class IconBackToMenu : public Component {
public:
    int HomeLevelNumber = 16;
    // Placement per platform; the Android pair is used on every platform.
    float xFactor_Android = 850, yFactor_Android = 210;
    float xFactor_iOS = 380, yFactor_iOS = 190;
    float xFactor_win = 840, yFactor_win = 210;
    std::shared_ptr<Texture2D> backtomenuTexture;
    ui::GUISkin guiSkin;

    // The button on the running screen (GUI pixels): 122 units square on a 1920-unit-wide screen.
    Rect buttonRect() const;
    void onGui() override;
};

class appListExit : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
};

class appListLoadGame : public Component {
public:
    // Opens "market://details?id=" + app; an empty app takes the name of the button picture.
    void onClick(const std::string& app);
};

}  // namespace cc
