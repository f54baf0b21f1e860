// Keyboard and gamepad focus over canvas pages, masks and the mouse wheel.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/focus.h"
#include "support/canvas_test.h"

namespace {

using eng::Key;

struct Focus : eng::test::CanvasTest {
    eng::GameObject* element(eng::Transform* parent, const std::string& name, eng::Vec2 pos,
                             eng::Vec2 size = {100, 60}) {
        auto* o = h.create(name, parent);
        auto* rt = o->add_component<eng::RectTransform>();
        rt->size_delta = size;
        rt->set_anchored_position(pos);
        o->add_component<eng::Image>();
        return o;
    }
    eng::Button* button(eng::Transform* parent, const std::string& name, eng::Vec2 pos,
                        int* clicks = nullptr) {
        auto* b = element(parent, name, pos)->add_component<eng::Button>();
        if (clicks) b->on_click.add_listener([clicks] { ++*clicks; });
        return b;
    }
    eng::GameObject* page(const std::string& name) {
        auto* p = h.create(name, &canvas->transform());
        p->add_component<eng::RectTransform>()->fill_parent();
        return p;
    }
    void key(Key k) {
        eng::Input::inject_key(k, true);
        h.step();
        eng::Input::inject_key(k, false);
        h.step(2);
    }
    static std::string focused() {
        auto* f = eng::ui::focused();
        return f ? f->game_object().name : "(none)";
    }
};

}  // namespace

// A 3×2 grid: the arrows go to the nearest control straight ahead and stop at the edges.
TEST_F(Focus, ArrowsMoveByPlaceAndStopAtTheEdge) {
    auto* p = page("Page");
    int clicks = 0;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            button(&p->transform(), "B" + std::to_string(r) + std::to_string(c),
                   {float(c - 1) * 200, float(-r) * 120}, &clicks);
    p->add_component<eng::FocusScope>();
    h.step();
    EXPECT_EQ(focused(), "B00");  // top left
    // Without a default control the first key, Return too, only shows the focus.
    key(Key::Return);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(eng::ui::focus_visible());
    struct Step {
        Key key;
        const char* then;
    } steps[] = {{Key::Right, "B01"}, {Key::Right, "B02"}, {Key::Right, "B02"}, {Key::Down, "B12"},
                 {Key::Down, "B12"},  {Key::Left, "B11"},  {Key::Up, "B01"}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focused(), s.then);
    }
    EXPECT_TRUE(eng::ui::focus_visible());
}

// Return presses through the pointer path; the newest open scope takes the keys, and its back
// keys press its cancel button; a page without a scope never takes them.
TEST_F(Focus, TheNewestScopeTakesReturnAndBack) {
    int under = 0, ok = 0, cancel = 0;
    auto* base = page("Base");
    auto* b = button(&base->transform(), "Under", {0, 0}, &under);
    base->add_component<eng::FocusScope>()->first = b;
    auto* pop = page("Popup");
    pop->add_component<eng::Image>();  // covers the page under it
    pop->set_active(false);
    button(&pop->transform(), "Ok", {0, 100}, &ok);
    auto* no = button(&pop->transform(), "No", {0, -100}, &cancel);
    pop->add_component<eng::FocusScope>()->cancel = no;
    h.step();
    EXPECT_FALSE(eng::ui::focus_visible());
    key(Key::Return);  // the page's default answers at once, as a dialog's does
    EXPECT_EQ(under, 1);
    EXPECT_TRUE(eng::ui::focus_visible());

    pop->set_active(true);
    h.step();
    EXPECT_EQ(focused(), "Ok");
    key(Key::Return);  // the focus stays shown from the page under it
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(under, 1);
    for (Key k : {Key::Escape, Key::Backspace, Key::GamepadB}) key(k);
    EXPECT_EQ(cancel, 3);

    pop->set_active(false);
    base->get_component<eng::FocusScope>()->set_enabled(false);
    h.step();
    EXPECT_EQ(eng::ui::focused(), nullptr);
    key(Key::Return);
    EXPECT_EQ(under, 1);
}

// A masked viewport cuts hits to its rectangle; the wheel scrolls the view under the mouse, and
// a focused control is scrolled into view.
TEST_F(Focus, MasksWheelAndScrollIntoView) {
    auto* view = element(&canvas->transform(), "View", {0, 0}, {400, 100});
    view->add_component<eng::RectMask>();
    auto* content = element(&view->transform(), "Content", {0, 0}, {1600, 100});
    auto* crt = content->get_component<eng::RectTransform>();
    crt->anchor_min = crt->anchor_max = crt->pivot = {0, 0.5f};
    std::vector<eng::Button*> row;
    for (int i = 0; i < 8; ++i) {
        auto* b = button(&content->transform(), "Item" + std::to_string(i), {0, 0});
        auto* rt = b->get_component<eng::RectTransform>();
        rt->anchor_min = rt->anchor_max = {0, 0.5f};
        rt->set_anchored_position({100 + 200 * float(i), 0});
        row.push_back(b);
    }
    auto* scroll = view->add_component<eng::ScrollRect>();
    scroll->content = crt;
    scroll->vertical = false;
    view->add_component<eng::FocusScope>();
    h.step();
    // Item 3 lies right of the viewport: drawn nowhere, hit nowhere.
    EXPECT_FALSE(eng::ui::click(*row[3]));
    h.step();

    eng::Input::inject_pointer_move(
        0, eng::ui::screen_center(*view->get_component<eng::RectTransform>()));
    eng::Input::inject_scroll({0, -2});
    h.step(2);
    EXPECT_NEAR(scroll->normalized_position().x, 2 * scroll->scroll_sensitivity / 1200.0f, 1e-3f);

    ASSERT_TRUE(eng::ui::set_focus(row[7]));
    h.step();
    // The least move that shows it: its right edge (1550) on the viewport's.
    EXPECT_NEAR(scroll->normalized_position().x, 1150.0f / 1200.0f, 1e-3f);
    EXPECT_TRUE(eng::ui::click(*row[7]));
}
