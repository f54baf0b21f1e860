/*
 * Turns pointer events, injected values and keyboard axes into the readings of on-screen sticks
 * and look pads. Injections are first offered to InputLog::pass as events and take effect only
 * when it returns true. A stick works out its reading on demand from the source that ranks
 * highest, while a pad adds up movement over a frame, so before_pointer_events has to run ahead of
 * that frame's drags. The free functions turn fingers into pointers, feed the active pads and
 * decide whether a press belongs to the view.
 */
#include "engine/input/touch_controls.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {
// Not-a-number or infinite input reads as centred. Dividing only above length 1 also keeps a zero
// vector from being divided by zero.
Vec2 clamp_unit(Vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {0, 0};
    float l = glm::length(v);
    return l > 1 ? v / l : v;
}
}  // namespace

// An injected value beats a held pointer, which beats the keyboard. The dead zone cuts without
// rescaling: at 0.25, a length of 0.2 reads 0 and 0.5 stays 0.5.
Vec2 Joystick::value() const {
    if (!is_active_and_enabled()) return {0, 0};
    Vec2 v{0, 0};
    if (injected_)
        v = *injected_;
    else if (pointer_ >= 0)
        v = pointer_value_;
    else if (use_keyboard_axes)
        v = clamp_unit({Input::get_axis("Horizontal"), Input::get_axis("Vertical")});
    return glm::length(v) < dead_zone ? Vec2{0, 0} : v;
}

void Joystick::inject(Vec2 v) {
    InputEvent e;
    e.kind = InputEvent::Kind::Stick;
    e.name = game_object().name;
    e.value = v;
    if (InputLog::pass(e)) injected_ = clamp_unit(v);
}
void Joystick::clear_injection() {
    InputEvent e;
    e.kind = InputEvent::Kind::StickClear;
    e.name = game_object().name;
    if (InputLog::pass(e)) injected_.reset();
}
void TouchPad::inject_delta(Vec2 pixels) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pad;
    e.name = game_object().name;
    e.value = pixels;
    if (InputLog::pass(e)) injected_ += pixels;
}

// On an element 200 by 100 centred at (300, 200), a press at (350, 200) gives (0.5, 0).
void Joystick::set_from(Vec2 screen) {
    auto* rt = get_component<RectTransform>();
    if (!rt) return;
    Rect r = rt->world_rect();
    Vec2 half = r.size() * 0.5f;
    if (half.x <= 0 || half.y <= 0) return;
    pointer_value_ = clamp_unit((screen - r.center()) / half);
}

void Joystick::on_pointer_down(const PointerEvent& e) {
    if (pointer_ >= 0) return;  // a second finger on the same stick is ignored
    pointer_ = e.pointer_id;
    set_from(e.position);
}
void Joystick::on_drag(const PointerEvent& e) {
    if (e.pointer_id == pointer_) set_from(e.position);
}
void Joystick::on_pointer_up(const PointerEvent& e) {
    if (e.pointer_id != pointer_) return;
    pointer_ = -1;
    pointer_value_ = {0, 0};
}
void Joystick::on_disable() {
    pointer_ = -1;
    pointer_value_ = {0, 0};
}

// Assigning drops last frame's drags; clearing injected_ makes each injection count for one frame.
void TouchPad::before_pointer_events() {
    value_ = is_active_and_enabled() ? injected_ * sensitivity : Vec2{0, 0};
    injected_ = {0, 0};
}
void TouchPad::on_pointer_down(const PointerEvent& e) {
    if (pointer_ < 0) pointer_ = e.pointer_id;
}
void TouchPad::on_drag(const PointerEvent& e) {
    if (e.pointer_id == pointer_) value_ += e.delta * sensitivity;
}
void TouchPad::on_pointer_up(const PointerEvent& e) {
    if (e.pointer_id == pointer_) pointer_ = -1;
}
void TouchPad::on_disable() {
    pointer_ = -1;
    value_ = {0, 0};
    injected_ = {0, 0};
}

// The result lies in 1..1000000: finger 0 becomes 1, finger 2500007 becomes 500008.
int finger_pointer_id(uint64_t finger) {
    // Systems number fingers from 0 or from a large base; either way a small id above the mouse.
    return 1 + int(finger % 1000000u);
}

void touch_finger(FingerPhase phase, uint64_t finger, Vec2 pos) {
    const int id = finger_pointer_id(finger);
    switch (phase) {
        case FingerPhase::Down:
            Input::inject_pointer_down(id, pos);
            break;
        case FingerPhase::Move:
            Input::inject_pointer_move(id, pos);
            break;
        case FingerPhase::Up:
            Input::inject_pointer_up(id, pos);
            break;
    }
}

void drag_look_pads(Vec2 pixels) {
    for (TouchPad* p : find_objects_of_type<TouchPad>())
        if (p->is_active_and_enabled()) p->inject_delta(pixels);
}

bool any_look_pad_active() {
    for (TouchPad* p : find_objects_of_type<TouchPad>())
        if (p->is_active_and_enabled()) return true;
    return false;
}

bool press_opens_view(Vec2 pos) {
    Graphic* g = ui::hit(pos);
    if (!g) return true;
    auto* receiver = g->get_component_in_parent<PointerReceiver>();
    return receiver && dynamic_cast<TouchPad*>(receiver) != nullptr;
}

bool page_over_view() {
    return !press_opens_view({float(Screen::width()) * 0.5f, float(Screen::height()) * 0.5f});
}

}  // namespace eng
