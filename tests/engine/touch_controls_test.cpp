// Several fingers on the touch controls at once, as a phone plays: one moves, one looks, one
// fires, each control following its own finger only.
#include "engine/input/touch_controls.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "support/canvas_test.h"
#include "support/harness.h"

using namespace eng;

namespace {

struct MultiTouchControls : eng::test::CanvasTest {
    GameObject* place(const char* name, Vec2 pos, Vec2 size) {
        GameObject* o = h.create(name, &canvas->transform());
        auto* rt = o->add_component<RectTransform>();
        rt->set_anchored_position(pos);
        rt->size_delta = size;
        o->add_component<Image>();
        return o;
    }
};

}  // namespace

TEST_F(MultiTouchControls, MoveLookAndFireFollowTheirOwnFingersInTheSameFrames) {
    auto* stick = place("Move", {-500, -150}, {300, 300})->add_component<Joystick>();
    auto* look = place("Look", {250, 100}, {400, 300})->add_component<TouchPad>();
    // The fire control both fires (pressed) and aims (dragged), as the HUD's does.
    GameObject* fire_obj = place("Fire", {500, -150}, {200, 200});
    auto* fire_pad = fire_obj->add_component<TouchPad>();
    fire_obj->add_component<Joystick>();
    const Vec2 s = ui::screen_center(*stick), l = ui::screen_center(*look),
               f = ui::screen_center(*fire_pad);

    Input::inject_pointer_down(1, s);
    Input::inject_pointer_down(2, l);
    Input::inject_pointer_down(3, f);
    h.step();
    EXPECT_TRUE(stick->is_pressed());
    EXPECT_TRUE(look->is_pressed());
    EXPECT_TRUE(fire_pad->is_pressed());

    // Every finger moves in the same frame.
    Input::inject_pointer_move(1, s + Vec2{0, 75});
    Input::inject_pointer_move(2, l + Vec2{30, -12});
    Input::inject_pointer_move(3, f + Vec2{-8, 4});
    h.step();
    EXPECT_NEAR(stick->x(), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(stick->y()), 0.5f, 1e-5f);
    EXPECT_EQ(look->value(), (Vec2{30, -12}));
    EXPECT_EQ(fire_pad->value(), (Vec2{-8, 4}));

    // A fourth finger landing on the stick takes nothing from the first.
    Input::inject_pointer_down(4, s + Vec2{-150, 0});
    Input::inject_pointer_move(2, l + Vec2{40, -12});
    h.step();
    EXPECT_NEAR(std::abs(stick->y()), 0.5f, 1e-5f);
    EXPECT_EQ(look->value(), (Vec2{10, 0}));

    // Lifting the look finger leaves moving and firing as they were.
    Input::inject_pointer_up(4, s + Vec2{-150, 0});
    Input::inject_pointer_up(2, l + Vec2{40, -12});
    Input::inject_pointer_move(1, s + Vec2{150, 0});
    h.step();
    EXPECT_FALSE(look->is_pressed());
    EXPECT_EQ(look->value(), (Vec2{0, 0}));
    EXPECT_NEAR(stick->x(), 1.0f, 1e-5f);
    EXPECT_TRUE(fire_pad->is_pressed());

    Input::inject_pointer_up(1, s);
    Input::inject_pointer_up(3, f);
    h.step();
    EXPECT_EQ(stick->value(), (Vec2{0, 0}));
    EXPECT_FALSE(fire_pad->is_pressed());
}
