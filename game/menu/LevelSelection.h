#pragma once
// The level pages: four pages of level buttons, next and back (the back key too); back from
// the first page returns to the menu.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace cc::game {

class LevelSelection : public Component {
public:
    std::vector<Ref<SceneObject>> Page;  // four pages
    int ActivePage = 0;
    Ref<SceneObject> NextButton;
    std::string MainScene = "RaziVoduMainScene";
    Ref<SceneObject> LevelLogger;
    std::vector<std::string> LevelScenes;

    // The page (or the way back to the main menu) owns the back key, behind any dialog.
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;

    void Next();
    void Back();

    // Stores which level is played and loads its scene in the background.
    static void LoadLevel(const std::string& Level, int ID);

private:
    void showPage(int page);
};

}  // namespace cc::game
