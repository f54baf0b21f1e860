// The shipped squad-battle level: what its file places and how the battle is set up.
#include <gtest/gtest.h>

#include "engine/core/scenes.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelSpawners.h"
#include "game/level/Level_Info.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/squad/AIproperties.h"
#include "game/squad/SquadPrefab.h"
#include "game/squad/UIcontrol.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/Formation.h"
#include "game/tactics/TeamRecord.h"
#include "game/weapons/Poolmanager.h"
#include "support/harness.h"

namespace game {
namespace {

// Covers the squad battle from its level file to the objects in the scene. The first test loads
// the shipped level and compares the agents it builds with the squad links, the target and the
// wave list. The second feeds broken entries to the parser and expects each error to name the
// exact field. The last calls the spawners directly to show which of the two lists sets up the
// shared battle parts.
TEST(SquadLevel, TheMilitaryLevelElevenIsASquadBattle) {
    eng::test::Harness h;
    begin_run(h.engine());
    StaticVariables::set_mi_CurrentLevel(11);
    StaticVariables::set_iHelpDone(1);
    auto file =
        load_level_file(level_file_path(SceneNames::MilitaryEnvi), SceneNames::MilitaryEnvi);
    // Stops here with the parser's own message, since the next line dereferences the parsed file.
    ASSERT_TRUE(file) << file.error.text();
    build_level_scene(h.scene(), *file.file);
    h.run_for(0.5f);

    ASSERT_TRUE(UIcontrol::Obj);
    ASSERT_TRUE(Poolmanager::Obj);
    ASSERT_NE(tactics::TeamRecord::Human(), nullptr);
    EXPECT_EQ(tactics::TeamRecord::Human()->MyTeam, 2);
    int player = 0, ai = 0;
    // Chooses a counter by reference and adds to it; every agent not on the player team counts as
    // an enemy.
    for (auto& a : UIcontrol::Obj->AllAIagents)
        (a->AIteamtype == AIproperties::Teamtype::Playerteam ? player : ai) += 1;
    EXPECT_GE(player, 3);
    EXPECT_LE(player, 4);
    EXPECT_GT(ai, player) << "a larger enemy team";
    // The number of enemies to beat must match the agents really placed.
    EXPECT_EQ(UIcontrol::Leveltarget, ai);
    // One leader with the other allies as followers.
    int led = 0;
    for (auto* f : eng::find_objects_of_type<tactics::FormationFollower>())
        if (f->Leader) ++led;
    // Four allies mean one leader and three followers with a Leader set. An ally left outside the
    // squad, or a second leader, would make the count fall short.
    EXPECT_EQ(led, player - 1);
    // The enemy squad is the level's enemy wave.
    ASSERT_TRUE(Level_Info::myScript);
    EXPECT_EQ(Level_Info::myScript->Enemies_in_Wave.size(), size_t(ai));
}

// A level whose squad list and enemy wave hold the entries given.
std::string squad_level_text(const std::string& squad, const std::string& enemies) {
    // Puts the two entry strings into a level with one squad list and one enemy wave. That fixes
    // where errors are reported: levels[0].squad[...] for the first argument and
    // levels[0].enemy_waves[0].enemies[...] for the second.
    return R"({"levels": [{"level": 1, "time": 60, "reward": [1, 1],
        "start": {"position": [0, 0, 0]}, "squad": [)" +
           squad + R"(], "enemy_waves": [{"enemies": [)" + enemies + "]}]}]}";
}

TEST(SquadLevel, BadSquadEntriesAreRefusedAtLoadNamingTheField) {
    eng::test::Harness h;
    const std::string ok = R"({"type": "squad_spawn", "position": [0, 0, 1]})";
    // Each row breaks one list and leaves the other null. The path ends at the offending element:
    // in followers [[1, 0, 0], [2, 0]] the second point has only two numbers, so the error names
    // followers[1] and not the whole list.
    struct Case {
        const char* squad;
        const char* enemies;
        const char* field;
    } cases[] = {
        {R"({"type": "squad_spawn"})", nullptr, "levels[0].squad[0].position"},
        {R"({"position": [0, 0, 0]})", nullptr, "levels[0].squad[0].type"},
        {R"({"type": "soldier", "position": [0, 0, 0]})", nullptr, "levels[0].squad[0].type"},
        {R"({"type": "squad_spawn", "position": [0, 0, 0], "team": "blue"})", nullptr,
         "levels[0].squad[0].team"},
        {R"({"type": "squad_spawn", "position": [0, 0, 0], "patrol_node": [1, 2]})", nullptr,
         "levels[0].squad[0].patrol_node"},
        {R"({"type": "squad_spawn", "position": [0, 0, 0], "yaw": "north"})", nullptr,
         "levels[0].squad[0].yaw"},
        {R"({"type": "squad_group", "position": [0, 0, 0]})", nullptr, "levels[0].squad[0].agents"},
        {R"({"type": "squad_group", "position": [0, 0, 0], "agents": []})", nullptr,
         "levels[0].squad[0].agents"},
        {R"({"type": "squad_leader", "position": [0, 0, 0], "followers": [[1, 0, 0], [2, 0]]})",
         nullptr, "levels[0].squad[0].followers[1]"},
        {nullptr, R"({"type": "squad_spawn", "position": [0, 0, 0], "team": 1})",
         "levels[0].enemy_waves[0].enemies[0].team"},
        {nullptr, R"({"type": "squad_group", "position": [0, 0, 0], "agents": [[0, 0]]})",
         "levels[0].enemy_waves[0].enemies[0].agents[0]"},
    };
    for (auto& c : cases) {
        // A null entry is replaced by the valid one, so the only thing wrong with the text is the
        // row's own entry.
        auto res = parse_level_file(
            squad_level_text(c.squad ? c.squad : ok, c.enemies ? c.enemies : ok), "bad.json", "");
        ASSERT_FALSE(res) << c.field;
        EXPECT_EQ(res.error.field, c.field) << res.error.text();
    }
    // The counterpart to the refusals: the same wrapper with a valid leader and group must load,
    // which shows that the errors above come from the entries and not from the surrounding text.
    auto good = parse_level_file(
        squad_level_text(R"({"type": "squad_leader", "team": "player", "position": [0, 0, 0],
                            "followers": [[1, 0, 0]]},
                           {"type": "squad_group", "position": [0, 0, 5], "agents": [[1, 0, 5]]})",
                         ok),
        "good.json", "");
    EXPECT_TRUE(good) << good.error.text();
}

