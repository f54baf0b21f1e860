/*
 * Turns named game actions into keys, and lets a player rebind those keys. A fixed table gives the
 * actions and their default keys; the preference store holds one line of text for an action that
 * was changed. Reads go through current_bindings, which decodes those texts into a cache, removes
 * clashes and serves the result for the rest of the frame. Writes go through store_binding, which
 * saves the text and drops the cache, so the next read sees the change even within the same frame.
 * The held, down and up queries then ask Input about the bound keys, while press_pad feeds gamepad
 * buttons into Input as keys.
 */
#include "engine/input/actions.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/focus.h"

namespace eng {

namespace {

constexpr Key kNoKey = Key::None;

// The position in this table is the action's index everywhere below: in the cached bindings, the
// raw texts and names(). The name is also part of the store key, so renaming an action leaves its
// stored binding unread. No key appears twice here; if two actions shared one, the clash pass in
// current_bindings would take it from the later action.
const std::vector<ActionInfo>& default_action_table() {
    static const std::vector<ActionInfo> t = {
        {"MoveForward", "Move forward", {Key::W, Key::Up}, {Key::PadUp, kNoKey}},
        {"MoveBack", "Move back", {Key::S, Key::Down}, {Key::PadDown, kNoKey}},
        {"MoveLeft", "Move left", {Key::A, Key::Left}, {Key::PadLeft, kNoKey}},
        {"MoveRight", "Move right", {Key::D, Key::Right}, {Key::PadRight, kNoKey}},
        {"Fire", "Fire", {Key::Mouse0, Key::F}, {Key::PadRightTrigger, kNoKey}},
        {"Zoom", "Scope or zoom", {Key::Mouse1, Key::Z}, {Key::PadLeftTrigger, Key::PadY}},
        {"Reload", "Reload", {Key::R, kNoKey}, {Key::PadX, kNoKey}},
        {"Crouch", "Crouch / stand", {Key::C, kNoKey}, {Key::PadB, kNoKey}},
        {"Grenade", "Grenade", {Key::G, kNoKey}, {Key::PadRightShoulder, kNoKey}},
        {"FireBottle", "Fire bottle", {Key::B, kNoKey}, {Key::PadLeftShoulder, kNoKey}},
        {"MedKit", "Use a medkit", {Key::H, kNoKey}, {kNoKey, kNoKey}},
        {"Pause", "Pause", {Key::Escape, kNoKey}, {Key::PadStart, kNoKey}},
        {"Back", "Back", {Key::Backspace, kNoKey}, {Key::PadBack, kNoKey}},
        {"Submit", "Press a screen button", {Key::Return, kNoKey}, {Key::PadA, kNoKey}},
    };
    return t;
}

// In each pair the first slot is the primary one, and it is empty only when the second is empty
// too. current_bindings and rebind both restore that order after they change a slot.
struct ActionBinding {
    Actions::Slots keys{};
    Actions::Slots pad{};
};

// The bindings as last read from the store; the raw stored text tells when to read again.
struct ActionBindingCache {
    bool loaded = false;
    // Frame of the last comparison with the store, even when that comparison found nothing new.
    uint64_t frame = 0;
    std::vector<ActionBinding> current;
    // One text per action in table order; an empty text means nothing is stored and the default
    // applies.
    std::vector<std::string> raw;
    std::set<std::string> warned;  // damaged texts already reported
};

PerEngine<ActionBindingCache>& action_binding_cache() {
    static PerEngine<ActionBindingCache> c;
    return c;
}

PerEngine<LookTuning>& action_look_tuning() {
    static PerEngine<LookTuning> t;
    return t;
}

// The match is exact and case-sensitive. Callers must test for -1 before they use the result as an
// index.
int action_index(std::string_view action) {
    const auto& t = default_action_table();
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].name == action) return int(i);
    return -1;
}

// A range test, so the Pad keys have to stay together in the Key enum, with PadA first and
// PadRight last.
bool is_gamepad_key(Key k) {
    return k >= Key::PadA && k <= Key::PadRight;
}

