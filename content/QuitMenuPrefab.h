#pragma once
// The quit menu of a scene: "Quit Menu" with its quit, premium and tap-to-resume pictures,
// leaving through `quitScene` (the first scene, where the post-ad shows).
namespace cc {
class quitMenu;
}

namespace cc::content {

quitMenu* addQuitMenu(int quitScene);

}  // namespace cc::content
