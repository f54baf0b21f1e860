#include <gtest/gtest.h>

#include "engine/core/mesh.h"
#include "engine/core/scenes.h"
#include "engine/physics/collider.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/level/GameManager.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using game::StaticVariables;

namespace {

struct MenuScene : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { game::begin_run(h.engine()); }
};

}  // namespace

// The game manager's result pages carry working buttons: home from a won level reaches the menu.
TEST_F(MenuScene, ResultPageButtonsLeaveTheLevel) {
    StaticVariables::set_mi_CurrentLevel(2);
    eng::Scenes::load("2_Military_Envi");
    h.step();
    ASSERT_EQ(eng::Scenes::active_name(), "2_Military_Envi");
    auto gm = game::GameManager::myScript.ref();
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

// The walls that cross the military base keep the player to the lanes without being seen.
TEST_F(MenuScene, EverySolidBlockOfAMilitaryLevelIsDrawn) {
    // A wall that stops the player must be seen: no block of the level is solid and undrawn.
    StaticVariables::set_mi_CurrentLevel(4);
    eng::Scenes::load("2_Military_Envi");
    h.run_for(0.5f);
    ASSERT_EQ(eng::Scenes::active_name(), "2_Military_Envi");
    auto* level = eng::find_object("Level_4");
    ASSERT_NE(level, nullptr);
    int solid = 0;
    for (eng::Transform* c : level->transform().children()) {
        auto* box = c->game_object().get_component<eng::BoxCollider>();
        if (!box || box->is_trigger) continue;
        ++solid;
        EXPECT_NE(c->game_object().get_component<eng::MeshRenderer>(), nullptr)
            << c->game_object().name;
    }
    EXPECT_GT(solid, 20);
    auto* cover = eng::find_object("Cover_1");
    ASSERT_NE(cover, nullptr);
    EXPECT_NE(cover->get_component<eng::MeshRenderer>(), nullptr);
}
