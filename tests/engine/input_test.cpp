/*
 * Plays injected keys, axes and pointers into the engine and checks what the input queries and the
 * on-screen controls then report. Key and pointer events are queued with an inject call and read
 * after the harness steps a frame, so the checks depend on which frame they run in. Axis
 * injections and the joystick's own injection are read back without a step. The fixture places a
 * control on a canvas so that pointers can be aimed at its centre.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/touch_controls.h"
#include "engine/ui/ui.h"
#include "support/canvas_test.h"
#include "support/harness.h"

using namespace eng;

TEST(Input, KeysDownHeldUp) {
    eng::test::Harness h;
    // Names match whatever their case, and an unknown one gives Key::None.
    EXPECT_EQ(key_from_name("Space"), Key::Space);
    EXPECT_EQ(key_from_name("f12"), Key::F12);
    EXPECT_EQ(key_from_name("w"), Key::W);
    EXPECT_EQ(key_from_name("nonsense"), Key::None);
    Input::inject_key("space", true);
    h.step();
    EXPECT_TRUE(Input::get_key_down(Key::Space));
    EXPECT_TRUE(Input::get_key("space"));
    h.step();
    // The down edge lasts one frame; the held state goes on until the release.
    EXPECT_FALSE(Input::get_key_down(Key::Space));
    EXPECT_TRUE(Input::get_key(Key::Space));
    Input::inject_key(Key::Space, false);
    h.step();
    EXPECT_TRUE(Input::get_key_up(Key::Space));
    EXPECT_FALSE(Input::get_key(Key::Space));
    // A tap within one frame is seen as down and up.
    Input::inject_key(Key::E, true);
    Input::inject_key(Key::E, false);
    h.step();
    EXPECT_TRUE(Input::get_key_down(Key::E));
    EXPECT_TRUE(Input::get_key_up(Key::E));
    EXPECT_FALSE(Input::get_key(Key::E));
}

TEST(Input, AxesFromKeysSmoothedRawAndInjected) {
    eng::test::Harness h;
    Input::inject_key(Key::D, true);
    h.step();
    EXPECT_EQ(Input::get_axis_raw("Horizontal"), 1.0f);
    // The smoothed axis climbs by 3 per second: one frame of 1/60 s gives 0.05, and half a second
    // is more than the 1/3 s needed to reach 1.
    EXPECT_NEAR(Input::get_axis("Horizontal"), 3.0f / 60, 1e-4f);
    h.run_for(0.5f);
    EXPECT_EQ(Input::get_axis("Horizontal"), 1.0f);
    Input::inject_key(Key::D, false);
    Input::inject_key(Key::A, true);
    h.step();
    EXPECT_LT(Input::get_axis("Horizontal"), 0.0f);  // snaps through zero on reversal
    Input::inject_axis("Vertical", 2.0f);
    h.step();
    // The injected 2 is limited to 1 for both readers.
    EXPECT_EQ(Input::get_axis("Vertical"), 1.0f);
    EXPECT_EQ(Input::get_axis_raw("Vertical"), 1.0f);
    Input::release_axis("Vertical");
    EXPECT_EQ(Input::get_axis("Vertical"), 0.0f);
    EXPECT_EQ(Input::get_axis("Jump"), 0.0f);  // unknown: 0 and an error line
}

TEST(Input, PointersAndTouches) {
    eng::test::Harness h;
    Input::inject_pointer_down(0, {10, 20});
    Input::inject_pointer_down(4, {100, 100});
    h.step();
    EXPECT_TRUE(Input::get_mouse_button_down(0));
    EXPECT_EQ(Input::mouse_position(), (Vec2{10, 20}));
    ASSERT_EQ(Input::touch_count(), 2);
    // get_touch takes a place in the list, not a pointer id: pointer 4 is touch 1.
    EXPECT_EQ(Input::get_touch(1).phase, TouchPhase::Began);
    Input::inject_pointer_move(4, {110, 95});
    h.step();
    EXPECT_EQ(Input::get_touch(1).delta, (Vec2{10, -5}));
    EXPECT_EQ(Input::get_touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::Stationary);
    Input::inject_pointer_up(0, {10, 20});
    h.step();
    EXPECT_TRUE(Input::get_mouse_button_up(0));
    EXPECT_EQ(Input::get_touch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for the frame of its end, then leaves the list.
    h.step();
    EXPECT_EQ(Input::touch_count(), 1);
}

namespace {

struct TouchControls : eng::test::CanvasTest {
    template <class T>
    T* control(Vec2 pos, Vec2 size) {
        GameObject* o = h.create("Control", &canvas->transform());
        auto* rt = o->add_component<RectTransform>();
        rt->set_anchored_position(pos);
        rt->size_delta = size;
        o->add_component<Image>();
        return o->add_component<T>();
    }
};

}  // namespace

TEST_F(TouchControls, JoystickFollowsItsPointer) {
    auto* stick = control<Joystick>({-600, -200}, {200, 200});
    Vec2 c = ui::screen_center(*stick);
    Input::inject_pointer_down(2, c + Vec2{50, 0});
    h.step();
    // The control is 200 wide, so its rim is 100 from the centre and an offset of 50 reads 0.5.
    EXPECT_EQ(stick->value(), (Vec2{0.5f, 0}));
    Input::inject_pointer_move(2, c + Vec2{0, 300});  // beyond the rim: clamped
    h.step();
    EXPECT_NEAR(stick->y(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick->x(), 0.0f, 1e-5f);
    Input::inject_pointer_up(2, c);
    h.step();
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));

    stick->inject({3, 4});
    // An injected vector longer than 1 is scaled to unit length: {3, 4} has length 5, giving 0.6
    // and 0.8.
    EXPECT_NEAR(stick->x(), 0.6f, 1e-5f);
    stick->set_enabled(false);
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
    stick->set_enabled(true);
    stick->clear_injection();
    stick->use_keyboard_axes = true;
    Input::inject_axis("Horizontal", -1);
    EXPECT_EQ(stick->value(), (Vec2{-1, 0}));
}

TEST_F(TouchControls, TouchPadGivesDragDeltaTimesSensitivityPerFrame) {
    auto* pad = control<TouchPad>({400, 0}, {600, 600});
    pad->sensitivity = 0.5f;
    Vec2 c = ui::screen_center(*pad);
    Input::inject_pointer_down(1, c);
    h.step();
    // The frame of the press has no earlier position to drag from.
    EXPECT_EQ(pad->value(), (Vec2{0, 0}));
    Input::inject_pointer_move(1, c + Vec2{20, -10});
    h.step();
    EXPECT_EQ(pad->value(), (Vec2{10, -5}));
    h.step();  // held still
    EXPECT_EQ(pad->value(), (Vec2{0, 0}));

    pad->inject_delta({4, 8});
    h.step();
    // Injected deltas pass through the sensitivity too: {4, 8} times 0.5.
    EXPECT_EQ(pad->value(), (Vec2{2, 4}));

    pad->set_enabled(false);
    // The pointer is still down here, so it is the disabled pad that makes the value zero.
    Input::inject_pointer_move(1, c + Vec2{100, 100});
    h.step();
    EXPECT_EQ(pad->value(), (Vec2{0, 0}));
}
