/*
 * Checks canvas layout, hit testing and the pointer-driven controls against pixel positions worked
 * out by hand. Tests build small canvases through the fixture; layout and hit queries answer at
 * once, while pointer input is queued and takes effect when the harness steps. The expected
 * numbers rest on a screen whose centre is (960, 540), with y growing upwards and one canvas unit
 * to a pixel unless a test changes the scale.
 */
#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Canvases with a higher order lie in front. Within a canvas, later siblings lie above earlier
// ones, so the order in which a test creates its elements matters.
struct UiTest : ::testing::Test {
    eng::test::Harness h;
    GameObject* make_canvas(const std::string& name, int order = 0) {
        GameObject* o = h.create(name);
        auto* c = o->add_component<Canvas>();
        c->sort_order = order;
        o->add_component<RectTransform>();
        return o;
    }
    // An element centred at `pos` (canvas units from the parent's centre) with an image.
    GameObject* element(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject* o = h.create(name, &parent->transform());
        auto* rt = o->add_component<RectTransform>();
        rt->set_anchored_position(pos);
        rt->size_delta = size;
        // The image is what a raycast finds; without it the pointer would pass through the
        // element.
        o->add_component<Image>();
        return o;
    }
};

}  // namespace

TEST_F(UiTest, WorldRectFollowsAnchorsPivotScaleAndParents) {
    GameObject* canvas = make_canvas("Canvas");
    GameObject* panel = element(canvas, "Panel", {100, 50}, {400, 200});
    auto* prt = panel->get_component<RectTransform>();
    EXPECT_EQ(prt->world_rect(), (Rect{960 + 100 - 200, 540 + 50 - 100, 400, 200}));

    // Stretched child with a margin, pivot at its lower left.
    GameObject* child = h.create("Child", &panel->transform());
    auto* crt = child->add_component<RectTransform>();
    // The anchors span the panel, so the size is the panel's plus size_delta: 400 - 20 by 200 -
    // 20. The pivot sits 10 units in from the panel's lower left corner (860, 490), which gives
    // (870, 500).
    crt->anchor_min = {0, 0};
    crt->anchor_max = {1, 1};
    crt->size_delta = {-20, -20};
    crt->pivot = {0, 0};
    crt->set_anchored_position({10, 10});
    EXPECT_EQ(crt->world_rect(), (Rect{870, 500, 380, 180}));
    EXPECT_EQ(crt->size(), (Vec2{380, 180}));

    // Scaling the panel scales the child about the panel's pivot.
    panel->transform().set_local_scale({0.5f, 0.5f, 1});
    // The panel's pivot is its centre, (1060, 590), and distances from it halve. The child's left
    // edge was 190 to the left of it and is now 95, at 965; its bottom goes from 90 below to 45
    // below, at 545.
    EXPECT_EQ(prt->world_rect(), (Rect{960, 540, 200, 100}));
    EXPECT_EQ(crt->world_rect(), (Rect{965, 545, 190, 90}));

    // Scale with screen: a 960 x 540 screen halves canvas units.
    canvas->get_component<Canvas>()->scale_with_screen = true;
    panel->transform().set_local_scale({1, 1, 1});
    Screen::set_size(960, 540);
    EXPECT_FLOAT_EQ(prt->scale_factor(), 0.5f);
    // Position, offset and extent all shrink by the factor, whereas size() stays in canvas units
    // and so still reports 400 x 200.
    EXPECT_EQ(prt->world_rect(), (Rect{480 + 50 - 100, 270 + 25 - 50, 200, 100}));
    EXPECT_EQ(prt->size(), (Vec2{400, 200}));
}

