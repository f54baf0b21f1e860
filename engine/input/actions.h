#pragma once
// The game's controls by name. Each action has two keyboard-and-mouse slots and two gamepad
// slots; a player rebinds them and the bindings live in the preference store (one key per
// action, "Controls.<name>"), so the window, headless runs, the bot and replays (which start
// from the recorded store) all read the same mapping. Game code reads an action the same way
// whatever device drives it; tests and the bot inject one of its keys.
#include <array>
#include <string>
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

enum class BindingDevice { Keyboard, Gamepad };  // keyboard and mouse / gamepad

struct ActionInfo {
    std::string_view name;    // read by this name: "Fire"
    std::string_view label;   // shown to the player: "Fire"
    std::array<Key, 2> keys;  // the default keyboard-and-mouse slots (Key::None: empty)
    std::array<Key, 2> pad;   // the default gamepad slots
};

// How the desktop's mouse and right stick turn the view (the game sets it from its settings).
struct LookTuning {
    float mouse = 1;  // scale of a mouse movement
    float pad = 1;    // scale of the right stick
    bool invert_y = false;
};

class Actions {
public:
    static constexpr int kSlots = 2;
    using Slots = std::array<Key, kSlots>;

    // Every action in the order the controls page lists them, with its default binding:
    // "MoveForward" (W, Up; d-pad up), "MoveBack", "MoveLeft", "MoveRight", "Fire" (left mouse
    // button, F; right trigger), "Zoom" (right mouse button, Z; left trigger, Y), "Reload" (R; X),
    // "Crouch" (C; B), "Grenade" (G; right shoulder), "FireBottle" (B; left shoulder),
    // "MedKit" (H), "Pause" (Escape; Start), "Back" (Backspace; Back), "Submit" (Return; A).
    // Looking is the mouse and the right stick through the active touch pads (drag_look_pads).
    static const std::vector<ActionInfo>& defaults();
    static const std::vector<std::string_view>& names();
    static const ActionInfo* info(std::string_view action);  // null for unknown names

    // The current binding. A stored binding that cannot be read (damaged, an unknown key, a key
    // of the wrong device) falls back to the default, with one warning in the log.
    static Slots slots(std::string_view action, BindingDevice d);
    static std::vector<Key> bound(std::string_view action);  // every key of both devices
    static bool held(std::string_view action);
    static bool down(std::string_view action);  // any of its keys went down this frame
    static bool up(std::string_view action);    // released this frame, none held any more

    // What a rebinding did. With a clash the two actions swap: `other` had the key and now has
    // the slot's previous key (`other_now`; Key::None: that slot of `other` is left unbound).
    struct Change {
        bool done = false;
        std::string error;  // why nothing changed
        std::string other;
        Key other_now = Key::None;
    };
    // Binds `k` to a slot (0 or 1) and stores the binding. Key::None empties the slot.
    static Change rebind(std::string_view action, BindingDevice d, int slot, Key k);
    static void reset_to_defaults();  // forgets every stored binding
    // Whether `k` may be bound on that device (keys and mouse buttons / gamepad buttons).
    static bool bindable(BindingDevice d, Key k);
    static std::string store_key(std::string_view action);

    // For the player: "left mouse button", "F", "right trigger", "none" for an empty slot.
    static std::string key_label(Key k);
    // A short name for a badge on a button: "F", "Esc", "LMB", "RT", "" for none.
    static std::string key_badge(Key k);
    // The slots joined: "left mouse button or F"; "none" when unbound.
    static std::string describe(std::string_view action, BindingDevice d);

    static LookTuning& look();

    // A gamepad button presses its own key (Key::PadA ...), which the actions bind. While a page
    // with keyboard focus is open, A, B, Start, Back and the d-pad also press the page keys
    // (Return, GamepadB, Escape, Backspace, the arrows).
    static Key pad_key(PadButton b);
    static void press_pad(PadButton b, bool down);
};

}  // namespace eng
