#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/input/touch_controls.h"
#include "engine/render/desktop.h"
#include "engine/ui/ui.h"
#include "support/harness.h"
#include "support/window_events.h"

namespace {

using RenderDesktop = eng::test::WindowEvents;

TEST_F(RenderDesktop, KeysDriveAxesAndActions) {
    key(SDL_SCANCODE_W, true);
    key(SDL_SCANCODE_R, true);
    frame();
    EXPECT_EQ(eng::Input::get_axis_raw("Vertical"), 1.0f);
    EXPECT_TRUE(eng::Actions::down("Reload"));
    key(SDL_SCANCODE_R, false);
    key(SDL_SCANCODE_W, false);
    key(SDL_SCANCODE_LEFT, true);
    frame();
    EXPECT_TRUE(eng::Actions::up("Reload"));
    EXPECT_EQ(eng::Input::get_axis_raw("Vertical"), 0.0f);
    EXPECT_EQ(eng::Input::get_axis_raw("Horizontal"), -1.0f);
    button(10, 10, true, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_TRUE(eng::Actions::held("Zoom"));
}

// A left click lands on the canvas button under the pointer (window y runs down, the screen's
// up), and the window closing ends the loop.
TEST_F(RenderDesktop, LeftClickPressesCanvasButtonsAndCloseEndsTheLoop) {
    auto* root = h.create("Canvas");
    root->add_component<eng::Canvas>();
    root->add_component<eng::RectTransform>();
    auto* b = h.create("Button", &root->transform());
    auto* rt = b->add_component<eng::RectTransform>();
    rt->anchor_min = rt->anchor_max = rt->pivot = {0, 0};
    rt->size_delta = {100, 50};
    b->add_component<eng::Image>();
    auto* btn = b->add_component<eng::Button>();
    int clicks = 0;
    btn->on_click.add_listener([&] { ++clicks; });
    frame();
    int w = 0, hgt = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(desktop->window().native()), &w, &hgt);
    ASSERT_GT(hgt, 60);
    button(50, 10, true);  // the top of the window: misses the button at the bottom
    button(50, 10, false);
    frame();
    EXPECT_EQ(clicks, 0);
    button(50, hgt - 20, true);
    button(50, hgt - 20, false);
    frame();
    EXPECT_EQ(clicks, 1);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(frame());
}

// Each finger on a touch screen is a pointer of its own: two thumbs press two buttons at once,
// and a finger numbered 0 counts like any other.
TEST_F(RenderDesktop, FingersPressCanvasButtonsEachOnItsOwn) {
    auto* root = h.create("Canvas");
    root->add_component<eng::Canvas>();
    root->add_component<eng::RectTransform>();
    int clicks[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        auto* b = h.create(side ? "Right" : "Left", &root->transform());
        auto* rt = b->add_component<eng::RectTransform>();
        rt->anchor_min = rt->anchor_max = rt->pivot = {float(side), 0};
        rt->size_delta = {100, 50};
        b->add_component<eng::Image>();
        b->add_component<eng::Button>()->on_click.add_listener([&clicks, side] { ++clicks[side]; });
    }
    frame();
    finger(0, SDL_FINGERDOWN, 0.1f, 0.95f);
    finger(5, SDL_FINGERDOWN, 0.9f, 0.95f);
    frame();
    finger(0, SDL_FINGERMOTION, 0.11f, 0.95f);
    finger(0, SDL_FINGERUP, 0.11f, 0.95f);
    finger(5, SDL_FINGERUP, 0.9f, 0.95f);
    frame();
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
    // The top of the window holds no button.
    finger(3, SDL_FINGERDOWN, 0.1f, 0.05f);
    finger(3, SDL_FINGERUP, 0.1f, 0.05f);
    frame();
    EXPECT_EQ(clicks[0], 1);
}

// Losing focus lets go of everything held, so no key sticks down.
TEST_F(RenderDesktop, FocusLossReleasesHeldKeys) {
    key(SDL_SCANCODE_D, true);
    frame();
    ASSERT_EQ(eng::Input::get_axis_raw("Horizontal"), 1.0f);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    frame();
    EXPECT_EQ(eng::Input::get_axis_raw("Horizontal"), 0.0f);
}

}  // namespace