// "mouse 0,f|pad rt,none": the keyboard slots, then the gamepad slots.
std::string encode_binding(const ActionBinding& b) {
    // The names must be ones that key_from_name reads back, and none may contain a comma or a bar,
    // since those separate the slots.
    auto name = [](Key k) { return k == Key::None ? std::string("none") : key_name(k); };
    return name(b.keys[0]) + "," + name(b.keys[1]) + "|" + name(b.pad[0]) + "," + name(b.pad[1]);
}

// Accepts exactly two parts, so "f" and "f,g,h" both fail. On failure `out` may already hold the
// first part, so the caller has to discard it.
bool decode_binding_slots(std::string_view text, BindingDevice d, Actions::Slots& out) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos)
        return false;
    const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        if (parts[i] == "none") {
            out[size_t(i)] = Key::None;
            continue;
        }
        // An unknown name comes back as Key::None, which bindable refuses. A misspelt key
        // therefore rejects the whole text instead of silently emptying the slot.
        Key k = key_from_name(parts[i]);
        if (!Actions::bindable(d, k)) return false;
        out[size_t(i)] = k;
    }
    // The same key twice, as in "f,f", is refused, but "none,none" is a valid unbound pair.
    // "none,f" also passes; current_bindings moves the key to the primary slot afterwards.
    return out[0] == Key::None || out[0] != out[1];
}

// Splits at the first bar. A second bar stays in the gamepad half, where it spoils a key name or
// the comma count and makes the text fail.
bool decode_binding(std::string_view text, ActionBinding& out) {
    const size_t bar = text.find('|');
    if (bar == std::string_view::npos) return false;
    return decode_binding_slots(text.substr(0, bar), BindingDevice::Keyboard, out.keys) &&
           decode_binding_slots(text.substr(bar + 1), BindingDevice::Gamepad, out.pad);
}

ActionBinding default_action_binding(size_t i) {
    const ActionInfo& a = default_action_table()[i];
    return {a.keys, a.pad};
}

// Reads every stored binding once per frame (the store is a map in memory; a replay or a reset
// may change it between frames).
const std::vector<ActionBinding>& current_bindings() {
    ActionBindingCache& c = action_binding_cache().get();
    const auto& t = default_action_table();
    const bool engine = Engine::has_current();
    const uint64_t frame = engine ? Time::frame_count() : 0;
    // Many actions are queried per frame, so only the first call in a frame, or the first after a
    // write, goes on to the store.
    if (c.loaded && c.frame == frame) return c.current;
    c.frame = frame;
    std::vector<std::string> raw(t.size());
    // With no engine there is no store to ask: the texts stay empty and the defaults are used.
    if (engine)
        for (size_t i = 0; i < t.size(); ++i)
            raw[i] = Prefs::get_string(Actions::store_key(t[i].name), "");
    // The texts are the same as last time, so the decoded bindings still hold. After store_binding
    // or a reset `loaded` is false, which forces the decoding below.
    if (c.loaded && raw == c.raw) return c.current;
    c.loaded = true;
    c.raw = raw;
    c.current.assign(t.size(), ActionBinding{});
    for (size_t i = 0; i < t.size(); ++i) {
        ActionBinding b = default_action_binding(i);
        if (!raw[i].empty() && !decode_binding(raw[i], b)) {
            // Decoding may have filled some slots before it failed, so the default is taken
            // afresh.
            b = default_action_binding(i);
            // insert reports whether the text is new, which limits the log to one warning for each
            // damaged text rather than one at every reload.
            if (c.warned.insert(raw[i]).second)
                Log::warning(std::string("stored binding ") + Actions::store_key(t[i].name) +
                             " ('" + raw[i] + "') cannot be read: the default is used");
        }
        c.current[i] = b;
    }
    // A damaged store may give one key to two actions: the later one goes back to its default,
    // and gives up whatever of that is still taken.
    std::set<Key> used;
    auto clashes = [&](const ActionBinding& b) {
        for (const Actions::Slots* s : {&b.keys, &b.pad})
            for (Key k : *s)
                if (k != Key::None && used.count(k)) return true;
        return false;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        ActionBinding& b = c.current[i];
        // Earlier actions in the table win. The suffix keeps this warning apart from the one for
        // unreadable text, so both can appear for the same stored value.
        if (clashes(b)) {
            if (c.warned.insert(raw[i] + "#clash").second)
                Log::warning(std::string("stored binding ") + Actions::store_key(t[i].name) +
                             " uses a key another action has: the default is used");
            b = default_action_binding(i);
        }
        // Claims each key for this action, or empties the slot if the key is taken. For example,
        // if MoveForward is stored with the left mouse button and Fire has nothing stored, Fire's
        // default clashes, loses Mouse0 and keeps F, which then moves up to the primary slot.
        for (Actions::Slots* s : {&b.keys, &b.pad}) {
            for (Key& k : *s)
                if (k != Key::None && !used.insert(k).second) k = Key::None;
            if ((*s)[0] == Key::None) std::swap((*s)[0], (*s)[1]);
        }
    }
    return c.current;
}

