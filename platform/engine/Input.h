#pragma once
// Input sampled once per frame: touches, keys (held, pressed and released this frame), the
// mouse, axes "Horizontal" and "Vertical" and the accelerometer. Backends and tests queue raw
// events; the engine applies them when it samples input.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace cc {

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F4, F5, F11, F12,
    Delete, Home, End,
    Mouse0, Mouse1, Mouse2,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0};       // pixels, origin bottom-left
    Vector2 deltaPosition{0};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

class Input {
public:
    static bool getKey(KeyCode k);
    static bool getKeyDown(KeyCode k);
    static bool getKeyUp(KeyCode k);
    // Escape is the back key on phones. Once a press has been used by the screen it was meant
    // for (useBackKey), it reads as neither down nor up for the rest of that press, so the
    // screen behind, or the one the press just opened, does not act on it too.
    static bool backKeyDown();
    static bool backKeyUp();
    static void useBackKey();
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch getTouch(int index);
    static const std::vector<Touch>& touches();
    static bool multiTouchEnabled();
    // "Horizontal" (A/D, left/right arrows) and "Vertical" (W/S, up/down arrows): smoothed
    // towards the keys at 3 units a second, snapping through zero; -1..1.
    static float getAxis(std::string_view name);
    static float getAxisRaw(std::string_view name);
    static Vector3 acceleration();
    static bool anyKeyDown();
    // The text typed in this frame (UTF-8), as the platform's text input turned the keys (or an
    // on-screen keyboard, or a script) into characters. Text fields type from this; the keys
    // themselves serve for editing.
    static const std::string& inputString();

    // Raw events, applied at the next sample.
    static void queueKey(KeyCode k, bool down);
    static void queueText(const std::string& utf8);
    static void queueMouseButton(int button, bool down, Vector2 position);
    static void queueMouseMove(Vector2 position);
    static void queueTouch(int fingerId, TouchPhase phase, Vector2 position);
    static void setAcceleration(const Vector3& a);
    // Holds "Horizontal" or "Vertical" at a value (-1..1) over the keys, as a script or a
    // gamepad would; false for another name.
    static bool holdAxis(std::string_view name, float value);
    static void releaseAxes();
};

}  // namespace cc
