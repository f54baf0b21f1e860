#pragma once
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"

namespace eng {

// Pointer events go to the nearest object, from the hit graphic up through its ancestors, that
// carries an active PointerReceiver; every enabled component of that object gets the hook.
// Drags go to the nearest object whose receiver accepts drags (a button inside a scroll view
// lets the view scroll).
class PointerReceiver : public Component {
public:
    virtual bool receives_press() const { return true; }
    virtual bool receives_drag() const { return false; }
    virtual bool receives_scroll() const { return false; }
    // Pixels a press must travel before a drag begins.
    virtual float drag_threshold() const { return 10.0f; }
    // Called every frame before the frame's pointer events are dispatched.
    virtual void before_pointer_events() {}
    void awake() override;
};

// Listener lists for each pointer event, for elements that are not controls (a fire button
// that reacts on press and on release).
class PointerEvents : public PointerReceiver {
public:
    Event<const PointerEvent&> down, up, click, begin_drag, drag, end_drag;
    bool receives_drag() const override {
        return begin_drag.listener_count() + drag.listener_count() + end_drag.listener_count() > 0;
    }
    void on_pointer_down(const PointerEvent& e) override { down.invoke(e); }
    void on_pointer_up(const PointerEvent& e) override { up.invoke(e); }
    void on_pointer_click(const PointerEvent& e) override { click.invoke(e); }
    void on_begin_drag(const PointerEvent& e) override { begin_drag.invoke(e); }
    void on_drag(const PointerEvent& e) override { drag.invoke(e); }
    void on_end_drag(const PointerEvent& e) override { end_drag.invoke(e); }
};

// An interactive control.
class Selectable : public PointerReceiver {
public:
    bool interactable = true;
    bool navigable = true;  // the keyboard and gamepad focus may land here (engine/ui/focus.h)
    Ref<Graphic> target_graphic;
    bool is_interactable() const { return interactable && is_active_and_enabled(); }
    bool pressed() const { return pressed_ > 0; }
    void on_pointer_down(const PointerEvent&) override { ++pressed_; }
    void on_pointer_up(const PointerEvent&) override { pressed_ = pressed_ > 0 ? pressed_ - 1 : 0; }
    void on_disable() override { pressed_ = 0; }

private:
    int pressed_ = 0;
};

class Button : public Selectable {
public:
    Event<> on_click;
    void on_pointer_click(const PointerEvent&) override {
        if (is_interactable()) on_click.invoke();
    }
};

class Toggle : public Selectable {
public:
    Ref<Graphic> graphic;  // shown while on
    Event<bool> on_value_changed;
    bool is_on() const { return is_on_; }
    void set_is_on(bool on, bool notify = true);
    void on_pointer_click(const PointerEvent&) override {
        if (is_interactable()) set_is_on(!is_on_);
    }
    void awake() override;

private:
    bool is_on_ = false;
};

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectTransform> fill_rect;    // stretched from the start to the value
    Ref<RectTransform> handle_rect;  // placed at the value
    Event<float> on_value_changed;

    float min_value() const { return min_; }
    float max_value() const { return max_; }
    bool whole_numbers() const { return whole_; }
    void set_range(float min, float max);  // swapped if reversed; the value is re-clamped
    void set_whole_numbers(bool w);
    float value() const { return value_; }
    void set_value(float v);  // clamped (and rounded), listeners called if it changed
    void set_value_without_notify(float v);
    float normalized_value() const;
    void set_normalized_value(float t);

    bool receives_drag() const override { return true; }
    float drag_threshold() const override { return 0; }
    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;

private:
    float clamp_value(float v) const;
    void set_from_pointer(Vec2 screen);
    void update_visuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

class Scrollbar : public Selectable {
public:
    SlideDirection direction = SlideDirection::LeftToRight;
    Ref<RectTransform> handle_rect;
    Event<float> on_value_changed;
    int number_of_steps = 0;  // 0 or 1: continuous

    float value() const { return value_; }
    void set_value(float v);  // 0..1, snapped to steps
    void set_value_without_notify(float v);
    float size() const { return size_; }
    void set_size(float s);  // 0..1

    bool receives_drag() const override { return true; }
    float drag_threshold() const override { return 0; }
    void on_pointer_down(const PointerEvent& e) override;
    void on_drag(const PointerEvent& e) override;

private:
    void set_from_pointer(Vec2 screen);
    void update_visuals();
    float value_ = 0, size_ = 0.2f;
};

// Hides the parts of its descendants outside its own rectangle, for drawing and for the
// pointer alike (a scroll view's viewport).
class RectMask : public Component {};

// A view that scrolls its content by dragging and by the mouse wheel, clamped so the content
// covers the viewport.
class ScrollRect : public PointerReceiver {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this element
    bool horizontal = true;
    bool vertical = true;
    float scroll_sensitivity = 60;  // canvas units per wheel notch
    Ref<Scrollbar> horizontal_scrollbar, vertical_scrollbar;
    Event<Vec2> on_value_changed;

    // 0..1 per axis: 0 shows the left / bottom end of the content.
    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 p);

    // A scrollbar moved by code or by the pointer moves the content before the frame's pointer
    // events.
    void before_pointer_events() override;
    // Moves the content the least that shows all of `element` (a descendant of the content).
    void scroll_into_view(const RectTransform& element);

    bool receives_press() const override { return false; }
    bool receives_drag() const override { return true; }
    bool receives_scroll() const override { return true; }
    void on_drag(const PointerEvent& e) override;
    // A notch up shows more of the top, a notch right more of the right; a horizontal-only
    // view takes the vertical wheel too (down moves towards the end).
    void on_scroll(const PointerEvent& e) override;

private:
    void move_content(Vec2 canvas_units);
    RectTransform* view() const;
    void clamp_content();
    void sync_scrollbars();
};

}  // namespace eng