// Saves all four slots, so changing one gamepad slot also writes down the action's keyboard keys
// as they are now.
void store_binding(size_t i, const ActionBinding& b) {
    Prefs::set_string(Actions::store_key(default_action_table()[i].name), encode_binding(b));
    action_binding_cache().get().loaded = false;
}

Actions::Slots& binding_slots_of(ActionBinding& b, BindingDevice d) {
    return d == BindingDevice::Keyboard ? b.keys : b.pad;
}

}  // namespace

const std::vector<ActionInfo>& Actions::defaults() {
    return default_action_table();
}

const std::vector<std::string_view>& Actions::names() {
    // Built once, in table order. The views point at the table's string literals, so they stay
    // valid.
    static const std::vector<std::string_view> n = [] {
        std::vector<std::string_view> v;
        for (auto& a : default_action_table()) v.push_back(a.name);
        return v;
    }();
    return n;
}

const ActionInfo* Actions::info(std::string_view action) {
    int i = action_index(action);
    return i < 0 ? nullptr : &default_action_table()[size_t(i)];
}

std::string Actions::store_key(std::string_view action) {
    return "Controls." + std::string(action);
}

// An unknown action looks the same as an unbound one: two empty slots.
Actions::Slots Actions::slots(std::string_view action, BindingDevice d) {
    int i = action_index(action);
    if (i < 0) return {Key::None, Key::None};
    const ActionBinding& b = current_bindings()[size_t(i)];
    return d == BindingDevice::Keyboard ? b.keys : b.pad;
}

// Keyboard keys come first, then gamepad keys, with empty slots left out, so callers never see
// Key::None.
std::vector<Key> Actions::bound(std::string_view action) {
    std::vector<Key> out;
    int i = action_index(action);
    if (i < 0) return out;
    const ActionBinding& b = current_bindings()[size_t(i)];
    for (const Slots* s : {&b.keys, &b.pad})
        for (Key k : *s)
            if (k != Key::None) out.push_back(k);
    return out;
}

bool Actions::held(std::string_view action) {
    for (Key k : bound(action))
        if (Input::get_key(k)) return true;
    return false;
}

bool Actions::down(std::string_view action) {
    for (Key k : bound(action))
        if (Input::get_key_down(k)) return true;
    return false;
}

// With W and Up both held for MoveForward, letting go of W gives false because Up still holds the
// action; letting go of Up then gives true.
bool Actions::up(std::string_view action) {
    bool released = false;
    for (Key k : bound(action)) released = released || Input::get_key_up(k);
    return released && !held(action);
}

