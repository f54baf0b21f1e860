#pragma once
// On-screen touch controls. Each sits on a UI element (with a RectTransform) and reads the
// pointers that press inside it; tests and the bot can inject values instead.
#include <cstdint>
#include <optional>

#include "engine/ui/controls.h"

namespace eng {

// A stick: x and y in -1..1 from the press position relative to the element's centre (the
// element's half-size is full deflection, the length is clamped to 1). Released: 0.
class Joystick : public PointerReceiver {
public:
    float dead_zone = 0;             // lengths below it read 0
    bool use_keyboard_axes = false;  // with no press or injection: the "Horizontal"/"Vertical" axes

    Vec2 value() const;
    float x() const { return value().x; }
    float y() const { return value().y; }
    bool is_pressed() const { return pointer_ >= 0; }

    // Holds a value (clamped to the unit circle) until clear_injection().
    void inject(Vec2 v);
    void clear_injection();

    bool receives_drag() const override { return true; }
    float drag_threshold() const override { return 0; }
    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void on_disable() override;

private:
    void set_from(Vec2 screen);
    Vec2 pointer_value_{0, 0};
    int pointer_ = -1;
    std::optional<Vec2> injected_;
};

// A look pad: each frame, the drag movement of the pointer pressing it (screen pixels) times
// sensitivity. The value holds from one frame's pointer events until the next frame's.
class TouchPad : public PointerReceiver {
public:
    float sensitivity = 1.0f;

    Vec2 value() const { return value_; }
    float x() const { return value_.x; }
    float y() const { return value_.y; }
    // Overwrites this frame's value (another component zeroing the pad).
    void set_value(Vec2 v) { value_ = v; }
    bool is_pressed() const { return pointer_ >= 0; }

    // Adds a drag movement in pixels to the next frame's value (times sensitivity).
    void inject_delta(Vec2 pixels);

    bool receives_drag() const override { return true; }
    float drag_threshold() const override { return 0; }
    void before_pointer_events() override;
    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;
    void on_pointer_up(const PointerEvent& e) override;
    void on_disable() override;

private:
    Vec2 value_{0, 0};
    Vec2 injected_{0, 0};
    int pointer_ = -1;
};

// A finger on a touch screen is a pointer of its own (ids from 1; the mouse is 0), so a stick,
// the look pad and the fire pad can each be held by one finger at the same time.
enum class FingerPhase { Down, Move, Up };
void touch_finger(FingerPhase phase, uint64_t finger, Vec2 pos);
int finger_pointer_id(uint64_t finger);

// Mouse and right-stick looking: the drag goes to every active look pad, as a finger on it would.
void drag_look_pads(Vec2 pixels);
bool any_look_pad_active();

// Whether a press at `pos` may hand the mouse to the view: it lands on the open view or a look
// pad, not on a control or a page.
bool press_opens_view(Vec2 pos);
// A page (anything that takes presses) covers the middle of the screen: the pointer stays free
// for its buttons.
bool page_over_view();

}  // namespace eng
