/*
 * Computes where a picture dialog stands and shields the game behind it. layoutDialog turns
 * screen, picture and settings into a DialogLayout; swallowTapsBehind covers immediate-mode
 * controls, TouchBlocker covers scene objects and canvases, and TimeFreeze covers game time. The
 * last two keep what they changed, so each place() or open() needs its remove() or close() to
 * restore it.
 */
#include "framework/promo/PictureDialog.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/Component.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GraphicRaycaster.h"

namespace cc {

AnchorFlags AnchorFields::anchorFlags() const {
    return {LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom, MiddleBottom, RightBottom};
}

ScreenMargins AnchorFields::margins() const {
    return {static_cast<float>(marginOverall), static_cast<float>(marginLeft), static_cast<float>(marginRight),
            static_cast<float>(marginTop), static_cast<float>(marginBottom)};
}

ScreenAnchor AnchorFields::anchor() const { return anchorFromFlags(anchorFlags()).value_or(ScreenAnchor::LeftTop); }

float dialogSizeDivisor(float d, DialogSizeTable table) {
    // The first rung that matches wins, so the order must stay descending. The limits are
    // exclusive: 250 mm falls through to the next rung, giving 1.5 for the quit menu and 1 for the
    // social dialog.
    if (d > 800) return 2.5f;
    if (d > 600) return 2.2f;
    if (d > 500) return 2.0f;
    if (d > 400) return 1.9f;
    if (d > 300) return 1.8f;
    if (d > 250) return 1.7f;
    if (d > 200 && table == DialogSizeTable::Quit) return 1.5f;
    return 1.0f;
}

DialogLayout layoutDialog(const PictureDialogFields& f, const Texture2D* picture, DialogSizeTable table) {
    DialogLayout l;
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // A missing picture counts as 1 by 1 pixel, and the lower limit of 1 keeps the divisions below
    // from dividing by zero.
    const float pw = picture ? static_cast<float>(std::max(1, picture->width())) : 1.0f;
    const float ph = picture ? static_cast<float>(std::max(1, picture->height())) : 1.0f;
    // A square screen takes the portrait size.
    float s = W > H ? f.imageSizeLandscape : f.imageSizePortrait;
    // The largest scale at which the whole picture fits. An 800x600 picture on a 1600x900 screen
    // gives min(1.5, 2) = 1.5; with s = 1 it is 400x300 units, drawn 600x450 pixels, half the
    // screen's height.
    l.P = std::min(H / ph, W / pw);
    // Inside the desktop authoring tool the size stays as configured.
    if (!(f.SimulatePhoneInEditor && App::isEditor())) s /= dialogSizeDivisor(screenDiagonalMm(W, H, Screen::dpi()), table);
    l.s = s;
    l.imageSizeX = s * pw / 2;
    l.imageSizeY = s * ph / 2;
    const Vector2 at = anchoredPosition(f.anchor(), {W, H}, {l.imageSizeX, l.imageSizeY}, l.P, f.margins());
    l.adX = at.x;
    l.adY = at.y;
    return l;
}

void swallowTapsBehind() {
    const Color was = ui::GUI::color();
    const Rect screen(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // A soft veil over the scene, so the dialog is what the eye finds.
    ui::GUI::setColor(Color(1, 1, 1, 0.7f));
    ui::GUI::box(screen, ui::GUIContent());
    // Zero alpha hides the button, yet it still takes the taps.
    ui::GUI::setColor(Color(1, 1, 1, 0));
    ui::GUI::button(screen, ui::GUIContent(), ui::GUIStyle::none());
    // The GUI colour is shared state; left transparent, it would hide whatever is drawn next.
    ui::GUI::setColor(was);
}

void TouchBlocker::place(const std::string& name, float distance) {
    if (SceneObject::find(name)) return;
    Camera* cam = Camera::main();
    if (!cam) {
        const std::vector<Camera*> all = Camera::allCameras();
        if (!all.empty()) cam = all.front();
    }
    // Set even when no camera was found: there is no box then, but the ray casters below are still
    // switched off and remove() has to restore them.
    placed_ = true;
    camera_ = cam;
    if (cam) {
        SceneObject* box = SceneObject::create(name);
        box->addComponent<BoxCollider>();
        box->transform().setLocalScale({1000.0f, 1000.0f, 0.1f});
        const Transform& ct = cam->transform();
        // Distance counts from the near clip plane: with a near plane of 0.3 and a distance of 5
        // the box stands 5.3 units ahead of the camera.
        box->transform().setPosition(ct.position() + ct.forward() * (cam->nearClipPlane + distance));
        container_ = box;
        face();
    }
    // The user-interface canvases go deaf while the dialog is up; those already off stay off.
    for (ui::GraphicRaycaster* r : SceneObject::findObjectsOfType<ui::GraphicRaycaster>()) {
        // Skipping these keeps them out of the list, so remove() does not enable what was off
        // before.
        if (!r->enabled()) continue;
        r->setEnabled(false);
        raycasters_.push_back(Ref<Component>(r));
    }
}

void TouchBlocker::face() {
    Camera* cam = camera_.get();
    SceneObject* box = container_.get();
    if (!placed_ || !cam || !box) return;
    const Quaternion rot = cam->transform().rotation();
    // Looks at a point one unit from the box, against the camera's viewing direction, with the
    // camera's own up. Only the rotation follows the camera; the position stays where place() put
    // it.
    box->transform().lookAt(box->transform().position() + rot * Vector3(0, 0, -1), rot * Vector3(0, 1, 0));
}

void TouchBlocker::remove() {
    if (SceneObject* box = container_.get()) destroy(box);
    container_ = nullptr;
    // Ray casters destroyed in the meantime come back null and are passed over.
    for (const Ref<Component>& r : raycasters_)
        if (Component* c = r.get()) c->setEnabled(true);
    raycasters_.clear();
    placed_ = false;
}

void TimeFreeze::open(bool freeze) {
    // Without this guard a second open() during a freeze would save 0, and close() would leave the
    // game stopped.
    if (!open_) saved_ = Time::timeScale();
    open_ = true;
    // Once one caller has asked for the freeze, it lasts until close(), even if a later open()
    // passes false.
    freeze_ = freeze_ || freeze;
}

void TimeFreeze::hold() const {
    // Meant to be repeated while the dialog is up, so a time scale set elsewhere is pushed back to
    // 0.
    if (open_ && freeze_) Time::setTimeScale(0.0f);
}

void TimeFreeze::close() {
    // A close() without an open() leaves the time scale untouched.
    if (open_) Time::setTimeScale(saved_);
    open_ = false;
    freeze_ = false;
}

}  // namespace cc