// Key::None is refused on both devices, so code that allows an empty slot has to test for it
// first.
bool Actions::bindable(BindingDevice d, Key k) {
    if (d == BindingDevice::Gamepad) return is_gamepad_key(k);
    // F11 belongs to the window (full screen); GamepadB is the pages' cancel.
    return k > Key::None && k <= Key::Mouse2 && k != Key::F11;
}

// Checks everything before it changes anything, so a Change with an error means the store was not
// touched. After that a key already in use is traded for the slot's previous key, which keeps each
// key with a single action.
Actions::Change Actions::rebind(std::string_view action, BindingDevice d, int slot, Key k) {
    Change c;
    const int i = action_index(action);
    // The comma operator sets the error text first and then returns `c`, with `done` still false.
    if (i < 0) return c.error = "unknown action '" + std::string(action) + "'", c;
    if (slot < 0 || slot >= kSlots) return c.error = "no such slot", c;
    if (k != Key::None && !bindable(d, k))
        return c.error = key_label(k) + " cannot be bound here", c;
    // Edits are made on a copy; the cache itself changes only when it is next read back from the
    // store.
    std::vector<ActionBinding> all = current_bindings();
    Slots& mine = binding_slots_of(all[size_t(i)], d);
    const Key old = mine[size_t(slot)];
    c.done = true;
    // Counts as done, but nothing is written and no other action is named.
    if (old == k) return c;
    Key& sibling = mine[size_t(1 - slot)];
    if (k != Key::None && sibling == k) {
        // With Fire on left mouse and F, binding F to slot 0 puts the left mouse button in slot 1
        // here, and F goes into slot 0 below.
        sibling = old;  // the action's two slots trade places
    } else if (k != Key::None) {
        // Only slots of the same device are searched, since bindable keeps keyboard and gamepad
        // keys apart. Binding G to Reload's first slot hands R to Grenade, and the result names
        // Grenade with R as its new key.
        for (size_t j = 0; j < all.size(); ++j) {
            if (int(j) == i) continue;
            for (Key& theirs : binding_slots_of(all[j], d)) {
                if (theirs != k) continue;
                theirs = old;
                c.other = std::string(default_action_table()[j].name);
                c.other_now = old;
                Slots& other = binding_slots_of(all[j], d);
                // Happens when the slot being filled was empty. Binding W to Reload's second slot
                // takes W from MoveForward, whose Up key then becomes its primary.
                if (other[0] == Key::None) std::swap(other[0], other[1]);
                store_binding(j, all[j]);
            }
        }
    }
    // Emptying a slot comes straight here, since Key::None is never searched for among the other
    // actions.
    mine[size_t(slot)] = k;
    // The primary slot is never empty while the second holds a key.
    if (mine[0] == Key::None) std::swap(mine[0], mine[1]);
    store_binding(size_t(i), all[size_t(i)]);
    return c;
}

// Deletes the texts instead of writing the defaults out. A missing text reads as empty, so the
// actions follow the table again, including later changes to it.
void Actions::reset_to_defaults() {
    if (!Engine::has_current()) return;
    Prefs::Batch batch;
    for (auto& a : default_action_table()) Prefs::delete_key(store_key(a.name));
    action_binding_cache().get().loaded = false;
}

std::string Actions::key_label(Key k) {
    switch (k) {
        case Key::None:
            return "none";
        case Key::Mouse0:
            return "left mouse button";
        case Key::Mouse1:
            return "right mouse button";
        case Key::Mouse2:
            return "middle mouse button";
        case Key::PadA:
            return "A";
        case Key::PadB:
            return "B";
        case Key::PadX:
            return "X";
        case Key::PadY:
            return "Y";
        case Key::PadLeftShoulder:
            return "left shoulder";
        case Key::PadRightShoulder:
            return "right shoulder";
        case Key::PadLeftTrigger:
            return "left trigger";
        case Key::PadRightTrigger:
            return "right trigger";
        case Key::PadStart:
            return "Start";
        case Key::PadBack:
            return "Back";
        case Key::PadUp:
            return "d-pad up";
        case Key::PadDown:
            return "d-pad down";
        case Key::PadLeft:
            return "d-pad left";
        case Key::PadRight:
            return "d-pad right";
        default:
            break;
    }
    // key_name gives "none" for a key without a name, so the string is never empty and n[0]
    // exists.
    std::string n = key_name(k);
    // The cast matters because toupper is undefined for negative char values.
    if (n.size() == 1) return std::string(1, char(std::toupper(static_cast<unsigned char>(n[0]))));
    if (n.size() <= 3 && n[0] == 'f') return "F" + n.substr(1);
    n[0] = char(std::toupper(static_cast<unsigned char>(n[0])));
    return n;
}