// The squad list's group holds the battle's shared pieces; a wave's squad entries only spawn.
TEST(SquadLevel, TheSquadListSetsUpTheBattle) {
    eng::test::Harness h;
    begin_run(h.engine());
    // The same type name is registered separately for the squad list and for enemy waves, and the
    // two builders behave differently.
    auto& kinds = LevelSpawners::Current();
    const auto entry = nlohmann::json::parse(R"({"type": "squad_spawn", "position": [0, 0, 0]})");
    auto* squad = h.create("Squad");
    ASSERT_TRUE(kinds.Squad.at("squad_spawn").build(h.scene(), entry, &squad->transform()));
    // A second entry under the same parent must reuse the setup made by the first, so the count
    // below stays at one however many entries the list has.
    kinds.Squad.at("squad_spawn").build(h.scene(), entry, &squad->transform());
    EXPECT_EQ(squad->get_components<SquadBattleSetup>().size(), 1u);
    auto* wave = h.create("Wave");
    ASSERT_TRUE(kinds.Enemies.at("squad_spawn").build(h.scene(), entry, &wave->transform()));
    // A wave's builder spawns its agent but must not add a setup to the wave object.
    EXPECT_EQ(wave->get_component<SquadBattleSetup>(), nullptr);
}

}  // namespace
}  // namespace game
