// The menu scene driven as a player drives it: ui clicks, keys and gamepad focus.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/harness.h"
#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/rewarded_video.h"
#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui.h"
#include "game/menus/LevelSelectionHandler.h"
#include "game/menus/MenuHandler.h"
#include "game/menus/UpgradeManager.h"
#include "game/scenes/Run.h"
#include "game/ui/PageAnimHandler.h"
#include "engine/tween/tween.h"
#include "game/state/StaticVariables.h"

using eng::Key;
using game::StaticVariables;

namespace {

struct MenuPages : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { game::begin_run(h.engine()); }

    void open_menu() {
        eng::Scenes::load("0_Menu");
        h.step();
        ASSERT_EQ(eng::Scenes::active_name(), "0_Menu");
        h.run_for(0.6f);  // the first page switch and its tween
    }
    static eng::GameObject* obj(const std::string& name) { return eng::find_object(name); }
    static bool shown(const std::string& name) {
        auto* o = obj(name);
        return o && o->active_in_hierarchy();
    }
    // A mouse click on the named button, then time for what it starts.
    void click(const std::string& name, float settle = 0.5f) {
        auto* o = obj(name);
        ASSERT_NE(o, nullptr) << name;
        auto* b = o->get_component<eng::Button>();
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(eng::ui::click(*b)) << name << " is covered";
        h.step();
        h.run_for(settle);
    }
    void key(Key k, float settle = 0.1f) {
        eng::Input::inject_key(k, true);
        h.step();
        eng::Input::inject_key(k, false);
        h.step();
        h.run_for(settle);
    }
    static std::string focused() {
        auto* f = eng::ui::focused();
        return f ? f->game_object().name : std::string("(none)");
    }
    static eng::Color face(int level) {
        return obj("Btn_Level" + std::to_string(level))->get_component<eng::Image>()->color;
    }
    void open_upgrade(int level) {
        open_menu();
        click("Btn_Play");
        click("Btn_Level" + std::to_string(level));
        ASSERT_TRUE(shown("Upgrade"));
    }
    static game::UpgradeManager& upgrade() { return *game::UpgradeManager::_instance; }
};

}  // namespace

TEST_F(MenuPages, Debug) {
    open_menu();
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_TRUE(shown("Btn_Play"));
    auto* b = obj("Btn_Play");
    ASSERT_NE(b, nullptr);
    auto r = b->get_component<eng::RectTransform>()->world_rect();
    printf("rect %f %f %f %f\n", r.x, r.y, r.width, r.height);
    auto s = obj("Body")->transform().local_scale();
    printf("scale %f %f %f\n", s.x, s.y, s.z);
    auto* pa = obj("MainMenu")->get_component<game::PageAnimHandler>();
    printf("pa %p objs %zu tweens %d\n", (void*)pa, pa ? pa->Tween_Objs.size() : 0, eng::tween::count(*obj("Body")));
}