TEST_F(UiTest, HitTestingIsFrontToBack) {
    GameObject* back = make_canvas("Back", 0);
    GameObject* front = make_canvas("Front", 5);
    GameObject* a = element(back, "A", {0, 0}, {300, 300});
    GameObject* b = element(back, "B", {0, 0}, {100, 100});           // later sibling: above A
    GameObject* over = element(front, "Over", {100, 0}, {100, 100});  // overlaps A's right edge
    // A spans x 810..1110, B 910..1010 and Over 1010..1110. The centre therefore meets A and B but
    // not Over, and x = 1050 meets A and Over but not B.
    Vec2 centre{960, 540};

    auto hits = ui::raycast(centre);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->game_object(), b);
    EXPECT_EQ(&hits[1]->game_object(), a);
    EXPECT_EQ(&ui::hit({1050, 540})->game_object(), over);  // the later canvas wins over A

    // An image that is no raycast target lets the pointer through to what lies behind; an inactive
    // object drops out altogether. Both count from the very next query, with no step between.
    b->get_component<Image>()->raycast_target = false;
    EXPECT_EQ(&ui::hit(centre)->game_object(), a);
    a->set_active(false);
    EXPECT_EQ(ui::hit(centre), nullptr);
    front->get_component<Canvas>()->sort_order = -1;  // now behind "Back"
    a->set_active(true);
    EXPECT_EQ(&ui::hit({1050, 540})->game_object(), a);
    EXPECT_EQ(ui::hit({2000, 540}), nullptr);
}

TEST_F(UiTest, ButtonClickGoesThroughPointerEvents) {
    GameObject* canvas = make_canvas("Canvas");
    GameObject* btn = element(canvas, "Btn_Next", {-300, 0}, {200, 80});
    auto* button = btn->add_component<Button>();
    // The label covers the whole button and, as its child, lies in front, so the click lands on
    // the label and has to be passed up to the button.
    GameObject* label = element(btn, "Label", {0, 0}, {200, 80});  // a child graphic over it
    (void)label;
    int clicks = 0;
    button->on_click.add_listener([&] { ++clicks; });

    EXPECT_TRUE(ui::click(*button));
    EXPECT_EQ(clicks, 0);  // delivered at the next frame
    h.step();
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released elsewhere: no click.
    Vec2 c = ui::screen_center(*button);
    Input::inject_pointer_down(1, c);
    h.step();
    EXPECT_TRUE(button->pressed());
    // The button spans x 560..760 and y 500..580, so (10, 10) is well outside. The release must
    // still reach the button that took the press, or it would stay pressed.
    Input::inject_pointer_up(1, {10, 10});
    h.step();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 1);

    // Not interactable, or covered by a later element: no click.
    button->interactable = false;
    ui::click(*button);
    h.step();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    // A later sibling centred on the button hides it completely; click() then reports false
    // instead of pressing what is in front.
    element(canvas, "Cover", {-300, 0}, {500, 500});
    EXPECT_FALSE(ui::click(*button));
    h.step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, DragInsideAScrollViewScrollsIt) {
    GameObject* canvas = make_canvas("Canvas");
    GameObject* view = element(canvas, "View", {0, 0}, {400, 400});
    auto* scroll = view->add_component<ScrollRect>();
    GameObject* content = element(view, "Content", {0, 0}, {400, 1200});
    scroll->content = content->get_component<RectTransform>();
    scroll->horizontal = false;
    auto* btn = element(content, "Item", {0, 0}, {200, 100})->add_component<Button>();
    int clicks = 0;
    btn->on_click.add_listener([&] { ++clicks; });
    // Content starts centred (overhanging 400 above and below); it is clamped on the first drag.
    Vec2 c = ui::screen_center(*btn);
    // Press, move and release arrive in one frame and must be handled in order. The 50 pixel move
    // turns the press into a drag, which the scroll view takes over, so the button under the
    // finger gets no click.
    Input::inject_pointer_down(0, c);
    Input::inject_pointer_move(0, c + Vec2{0, 50});
    Input::inject_pointer_up(0, c + Vec2{0, 50});
    h.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(content->get_component<RectTransform>()->anchored_position(), (Vec2{0, 50}));
    // The content is 800 taller than the view, so its centre can travel from -400 to 400, and the
    // drag to 50 stayed inside that. At the top end the content hangs down, its top edge on the
    // view's: 600 - 400 = 200.
    scroll->set_normalized_position({0, 1});  // top end
    EXPECT_FLOAT_EQ(scroll->normalized_position().y, 1.0f);
    EXPECT_FLOAT_EQ(content->get_component<RectTransform>()->anchored_position().y, -400.0f);
}

