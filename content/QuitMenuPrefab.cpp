#include "content/QuitMenuPrefab.h"

#include "framework/core/FrameworkNames.h"
#include "framework/promo/quitMenu.h"
#include "platform/engine/Assets.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace cc::content {

quitMenu* addQuitMenu(int quitScene) {
    auto* menu = SceneObject::create(kQuitMenuObjectName)->addComponent<quitMenu>();
    menu->imageBackground = Assets::load<Texture2D>("ui/quit/quit_menu");
    menu->imageBackgroundPremium = Assets::load<Texture2D>("ui/quit/quit_menu_premium");
    menu->imageBackgroundResume = Assets::load<Texture2D>("ui/quit/resume");
    menu->gotoQuitLevel = quitScene;
    // Big enough for a child's finger on a phone, still a dialog on a desktop screen.
    menu->imageSizeLandscape = 1.4f;
    menu->imageSizePortrait = 1.6f;
    menu->Middle = true;
    menu->rayban = true;
    return menu;
}

}  // namespace cc::content
