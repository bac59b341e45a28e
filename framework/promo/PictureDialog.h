#pragma once
// What the quit menu and the social-network dialog share: one picture with painted buttons,
// sized by the dialog size table and placed by nine anchors, invisible hit areas over the
// painted buttons, a touch blocker in front of the camera while it is up, and game time frozen
// meanwhile.
//
// The time scale is saved when the dialog opens and exactly that value comes back when it
// closes, so a race that was paused under the dialog (time scale 0) stays paused.
#include <memory>
#include <string>
#include <vector>

#include "framework/core/ScreenSizeRule.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cc {

class Camera;
class SceneObject;
class Texture2D;

// The nine anchor flags and five margins of an element drawn in the immediate-mode GUI, under
// the names the scenes set.
struct AnchorFields {
    bool LeftTop = false, MiddleTop = false, RightTop = false, LeftMiddle = false, Middle = true, RightMiddle = false,
         LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;

    AnchorFlags anchorFlags() const;
    ScreenMargins margins() const;
    // The anchor the flags give; without any flag the first column and row.
    ScreenAnchor anchor() const;
};

// The settings both dialogs carry.
struct PictureDialogFields : AnchorFields {
    float imageSizeLandscape = 1.0f, imageSizePortrait = 1.0f;
    bool SimulatePhoneInEditor = true;
    bool rayban = true;
    float raybanDistance = 5.0f;
    bool timeFreeze = true;
};

// The two size tables: the quit menu's has a rung at 200 mm, the social dialog's does not.
enum class DialogSizeTable { Quit, Social };
// Divisor of the base size: 2.5 above 800 mm, 2.2 above 600, 2 above 500, 1.9 above 400, 1.8
// above 300, 1.7 above 250, (quit only) 1.5 above 200, else 1.
float dialogSizeDivisor(float diagonalMm, DialogSizeTable table);

// Where the picture is this pass. Button rectangles are in picture units of s screen units.
struct DialogLayout {
    float s = 1;            // size after the table
    float P = 1;            // screen pixels per unit
    float adX = 0, adY = 0;  // top-left corner, GUI pixels
    float imageSizeX = 0, imageSizeY = 0;  // picture size in units
    Rect picture() const { return {adX, adY, imageSizeX * P, imageSizeY * P}; }
    Rect button(float x, float y, float w, float h) const {
        return {adX + x * s * P, adY + y * s * P, w * s * P, h * s * P};
    }
};
// Layout of a picture of `picture` pixels on the running screen.
DialogLayout layoutDialog(const PictureDialogFields& f, const Texture2D* picture, DialogSizeTable table);

// A dim veil and an invisible control over the whole screen at the running depth: taps beside
// the painted buttons land on it, not on the immediate-mode controls behind the dialog.
void swallowTapsBehind();

// The touch blocker: a large box collider just in front of the camera that catches the taps
// meant for the scene, and the user-interface ray casters switched off meanwhile.
class TouchBlocker {
public:
    // Once: nothing happens when an object of that name exists already or there is no camera.
    void place(const std::string& name, float distance);
    // Keeps the blocker facing the camera (every frame while it is up).
    void face();
    // Destroys the blocker and switches the remembered ray casters on again.
    void remove();
    bool placed() const { return placed_; }

private:
    bool placed_ = false;
    Ref<Camera> camera_;
    Ref<SceneObject> container_;
    std::vector<Ref<class Component>> raycasters_;
};

// Game time stopped while a dialog is up.
class TimeFreeze {
public:
    // Remembers the time scale of the moment the dialog opens (once per opening).
    void open(bool freeze);
    // While the dialog is up: time scale 0 when freezing.
    void hold() const;
    // Gives the remembered time scale back, whatever it was.
    void close();
    bool active() const { return open_; }
    bool freezing() const { return freeze_; }
    float saved() const { return saved_; }

private:
    bool open_ = false;
    bool freeze_ = false;
    float saved_ = 1.0f;
};

}  // namespace cc
