#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/core/scenes.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/level/GameManager.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"

using game::StaticVariables;

namespace {

struct MenuScene : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { game::begin_run(h.engine()); }
    void open_menu() {
        eng::Scenes::load("0_Menu");
        h.step();
        ASSERT_EQ(eng::Scenes::active_name(), "0_Menu");
    }
    eng::Button* button(int level) {
        auto* o = eng::find_object("Btn_Level" + std::to_string(level));
        return o ? o->get_component<eng::Button>() : nullptr;
    }
};

}  // namespace

TEST_F(MenuScene, AnOpenLevelStartsThroughTheLoadingScene) {
    StaticVariables::set_mi_UnlockedLevels(3);
    open_menu();
    ASSERT_NE(button(3), nullptr);
    EXPECT_TRUE(button(3)->interactable);
    EXPECT_FALSE(button(4)->interactable);
    EXPECT_TRUE(eng::ui::click(*button(3)));
    h.step(2);
    EXPECT_EQ(StaticVariables::mi_CurrentLevel(), 3);
    EXPECT_EQ(StaticVariables::_sSceneToLoad, "3_City_Envi");
    EXPECT_EQ(eng::Scenes::active_name(), "LoadingScene");
    h.run_for(3.0f);  // the loading page waits 2 s, then loads in the background
    EXPECT_EQ(eng::Scenes::active_name(), "3_City_Envi");
}

TEST_F(MenuScene, ALockedLevelDoesNothing) {
    open_menu();  // a fresh store opens level 1 only
    eng::ui::click(*button(2));
    h.step(3);
    EXPECT_EQ(eng::Scenes::active_name(), "0_Menu");
    EXPECT_EQ(StaticVariables::mi_CurrentLevel(), 1);
}

// The game manager's result pages carry working buttons: home from a won level reaches the menu.
TEST_F(MenuScene, ResultPageButtonsLeaveTheLevel) {
    StaticVariables::set_mi_CurrentLevel(2);
    eng::Scenes::load("2_Military_Envi");
    h.step();
    ASSERT_EQ(eng::Scenes::active_name(), "2_Military_Envi");
    auto gm = game::GameManager::myScript;
    ASSERT_TRUE(gm);
    gm->LevelWin_Call(0.1f);
    h.run_for(0.5f);
    ASSERT_TRUE(gm->LevelComplete_Obj && gm->LevelComplete_Obj->active_in_hierarchy());
    for (const char* name : {"Btn_Next", "Btn_Retry", "Btn_Home"})
        EXPECT_NE(gm->LevelComplete_Obj->find_child(name), nullptr) << name;
    auto* home = gm->LevelComplete_Obj->find_child("Btn_Home")->get_component<eng::Button>();
    EXPECT_TRUE(eng::ui::click(*home));
    h.run_for(4.0f);
    EXPECT_EQ(eng::Scenes::active_name(), "0_Menu");
}
