/*
 * Maps action names to keys and gamepad buttons to those same keys, so that Input holds all the
 * state and this code holds only fixed tables. A pad press is injected as a key press and shows up
 * in held(), down() and up() after the next input sampling. An unknown action has an empty key
 * list, so all three queries return false for it.
 */
#include "engine/input/actions.h"

#include <map>

namespace eng {

namespace {
const std::map<std::string_view, std::vector<Key>, std::less<>>& table() {
    static const std::map<std::string_view, std::vector<Key>, std::less<>> t = {
        {"Fire", {Key::Mouse0, Key::F}},
        {"Zoom", {Key::Mouse1, Key::Z}},
        {"Reload", {Key::R}},
        {"Crouch", {Key::C}},
        {"Grenade", {Key::G}},
        {"FireBottle", {Key::B}},
        {"Pause", {Key::Escape}},
        {"Back", {Key::Backspace}},
        {"Submit", {Key::Return}},
        {"MedKit", {Key::H}},
    };
    return t;
}
}  // namespace

// The returned reference stays valid for the whole run, because both the table and the empty list
// are static.
const std::vector<Key>& Actions::keys(std::string_view action) {
    static const std::vector<Key> none;
    auto it = table().find(action);
    return it == table().end() ? none : it->second;
}

bool Actions::held(std::string_view action) {
    for (Key k : keys(action))
        if (Input::get_key(k)) return true;
    return false;
}

bool Actions::down(std::string_view action) {
    for (Key k : keys(action))
        if (Input::get_key_down(k)) return true;
    return false;
}

// An action counts as released only when its last key goes up. Letting go of F while Mouse0 is
// still held gives false for "Fire"; letting go of Mouse0 later gives true.
bool Actions::up(std::string_view action) {
    bool released = false;
    for (Key k : keys(action)) released = released || Input::get_key_up(k);
    return released && !held(action);
}

// The button letters are not the key letters: PadButton::B gives Key::C, while Key::B comes from
// the left shoulder.
Key Actions::pad_key(PadButton b) {
    switch (b) {
        case PadButton::A:
            return Key::Return;
        case PadButton::B:
            return Key::C;
        case PadButton::X:
            return Key::R;
        case PadButton::Y:
            return Key::Z;
        case PadButton::LeftShoulder:
            return Key::B;
        case PadButton::RightShoulder:
            return Key::G;
        case PadButton::LeftTrigger:
            return Key::Mouse1;
        case PadButton::RightTrigger:
            return Key::Mouse0;
        case PadButton::Start:
            return Key::Escape;
        case PadButton::Back:
            return Key::Backspace;
        case PadButton::DpadUp:
            return Key::Up;
        case PadButton::DpadDown:
            return Key::Down;
        case PadButton::DpadLeft:
            return Key::Left;
        case PadButton::DpadRight:
            return Key::Right;
    }
    return Key::None;
}

void Actions::press_pad(PadButton b, bool down) {
    Key k = pad_key(b);
    // inject_key logs an error for Key::None, so it is filtered out here.
    if (k != Key::None) Input::inject_key(k, down);
    // B crouches in play and goes back on pages (engine/ui/focus.h).
    if (b == PadButton::B) Input::inject_key(Key::GamepadB, down);
}

const std::vector<std::string_view>& Actions::names() {
    static const std::vector<std::string_view> n = [] {
        std::vector<std::string_view> v;
        // Map order makes the list alphabetical, starting with "Back".
        for (auto& [name, keys] : table()) v.push_back(name);
        return v;
    }();
    return n;
}

}  // namespace eng
