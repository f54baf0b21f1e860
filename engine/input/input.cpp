/*
 * Collects key, pointer, scroll and axis input and answers the game's questions about it. Key and
 * pointer events are offered to InputLog and then wait in a pending queue. Once per frame, in the
 * Input phase, InputSystem::run clears the last frame's marks, applies the queue in order and
 * moves the two built-in axes towards the held keys. The Input getters only read that state, so an
 * injected key is not seen until the next Input phase. Axis injection is the exception: it skips
 * the queue and counts at once.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/actions.h"
#include "engine/input/input_log.h"
#include "engine/input/input_system.h"

namespace eng {

namespace {

struct KeyName {
    Key key;
    const char* name;
};

// Read in both directions, and the first match wins. Return is listed twice, so "enter" is
// understood while key_name writes "return". Names must be lower case, because key_from_name
// lowers its input before comparing. Stored bindings contain these names, so changing one makes
// those bindings unreadable.
const KeyName kNames[] = {
    {Key::Space, "space"},
    {Key::Return, "return"},
    {Key::Return, "enter"},
    {Key::Escape, "escape"},
    {Key::Tab, "tab"},
    {Key::Backspace, "backspace"},
    {Key::Delete, "delete"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
    {Key::LeftShift, "left shift"},
    {Key::RightShift, "right shift"},
    {Key::LeftCtrl, "left ctrl"},
    {Key::RightCtrl, "right ctrl"},
    {Key::LeftAlt, "left alt"},
    {Key::RightAlt, "right alt"},
    {Key::Mouse0, "mouse 0"},
    {Key::Mouse1, "mouse 1"},
    {Key::Mouse2, "mouse 2"},
    {Key::GamepadB, "gamepad b"},
    {Key::PadA, "pad a"},
    {Key::PadB, "pad b"},
    {Key::PadX, "pad x"},
    {Key::PadY, "pad y"},
    {Key::PadLeftShoulder, "pad lb"},
    {Key::PadRightShoulder, "pad rb"},
    {Key::PadLeftTrigger, "pad lt"},
    {Key::PadRightTrigger, "pad rt"},
    {Key::PadStart, "pad start"},
    {Key::PadBack, "pad back"},
    {Key::PadUp, "pad up"},
    {Key::PadDown, "pad down"},
    {Key::PadLeft, "pad left"},
    {Key::PadRight, "pad right"},
};

// At this rate an axis needs a third of a second to go from 0 to 1.
constexpr float kAxisSpeed = 3.0f;  // units per second towards the keys

// Follows the player's bindings, so a rebound move key drives the axis too. Each action counts
// once: W and Up together still give 1, and opposite directions cancel to 0.
float axis_from_keys(const InputSystem& s, std::string_view axis) {
    auto h = [&](std::string_view action) {
        for (Key k : Actions::bound(action))
            if (s.held[size_t(k)]) return true;
        return false;
    };
    float v = 0;
    if (axis == "Horizontal") {
        if (h("MoveRight")) v += 1;
        if (h("MoveLeft")) v -= 1;
    } else if (axis == "Vertical") {
        if (h("MoveForward")) v += 1;
        if (h("MoveBack")) v -= 1;
    }
    return v;
}

// Guards the arrays indexed by key, so check it before any lookup with a key from outside.
bool valid(Key k) {
    return k > Key::None && k < Key::Count;
}

}  // namespace

Key key_from_name(std::string_view name) {
    std::string n(name);
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // Letters, digits and function keys are found by offset, which needs each group to be
    // consecutive in the Key enum. A lone "f" is caught here as the letter.
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return Key(int(Key::Num0) + (n[0] - '0'));
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f') {
        // "f10" gives 10 and so F1 plus 9. "f0" and "f13" are out of range and end as Key::None
        // after the table search.
        int f = std::atoi(n.c_str() + 1);
        if (f >= 1 && f <= 12) return Key(int(Key::F1) + f - 1);
    }
    for (auto& kn : kNames)
        if (n == kn.name) return kn.key;
    return Key::None;
}

// The reverse of key_from_name. A key with no name gives "none", the same text that a stored
// binding uses for an empty slot.
std::string key_name(Key k) {
    if (k >= Key::A && k <= Key::Z) return std::string(1, char('a' + (int(k) - int(Key::A))));
    if (k >= Key::Num0 && k <= Key::Num9)
        return std::string(1, char('0' + (int(k) - int(Key::Num0))));
    if (k >= Key::F1 && k <= Key::F12) return "f" + std::to_string(int(k) - int(Key::F1) + 1);
    for (auto& kn : kNames)
        if (kn.key == k) return kn.name;
    return "none";
}

// ---------------------------------------------------------------- InputSystem

InputSystem& InputSystem::get() {
    return Engine::current().subsystem<InputSystem>();
}

// The two built-in axes are created on request, so asking for one before the first Input phase
// gives 0 instead of an error. Any other name must already exist, or the result is null.
InputSystem::Axis* InputSystem::find_axis(std::string_view name) {
    auto it = axes.find(name);
    if (it != axes.end()) return &it->second;
    if (name == "Horizontal" || name == "Vertical") return &axes[std::string(name)];
    return nullptr;
}

// An ended pointer stays in the list until the next Input phase. Skipping it lets the same id be
// pressed again within the frame as a new pointer.
InputSystem::Pointer* InputSystem::find_pointer(int id) {
    for (auto& p : pointers)
        if (p.id == id && !p.ended) return &p;
    return nullptr;
}

// Applies one event to the state. Pointer 0 and Reset call it again with key events, so those
// presses and releases follow the same rules as real keys.
void InputSystem::apply(const Pending& p) {
    switch (p.kind) {
        case Pending::Kind::Key:
            if (!valid(p.key)) return;
            // Only a real change is marked, so repeated downs for a held key do not count as new
            // presses. A key pressed and released within one frame ends up not held but with both
            // marks set, so a quick tap is not lost.
            if (p.down && !held[size_t(p.key)]) went_down[size_t(p.key)] = true;
            if (!p.down && held[size_t(p.key)]) went_up[size_t(p.key)] = true;
            held[size_t(p.key)] = p.down;
            return;
        case Pending::Kind::PointerDown: {
            Pointer* ptr = find_pointer(p.id);
            if (ptr) {  // a second down without an up: treat as a move
                ptr->position = p.position;
                changes.push_back({PointerChange::Kind::Move, p.id, p.position});
                return;
            }
            // The previous position starts equal to the current one, which gives the first frame
            // no movement unless a move follows in the same queue.
            pointers.push_back(Pointer{p.id, p.position, p.position, true, true, false});
            changes.push_back({PointerChange::Kind::Down, p.id, p.position});
            // Pointer 0 doubles as the left mouse button, so anything bound to Mouse0 responds to
            // it.
            if (p.id == 0) {
                mouse = p.position;
                apply(Pending{Pending::Kind::Key, Key::Mouse0, true});
            }
            return;
        }
        case Pending::Kind::PointerMove: {
            if (p.id == 0) mouse = p.position;
            Pointer* ptr = find_pointer(p.id);
            if (!ptr) return;  // hover without a press: only the mouse position matters
            ptr->position = p.position;
            changes.push_back({PointerChange::Kind::Move, p.id, p.position});
            return;
        }
        case Pending::Kind::PointerUp: {
            Pointer* ptr = find_pointer(p.id);
            if (!ptr) return;
            ptr->position = p.position;
            ptr->down = false;
            // Only marked here and removed by the next run, so get_touch can report the end for
            // one frame.
            ptr->ended = true;
            changes.push_back({PointerChange::Kind::Up, p.id, p.position});
            if (p.id == 0) {
                mouse = p.position;
                apply(Pending{Pending::Kind::Key, Key::Mouse0, false});
            }
            return;
        }
        case Pending::Kind::Scroll:
            // Several scroll events in one frame add up.
            scroll += p.position;
            return;
        case Pending::Kind::Reset:
            // Goes through apply so that each held key also gets its went_up mark. If Mouse0 was
            // held it is released here, which is why the loop over the pointers only has to close
            // them.
            for (size_t i = 1; i < held.size(); ++i)
                if (held[i]) apply(Pending{Pending::Kind::Key, Key(i), false});
            for (auto& ptr : pointers)
                if (!ptr.ended) {
                    ptr.down = false;
                    ptr.ended = true;
                    changes.push_back({PointerChange::Kind::Up, ptr.id, ptr.position});
                }
            // Also ends any injected value, so the axes follow the keys again.
            for (auto& [n, a] : axes) a = Axis{};
            return;
    }
}

void InputSystem::run(Phase phase, float dt) {
    if (phase == Phase::EndFrame) in_frame = false;
    if (phase != Phase::Input) return;
    in_frame = true;
    // The marks last one frame, so they must be cleared before the queue is applied; clearing
    // later would wipe out this frame's presses.
    went_down.fill(false);
    went_up.fill(false);
    changes.clear();
    scroll = {0, 0};
    pointers.erase(
        std::remove_if(pointers.begin(), pointers.end(), [](auto& p) { return p.ended; }),
        pointers.end());
    // Taken before the queue runs, so position minus previous is exactly this frame's movement.
    for (auto& p : pointers) {
        p.previous = p.position;
        p.began = false;
    }
    // Taking the queue out first means an event added meanwhile would wait for the next frame and
    // not disturb the loop. The clear puts the moved-from container in a known empty state.
    auto queue = std::move(pending);
    pending.clear();
    for (auto& p : queue) apply(p);

    // Runs after the queue, so keys pressed this frame already count. It carries on while an axis
    // is injected, so releasing the axis returns to an up-to-date value.
    for (const char* name : {"Horizontal", "Vertical"}) {
        Axis& a = axes[name];
        float target = axis_from_keys(*this, name);
        a.raw = target;
        // Reversing starts from the centre: with a value of 0.6 and a target of -1, the value
        // drops to 0 first, and a step of 0.1 seconds then takes it to -0.3. With no key held the
        // value glides back to 0 instead.
        if (target != 0 && a.value != 0 && (target > 0) != (a.value > 0)) a.value = 0;  // snap
        a.value = move_towards(a.value, target, kAxisSpeed * dt);
    }
}

// ---------------------------------------------------------------- Input facade

namespace {
// A false result means the caller must drop the event.
bool input_log_pass(InputEvent::Kind kind, int id, Vec2 pos) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.value = pos;
    return InputLog::pass(e);
}
}  // namespace

bool Input::get_key(Key k) {
    return valid(k) && InputSystem::get().held[size_t(k)];
}
bool Input::get_key_down(Key k) {
    return valid(k) && InputSystem::get().went_down[size_t(k)];
}
bool Input::get_key_up(Key k) {
    return valid(k) && InputSystem::get().went_up[size_t(k)];
}
// Mouse and gamepad buttons count too, as they are held like other keys.
bool Input::any_key() {
    auto& s = InputSystem::get();
    return std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; });
}

float Input::get_axis(std::string_view axis) {
    auto* a = InputSystem::get().find_axis(axis);
    if (!a) {
        Log::error(str("unknown input axis '", axis, "'"));
        return 0;
    }
    // An injected value replaces the smoothed one directly, with no ramp.
    return a->injected ? a->injected_value : a->value;
}
float Input::get_axis_raw(std::string_view axis) {
    auto* a = InputSystem::get().find_axis(axis);
    if (!a) {
        Log::error(str("unknown input axis '", axis, "'"));
        return 0;
    }
    return a->injected ? a->injected_value : a->raw;
}

Vec2 Input::mouse_position() {
    return InputSystem::get().mouse;
}
// Any other number becomes Key::None, which the key getters answer with false.
static Key mouse_key(int b) {
    return b >= 0 && b <= 2 ? Key(int(Key::Mouse0) + b) : Key::None;
}
bool Input::get_mouse_button(int b) {
    return get_key(mouse_key(b));
}
bool Input::get_mouse_button_down(int b) {
    return get_key_down(mouse_key(b));
}
bool Input::get_mouse_button_up(int b) {
    return get_key_up(mouse_key(b));
}

// Includes pointers that ended this frame, and a mouse press as pointer 0.
int Input::touch_count() {
    return int(InputSystem::get().pointers.size());
}
Touch Input::get_touch(int index) {
    auto& ps = InputSystem::get().pointers;
    if (index < 0 || index >= int(ps.size())) return Touch{};
    auto& p = ps[size_t(index)];
    Touch t;
    t.id = p.id;
    t.position = p.position;
    t.delta = p.position - p.previous;
    // The order decides when several apply. A pointer that went down and up in one frame reports
    // Ended, and one that went down and moved reports Began.
    t.phase = p.ended                   ? TouchPhase::Ended
              : p.began                 ? TouchPhase::Began
              : (t.delta != Vec2{0, 0}) ? TouchPhase::Moved
                                        : TouchPhase::Stationary;
    return t;
}
// Keeps every step in order, so a tap within one frame shows here as Down then Up even though
// get_touch reports only Ended. The list is emptied in the next Input phase.
const std::vector<PointerChange>& Input::pointer_changes() {
    return InputSystem::get().changes;
}
Vec2 Input::scroll_delta() {
    return InputSystem::get().scroll;
}

void Input::inject_key(Key k, bool down) {
    if (!valid(k)) {
        Log::error("inject_key: unknown key");
        return;
    }
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = k;
    e.down = down;
    if (!InputLog::pass(e)) return;
    InputSystem::get().pending.push_back({InputSystem::Pending::Kind::Key, k, down});
}
void Input::inject_axis(std::string_view axis, float value) {
    auto* a = InputSystem::get().find_axis(axis);
    if (!a) {
        Log::error(str("unknown input axis '", axis, "'"));
        return;
    }
    InputEvent e;
    e.kind = InputEvent::Kind::Axis;
    e.name = std::string(axis);
    e.value.x = value;
    if (!InputLog::pass(e)) return;
    a->injected = true;
    // 1.7 becomes 1, and a NaN or infinite value becomes 0. The event given to the log carries the
    // value before this limit.
    a->injected_value = std::isfinite(value) ? clampf(value, -1, 1) : 0.0f;
}
void Input::release_axis(std::string_view axis) {
    InputEvent e;
    e.kind = InputEvent::Kind::AxisRelease;
    e.name = std::string(axis);
    if (!InputLog::pass(e)) return;
    // An unknown axis is ignored without an error, unlike in inject_axis.
    if (auto* a = InputSystem::get().find_axis(axis)) a->injected = false;
}
void Input::inject_pointer_down(int id, Vec2 pos) {
    if (!input_log_pass(InputEvent::Kind::PointerDown, id, pos)) return;
    InputSystem::get().pending.push_back(
        {InputSystem::Pending::Kind::PointerDown, Key::None, true, id, pos});
}
void Input::inject_pointer_move(int id, Vec2 pos) {
    if (!input_log_pass(InputEvent::Kind::PointerMove, id, pos)) return;
    InputSystem::get().pending.push_back(
        {InputSystem::Pending::Kind::PointerMove, Key::None, true, id, pos});
}
void Input::inject_pointer_up(int id, Vec2 pos) {
    if (!input_log_pass(InputEvent::Kind::PointerUp, id, pos)) return;
    InputSystem::get().pending.push_back(
        {InputSystem::Pending::Kind::PointerUp, Key::None, false, id, pos});
}
// The left button goes in as pointer 0, so it also shows up as a touch and in pointer_changes;
// apply then presses Mouse0. The other two are plain keys, and unknown numbers do nothing.
void Input::inject_mouse_button(int button, bool down) {
    if (button == 0) {
        Vec2 m = mouse_position();
        down ? inject_pointer_down(0, m) : inject_pointer_up(0, m);
        return;
    }
    Key k = mouse_key(button);
    if (k != Key::None) inject_key(k, down);
}
void Input::inject_scroll(Vec2 notches) {
    // Scroll events are summed, so one NaN would spoil the whole frame's total.
    if (!std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    InputSystem::get().pending.push_back(
        {InputSystem::Pending::Kind::Scroll, Key::None, false, 0, notches});
}
// Takes its place in the queue: events injected before it are applied and then released, and key
// or pointer events injected after it start fresh.
void Input::reset() {
    InputEvent e;
    e.kind = InputEvent::Kind::Reset;
    if (!InputLog::pass(e)) return;
    InputSystem::get().pending.push_back({InputSystem::Pending::Kind::Reset});
}

bool Input::gamepad_connected() {
    return InputSystem::get().gamepad;
}

// Only sets the flag, and at once; gamepad keys that are held stay held.
void Input::set_gamepad_connected(bool connected) {
    InputSystem::get().gamepad = connected;
}

}  // namespace eng