TEST_F(UiTest, SliderAndFillClamp) {
    GameObject* canvas = make_canvas("Canvas");
    GameObject* s = element(canvas, "Slider", {0, 0}, {400, 40});
    auto* slider = s->add_component<Slider>();
    slider->set_range(0, 10);
    std::vector<float> seen;
    slider->on_value_changed.add_listener([&](float v) { seen.push_back(v); });
    // Values outside the range are clamped before listeners hear of them, so 12 is seen as 10 and
    // -3 as 0.
    slider->set_value(12);
    EXPECT_EQ(slider->value(), 10.0f);
    slider->set_value(-3);
    EXPECT_EQ(slider->value(), 0.0f);
    slider->set_whole_numbers(true);
    slider->set_value(2.6f);
    EXPECT_EQ(slider->value(), 3.0f);
    slider->set_value(3.2f);  // rounds to the same value: no notification
    EXPECT_EQ(seen, (std::vector<float>{10, 0, 3}));

    // Pressing at three quarters of the track.
    Input::inject_pointer_down(0, {960 + 100, 540});
    h.step();
    EXPECT_EQ(slider->value(), 8.0f);  // 7.5 rounded
    // x = 500 lies left of the track. The slider keeps following the pointer that pressed it and
    // clamps to the low end.
    Input::inject_pointer_move(0, {500, 540});
    h.step();
    EXPECT_EQ(slider->value(), 0.0f);
    Input::inject_pointer_up(0, {500, 540});
    h.step();

    auto* img = s->get_component<Image>();
    // NaN needs its own case, because it compares false with both limits and would slip through a
    // plain clamp. It counts as empty.
    for (auto [in, out] :
         std::vector<std::pair<float, float>>{{1.5f, 1}, {-0.2f, 0}, {0.3f, 0.3f}, {NAN, 0}}) {
        img->set_fill_amount(in);
        EXPECT_EQ(img->fill_amount(), out);
    }
}

TEST_F(UiTest, ToggleAndPointerEventsListeners) {
    GameObject* canvas = make_canvas("Canvas");
    GameObject* t = element(canvas, "Toggle", {0, 0}, {50, 50});
    auto* check = element(t, "Check", {0, 0}, {40, 40})->get_component<Image>();
    // Keeps the check mark from catching the click, which then lands on the toggle's own image.
    check->raycast_target = false;
    auto* toggle = t->add_component<Toggle>();
    toggle->graphic = check;
    toggle->set_is_on(false);
    ui::click(*toggle);
    h.step();
    EXPECT_TRUE(toggle->is_on());
    EXPECT_TRUE(check->enabled());

    GameObject* fire = element(canvas, "Fire", {500, 0}, {100, 100});
    auto* ev = fire->add_component<PointerEvents>();
    std::vector<std::string> log;
    ev->down.add_listener([&](const PointerEvent&) { log.push_back("down"); });
    ev->up.add_listener([&](const PointerEvent&) { log.push_back("up"); });
    Input::inject_pointer_down(3, ui::screen_center(*ev));
    h.step(3);
    // The release happens far from the element, yet it goes to the one that took the press. The
    // three frames of holding in between add no further down event.
    Input::inject_pointer_up(3, {0, 0});
    h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(UiTest, ScrollbarFollowsPointerInSteps) {
    GameObject* canvas = make_canvas("Canvas");
    GameObject* s = element(canvas, "Scrollbar", {0, 0}, {40, 400});  // y 340..740
    auto* bar = s->add_component<Scrollbar>();
    bar->direction = SlideDirection::BottomToTop;
    bar->set_size(0.5f);
    auto* handle = h.create("Handle", &s->transform())->add_component<RectTransform>();
    bar->handle_rect = handle;
    bar->number_of_steps = 5;
    std::vector<float> seen;
    bar->on_value_changed.add_listener([&](float v) { seen.push_back(v); });
    // The handle's centre follows the pointer over the free half of the track.
    Input::inject_pointer_down(0, {960, 340 + 100 + 200 * 0.6f});
    h.step();
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);  // 0.6 snapped to quarters
    // The handle's lower anchor is value * (1 - size) = 0.5 * 0.5 = 0.25, and the upper one lies
    // size above it.
    EXPECT_FLOAT_EQ(handle->anchor_min.y, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchor_max.y, 0.75f);
    Input::inject_pointer_move(0, {960, 2000});
    Input::inject_pointer_up(0, {960, 2000});
    h.step();
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
    // Listeners get the snapped value, not the raw 0.6, and the release at the spot already
    // reached adds no third call.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
}
