#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

enum class Key {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    Delete,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Mouse0,
    Mouse1,
    Mouse2,    // mouse buttons, also readable as keys
    GamepadB,  // the gamepad's cancel button (it also presses the key of its game action)
    // The gamepad's buttons as keys ("pad a" ... "pad right"): a game action binds them like
    // any key, and a recording replays them like any key.
    PadA,
    PadB,
    PadX,
    PadY,
    PadLeftShoulder,
    PadRightShoulder,
    PadLeftTrigger,
    PadRightTrigger,
    PadStart,
    PadBack,
    PadUp,
    PadDown,
    PadLeft,
    PadRight,
    Count
};

// Lower-case names: "a", "1", "space", "return", "escape", "up", "left shift", "f1", "mouse 0",
// "pad a", "pad lt".
// Unknown names give Key::None.
Key key_from_name(std::string_view name);
std::string key_name(Key k);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position{0, 0};  // screen pixels, origin bottom-left
    Vec2 delta{0, 0};     // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One pointer change, in the order it happened during the frame (the UI consumes these).
struct PointerChange {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int id = 0;
    Vec2 position{0, 0};
};

// Keyboard, axes, mouse and touches. Sampled once per frame at the start of the frame: real
// devices and injected values both arrive through the inject_* calls (the windowed front-end
// forwards its device events there), so a test or the bot drives exactly what a player drives.
class Input {
public:
    // Keys
    static bool get_key(Key k);       // held
    static bool get_key_down(Key k);  // went down this frame
    static bool get_key_up(Key k);    // went up this frame
    static bool get_key(std::string_view name) { return get_key(key_from_name(name)); }
    static bool get_key_down(std::string_view name) { return get_key_down(key_from_name(name)); }
    static bool get_key_up(std::string_view name) { return get_key_up(key_from_name(name)); }
    static bool any_key();

    // Axes "Horizontal" and "Vertical" from the keys bound to the actions "MoveLeft"/"MoveRight"
    // and "MoveForward"/"MoveBack" (by default A/D, Left/Right and W/S, Up/Down): -1..1. get_axis
    // is smoothed (moves towards the keys at 3 units per second, snapping to 0 on a reversal);
    // get_axis_raw is -1, 0 or 1. An injected axis value replaces both until released.
    // Unknown axis names read 0 and log one error.
    static float get_axis(std::string_view axis);
    static float get_axis_raw(std::string_view axis);

    // Mouse: pointer 0. Buttons 0 (left), 1 (right), 2 (middle).
    static Vec2 mouse_position();
    static bool get_mouse_button(int button);
    static bool get_mouse_button_down(int button);
    static bool get_mouse_button_up(int button);

    // Pointers currently down (touches, and the left mouse button as id 0).
    static int touch_count();
    static Touch get_touch(int index);
    static const std::vector<PointerChange>& pointer_changes();  // this frame, in order
    // Mouse wheel movement this frame, in notches (x right, y up / away from the user).
    static Vec2 scroll_delta();

    // Injection, applied at the next frame's input sampling, in call order.
    static void inject_key(Key k, bool down);
    static void inject_key(std::string_view name, bool down) {
        inject_key(key_from_name(name), down);
    }
    static void inject_axis(std::string_view axis, float value);  // clamped to -1..1
    static void release_axis(std::string_view axis);              // back to the keyboard
    static void inject_pointer_down(int id, Vec2 position);
    static void inject_pointer_move(int id, Vec2 position);
    static void inject_pointer_up(int id, Vec2 position);
    static void inject_mouse_button(int button, bool down);  // right/middle; left is pointer 0
    static void inject_scroll(Vec2 notches);  // adds to the next frame's wheel movement
    // Releases every key, pointer and injected axis (at the next sampling).
    static void reset();

    // Whether a gamepad is connected (the windowed front-end tells), so screens can show its
    // buttons instead of keys.
    static bool gamepad_connected();
    static void set_gamepad_connected(bool connected);
};

}  // namespace eng
