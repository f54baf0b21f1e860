#pragma once
// The game's desktop controls by name. Each action is a set of keys; the windowed front-end
// presses those keys from the keyboard, the mouse and a gamepad, so game code reads an action
// the same way whatever device drives it (and tests or the bot inject its first key).
#include <string_view>
#include <vector>

#include "engine/input/input.h"

namespace eng {

// Gamepad buttons (the triggers counted as buttons) in a device-neutral naming.
enum class PadButton {
    A,
    B,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    Start,
    Back,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

class Actions {
public:
    // "Fire" (left mouse button, F), "Zoom" (right mouse button, Z), "Reload" (R), "Crouch" (C),
    // "Grenade" (G), "FireBottle" (B), "Pause" (Escape), "Back" (Backspace), "Submit" (Return),
    // "MedKit" (H).
    // Movement is the "Horizontal"/"Vertical" axes; looking is the active touch pads' drag
    // (drag_look_pads).
    static const std::vector<Key>& keys(std::string_view action);  // empty for unknown names
    static bool held(std::string_view action);
    static bool down(std::string_view action);  // any of its keys went down this frame
    static bool up(std::string_view action);    // released this frame, none held any more
    static const std::vector<std::string_view>& names();

    // A gamepad button presses the key of its action; Key::None for none.
    static Key pad_key(PadButton b);
    static void press_pad(PadButton b, bool down);
};

}  // namespace eng
