// The shipped squad-battle level: what its file places and how the battle is set up.
#include <gtest/gtest.h>

#include "engine/app/harness.h"
#include "engine/core/scenes.h"
#include "game/level/LevelHooks.h"
#include "game/level/Level_Info.h"
#include "game/scenes/LevelFile.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LevelSpawners.h"
#include "game/scenes/SquadPrefab.h"
#include "game/squad/AIproperties.h"
#include "game/squad/UIcontrol.h"
#include "game/state/StaticVariables.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/Formation.h"
#include "game/tactics/TeamRecord.h"
#include "game/weapons/Poolmanager.h"

namespace game {
namespace {

TEST(SquadLevel, TheMilitaryLevelElevenIsASquadBattle) {
    eng::test::Harness h;
    LevelHooks::Reset();
    StaticVariables::ResetRunOnly();
    StaticVariables::set_mi_CurrentLevel(11);
    StaticVariables::set_iHelpDone(1);
    register_squad_spawners();
    auto file = load_level_file(level_file_path("2_Military_Envi"), "2_Military_Envi");
    ASSERT_TRUE(file) << file.error.text();
    build_level_scene(h.scene(), *file.file);
    h.run_for(0.5f);

    ASSERT_TRUE(UIcontrol::Obj);
    ASSERT_TRUE(Poolmanager::Obj);
    ASSERT_NE(tactics::TeamRecord::Human(), nullptr);
    EXPECT_EQ(tactics::TeamRecord::Human()->MyTeam, 2);
    int player = 0, ai = 0;
    for (auto& a : UIcontrol::Obj->AllAIagents)
        (a->AIteamtype == AIproperties::Teamtype::Playerteam ? player : ai) += 1;
    EXPECT_GE(player, 3);
    EXPECT_LE(player, 4);
    EXPECT_GT(ai, player) << "a larger enemy team";
    EXPECT_EQ(UIcontrol::Leveltarget, ai);
    // One leader with the other allies as followers.
    int led = 0;
    for (auto* f : eng::find_objects_of_type<tactics::FormationFollower>())
        if (f->Leader) ++led;
    EXPECT_EQ(led, player - 1);
    // The enemy squad is the level's enemy wave.
    ASSERT_TRUE(Level_Info::myScript);
    EXPECT_EQ(Level_Info::myScript->Enemies_in_Wave.size(), size_t(ai));
}

TEST(SquadLevel, BadSquadEntriesAreReportedWithTheirField) {
    const char* text = R"({"levels": [{"level": 1, "time": 60, "reward": [1, 1],
        "start": {"position": [0, 0, 0]}, "enemy_waves": [{"enemies": [{"position": [0, 0, 1]}]}],
        "squad": [{"type": "squad_spawn"}]}]})";
    auto res = parse_level_file(text, "bad.json", "");
    ASSERT_FALSE(res);
    EXPECT_EQ(res.error.field, "levels[0].squad[0].position");
}

}  // namespace
}  // namespace game