// For display only: several keys share a badge. Both Shift keys give "Shift", the four d-pad
// directions give "D-pad", and PadA gives "A" just like the keyboard's A, through key_label.
std::string Actions::key_badge(Key k) {
    switch (k) {
        case Key::None:
            return "";
        case Key::Escape:
            return "Esc";
        case Key::Backspace:
            return "Bksp";
        case Key::Return:
            return "Enter";
        case Key::Mouse0:
            return "LMB";
        case Key::Mouse1:
            return "RMB";
        case Key::Mouse2:
            return "MMB";
        case Key::LeftShift:
        case Key::RightShift:
            return "Shift";
        case Key::LeftCtrl:
        case Key::RightCtrl:
            return "Ctrl";
        case Key::LeftAlt:
        case Key::RightAlt:
            return "Alt";
        case Key::PadLeftShoulder:
            return "LB";
        case Key::PadRightShoulder:
            return "RB";
        case Key::PadLeftTrigger:
            return "LT";
        case Key::PadRightTrigger:
            return "RT";
        case Key::PadUp:
        case Key::PadDown:
        case Key::PadLeft:
        case Key::PadRight:
            return "D-pad";
        default:
            return key_label(k);
    }
}

// Zoom on the gamepad gives "left trigger or Y" with the default binding.
std::string Actions::describe(std::string_view action, BindingDevice d) {
    std::string out;
    for (Key k : slots(action, d)) {
        if (k == Key::None) continue;
        out += (out.empty() ? "" : " or ") + key_label(k);
    }
    return out.empty() ? key_label(Key::None) : out;
}

// Returns the stored object by reference, so a change made through it is what later callers read.
LookTuning& Actions::look() {
    return action_look_tuning().get();
}

// Works by offset, so PadButton and the Pad keys must list the buttons in the same order. DpadUp
// is number 10, so PadUp has to come ten places after PadA.
Key Actions::pad_key(PadButton b) {
    return Key(int(Key::PadA) + int(b));
}

// Queues the button's own key first and its page key second. Both reach the game in the next Input
// phase.
void Actions::press_pad(PadButton b, bool down) {
    Input::inject_key(pad_key(b), down);
    Key page = Key::None;
    switch (b) {
        case PadButton::A:
            page = Key::Return;
            break;
        case PadButton::B:
            page = Key::GamepadB;
            break;
        case PadButton::Start:
            page = Key::Escape;
            break;
        case PadButton::Back:
            page = Key::Backspace;
            break;
        case PadButton::DpadUp:
            page = Key::Up;
            break;
        case PadButton::DpadDown:
            page = Key::Down;
            break;
        case PadButton::DpadLeft:
            page = Key::Left;
            break;
        case PadButton::DpadRight:
            page = Key::Right;
            break;
        // X, Y, the shoulders and the triggers have no page role. For the others, releasing a page
        // key that was never pressed leaves no mark, because InputSystem::apply records a release
        // only for a held key.
        default:
            break;
    }
    // Pages move their focus with these keys; in play the button is only its own key, so a
    // rebound button does not also press the key that happens to share its page role. A release
    // always goes through, so a page closed under a held button leaves nothing pressed.
    if (page != Key::None && (!down || ui::open_focus_scope())) Input::inject_key(page, down);
}

}  // namespace eng
