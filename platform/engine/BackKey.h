#pragma once
// One press of the back key (Escape on the desktop) is meant for one thing on the screen: the
// dialog in front takes it, not also the menu or race behind it. Components that act on the
// back key claim it: while they want it, their claim answers a depth (lower is in front, as
// GUI depths are); otherwise nothing. A press belongs to the front-most claimant at the frame
// the key goes down, and its release goes to the same owner; every other component sees
// neither. A release whose press was not seen (it began before the owners existed) goes to the
// front-most claimant at the release. At equal depth the earlier claim wins. It works with the
// screens that read the key directly and mark a press used (Input::useBackKey): a press used
// before it was handed out is nobody's here, and a press handed to an owner is marked used, so
// direct readers after it do not act on it too.
//
//   void onEnable() override { BackKey::claim(this, [this] { return open ? std::optional(0) : std::nullopt; }); }
//   void onDisable() override { BackKey::release(this); }
//   void onUpdate() override { if (BackKey::upFor(this)) close(); }
#include <functional>
#include <optional>

namespace cc {

class Component;

// Depths of the owners the app knows, front to back. Dialogs drawn in the immediate-mode GUI
// use their drawing depth.
namespace backkey {
inline constexpr int kQuitDialog = -2000000;    // quit and resume pictures
inline constexpr int kSocialDialog = -1500000;  // social-network dialog
inline constexpr int kSceneMenu = 0;            // a menu of the scene that is showing (race pause)
inline constexpr int kScene = 1000;             // the scene itself (a running race, a menu page)
inline constexpr int kAppFallback = 2000000;    // what the key does when nothing else wants it
}  // namespace backkey

class BackKey {
public:
    using Claim = std::function<std::optional<int>()>;

    // Registers (or replaces) the claim of `owner`; remove it before the owner goes away.
    static void claim(const Component* owner, Claim claim);
    static void release(const Component* owner);

    // The back key went down (up) this frame and the press is `owner`'s.
    static bool downFor(const Component* owner);
    static bool upFor(const Component* owner);
    // The owner of the press of this frame (down or up), nullptr when none.
    static const Component* holder();
};

}  // namespace cc
