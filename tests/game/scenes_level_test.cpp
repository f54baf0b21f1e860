/*
 * Plays the shipped level files in their real scenes and feeds altered ones to the parser. A level
 * number is stored in StaticVariables, the scene load reads it and the scene's file, LevelManager
 * switches on that level's objects, and GameManager moves from At_InGame to At_LC once the waves
 * are cleared. Tests that need other content write a file to a temporary folder and point
 * SP_CONTENT_DIR at it just for the load. The parser tests start from one sound document, break a
 * single field and expect the error to name that field.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/prefs/prefs.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelSpawners.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/hud/PlayAreaManager.h"
#include "game/hud/Tween_LC.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/FirebaseAnalytics_Orvo.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/ShotTargets.h"
#include "support/harness.h"
#include "support/temp_path.h"
using namespace game;
using nlohmann::json;

namespace {

// Enemy entries stay raw JSON after loading. The entry must hold a position of three numbers,
// which the level file check has already enforced for entries from a loaded file.
eng::Vec3 position_of(const json& entry) {
    auto& p = entry["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

struct LevelScenes : ::testing::Test {
    eng::test::Harness h;
    void SetUp() override { begin_run(h.engine()); }
    // The level has to be stored before the scene loads, since the scene picks its content while
    // it is being set up. Two frames then let the objects start. A failed ASSERT ends this helper
    // alone, so the caller carries on and its own cleanup still runs.
    void play(const std::string& scene, int level) {
        StaticVariables::set_mi_CurrentLevel(level);
        ASSERT_TRUE(eng::Scenes::load(scene));
        h.step(2);
        ASSERT_EQ(eng::Scenes::active_name(), scene);
    }
};

TEST_F(LevelScenes, EveryShippedLevelSetsUpItsContentStartAndTime) {
    const std::pair<const char*, const std::vector<int>*> scenes[] = {
        {"1_Mud_Envi", &StaticVariables::_iMudEnviLevels},
        {"2_Military_Envi", &StaticVariables::_iMilitaryLevels},
        {"3_City_Envi", &StaticVariables::_iCityLevels}};
    for (auto& [scene, levels] : scenes) {
        // The file is read a second time, apart from the scene, to supply the expected values.
        // Edits to shipped levels therefore need no change here.
        auto file = load_level_file(level_file_path(scene), scene);
        ASSERT_TRUE(file) << file.error.text();
        for (int level : *levels) {
            SCOPED_TRACE(std::string(scene) + " level " + std::to_string(level));
            play(scene, level);
            auto lm = LevelManager::myScript.ref();
            auto gm = GameManager::myScript.ref();
            ASSERT_TRUE(lm && gm);
            EXPECT_EQ(lm->SelectedLevel, level);
            for (size_t i = 0; i < lm->LevelObjs.size(); ++i) {
                if (lm->LevelObjs[i]) {
                    // Levels count from 1 and slots from 0, so level 4 owns slot 3 and is the one
                    // that may be active. Empty slots are skipped.
                    EXPECT_EQ(lm->LevelObjs[i]->active_self(), int(i) == level - 1);
                }
            }
            const LevelDef* def = file.file->find(level);
            ASSERT_NE(def, nullptr);
            auto timer = TimerScript::myScript.ref();
            // The frames stepped in play may already have taken a little off the countdown, hence
            // the tolerance of a tenth of a second.
            EXPECT_NEAR(timer->TimerTimeInSec, def->time, 0.1f);
            EXPECT_EQ(timer->Text_Time->text.size(), 5u);
            auto pm = PlayerManager::myScript.ref();
            eng::Vec3 at = pm->transform().position();
            EXPECT_NEAR(eng::distance(at, def->start.position), 0, 1e-3f);
            // The target tracker exists exactly when the level has target waves; a level of enemy
            // waves alone must leave it empty.
            EXPECT_EQ(bool(gm->scr_LevelInfo), !def->target_waves.empty());
            if (!def->enemy_waves.empty()) {
                ASSERT_TRUE(Level_Info::myScript);
                // At the start the tracker holds the first wave alone, so it is compared with that
                // wave and not with the level's total.
                EXPECT_EQ(Level_Info::myScript->Enemies_in_Wave.size(),
                          def->enemy_waves[0].enemies.size());
            }
            EXPECT_NE(eng::Camera::main(), nullptr);
            EXPECT_EQ(eng::find_objects_of_type<PlayAreaManager>().size(), 1u);
            EXPECT_TRUE(FirebaseAnalytics_Orvo::_instance);
            EXPECT_EQ(gm->CurrentGameState, GameStates::At_InGame);
            // The soldier can walk from the start to every wave.
            ASSERT_NE(eng::Navigation::mesh(), nullptr);
            std::vector<eng::Vec3> goals;
            // The first enemy stands for its whole wave. Indexing it is sound because the file
            // check refuses a wave without enemies.
            for (auto& w : def->enemy_waves) goals.push_back(position_of(w.enemies[0]));
            // Targets are reached or seen as the level checker (LevelCheck) finds: here the runs
            // between them.
            for (auto& w : def->target_waves)
                if (w.player_pos) goals.push_back(w.player_pos->position);
            // Each path begins at the level's start and not at the previous goal, so one
            // unreachable wave is reported by itself with its coordinates.
            for (auto goal : goals) {
                eng::NavPath path;
                eng::Navigation::find_path(def->start.position, goal, path);
                EXPECT_EQ(path.status, eng::NavPathStatus::Complete)
                    << "to " << goal.x << ", " << goal.z;
            }
        }
    }
}

// What a level places must be something the player can finish: every shipped level is won by
// defeating whatever in it takes a player's damage.
TEST_F(LevelScenes, EveryShippedLevelIsWonByDefeatingWhatItPlaces) {
    StaticVariables::set_iHelpDone(1);
    const std::pair<const char*, const std::vector<int>*> scenes[] = {
        {"1_Mud_Envi", &StaticVariables::_iMudEnviLevels},
        {"2_Military_Envi", &StaticVariables::_iMilitaryLevels},
        {"3_City_Envi", &StaticVariables::_iCityLevels}};
    for (auto& [scene, levels] : scenes) {
        for (int level : *levels) {
            SCOPED_TRACE(std::string(scene) + " level " + std::to_string(level));
            play(scene, level);
            auto gm = GameManager::myScript.ref();
            ASSERT_TRUE(gm);
            // Later waves appear after earlier ones fall, so the damage is dealt in rounds. The
            // limit of 40 rounds of half a second, 20 seconds of game time, keeps a level that
            // cannot be won from looping forever.
            for (int guard = 0; guard < 40 && gm->CurrentGameState == GameStates::At_InGame;
                 ++guard) {
                // Targets are searched for anew in every round, because those of a later wave do
                // not exist when the first round runs.
                for (auto* t : eng::find_objects_of_type<EnemyShotTarget>())
                    t->ApplyDamage(1000, 0);
                for (auto* t : eng::find_objects_of_type<PanzerTarget>()) t->ApplyDamage(1000);
                for (auto* t : eng::find_objects_of_type<GunTruckTarget>()) t->ApplyDamage(1000);
                for (auto* t : eng::find_objects_of_type<BomberTarget>()) t->ApplyDamage(1000);
                for (auto* t : eng::find_objects_of_type<DroneTarget>()) t->ApplyDamage(1000);
                for (auto* t : eng::find_objects_of_type<HelicopterTarget>()) t->ApplyDamage(1000);
                // Soldiers with no health left are passed over, so a body still in the scene is
                // not hit again.
                for (auto* t : eng::find_objects_of_type<SquadHitBoxTarget>())
                    if (t->SoldierHealth() > 0) t->DamageSoldier(1000, false);
                // Gives the game time to handle the defeats and bring in what follows before the
                // next search.
                h.run_for(0.5f);
            }
            // A level still in At_InGame when the rounds run out fails here, and so does one that
            // ended in any other state.
            EXPECT_EQ(gm->CurrentGameState, GameStates::At_LC);
        }
    }
}

TEST_F(LevelScenes, ClearingTheEnemyWavesStoresTheLevelRecords) {
    StaticVariables::set_iHelpDone(1);
    play("1_Mud_Envi", 1);
    auto tracker = Level_Info::myScript.ref();
    ASSERT_TRUE(tracker);
    // Enemies are struck off the tracker directly, without damage. The list can fill again when
    // checkEnemies brings in the next wave, so the loop ends when it stays empty, or after 100
    // removals.
    for (int guard = 0; guard < 100 && !tracker->Enemies_in_Wave.empty(); ++guard) {
        // The pointer is taken before the removal, which drops the tracker's own entry for this
        // enemy.
        eng::GameObject* e = tracker->Enemies_in_Wave.back().get();
        tracker->RemoveEnemy(e);
        tracker->checkEnemies();
    }
    auto gm = GameManager::myScript.ref();
    EXPECT_EQ(gm->CurrentGameState, GameStates::At_LC);
    // The level counts as won at once, but its screen comes up after a delay, so time has to run
    // before it is looked for.
    h.run_for(2.1f);
    EXPECT_TRUE(gm->LevelComplete_Obj->active_self());
    auto file = load_level_file(level_file_path("1_Mud_Envi"), "1_Mud_Envi");
    const LevelDef* def = file.file->find(1);
    // The first reward number goes to badges and the second to cash. Both totals began at 0, so
    // they must equal the bare reward.
    EXPECT_EQ(eng::Prefs::get_int("TotalBadgeB", 0), int(def->reward.x));
    EXPECT_EQ(eng::Prefs::get_int("TotalCashA", 0), int(def->reward.y));
    // Winning level 1 opens level 2.
    EXPECT_EQ(eng::Prefs::get_int("UnlockedLevels", 0), 2);
    EXPECT_EQ(eng::Prefs::get_string("StarCount26", ""), "110");
    // The screen lights its three gold stars one after the other.
    auto* screen = gm->LevelComplete_Obj->get_component<Tween_LC>();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->StarsGold.size(), 3u);
    EXPECT_FALSE(screen->StarsGold[0]->active_self());
    // The waits add up: after 1.05 seconds the first star is lit and the second is not, and by
    // 2.05 seconds the third is lit as well.
    h.run_for(1.05f);
    EXPECT_TRUE(screen->StarsGold[0]->active_self());
    EXPECT_FALSE(screen->StarsGold[1]->active_self());
    h.run_for(1.0f);
    EXPECT_TRUE(screen->StarsGold[2]->active_self());
}

TEST_F(LevelScenes, DestroyingEveryTargetCompletesTheLevelThroughTheHud) {
    // No shipped level has target waves until their targets can be destroyed: level 4 gets two.
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    fs::path dir = fs::temp_directory_path() / ("sp-targets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    // Starting from the shipped file keeps the other levels and the geometry valid, so the loader
    // accepts the document and level 4 is the one difference.
    json doc = json::parse(std::ifstream(level_file_path("2_Military_Envi")));
    for (auto& level : doc["levels"]) {
        if (level["level"] != 4) continue;
        // With the enemy waves gone, the targets are all there is to win by.
        level.erase("enemy_waves");
        json truck = {{"type", "GunTruck"}, {"position", {-10, 0, -10}}, {"yaw", 180}};
        json tank = {{"type", "Panzer"}, {"position", {10, 0, 25}}, {"yaw", 180}};
        // Two waves are listed: the first moves the player to a given position and holds a truck
        // and a tank, the second holds one tank and gives no player position.
        level["target_waves"] = {
            {{"player_pos", {{"position", {0, 0, -35}}, {"yaw", 0}}}, {"targets", {truck, tank}}},
            {{"targets", {tank}}}};
    }
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // scene load reads it.
    std::ofstream(dir / "levels" / "2_Military_Envi.json") << doc.dump();
    ::setenv("SP_CONTENT_DIR", dir.c_str(), 1);
    play("2_Military_Envi", 4);
    ::unsetenv("SP_CONTENT_DIR");
    // Loading has already read the file, so the folder can go now, before an assertion below could
    // end the test and leave it behind.
    fs::remove_all(dir);
    auto info = GameManager::myScript->scr_LevelInfo;
    ASSERT_TRUE(info);
    int total = info->mi_TotalEnemies;
    int coins = StaticVariables::mi_TotalCoins();
    auto hud = PlayAreaManager::myScript.ref();
    EXPECT_EQ(hud->Text_Totaltargets->text, "0 / " + std::to_string(total));
    for (int i = 0; i < total; ++i) {
        // Reports one destroyed target per call, standing in for real hits, and the HUD's count
        // has to follow each report.
        info->Check_LevelTargets();
        h.run_for(0.1f);
    }
    EXPECT_EQ(hud->Text_Totaltargets->text, eng::str(total, " / ", total));
    EXPECT_EQ(GameManager::myScript->CurrentGameState, GameStates::At_LC);
    h.run_for(2.5f);
    // The pay is 2500 times the level number plus 50 for each target: for level 4 with 3 targets,
    // 10000 + 150 = 10150 coins. The wait before it covers the delay until the payment.
    EXPECT_EQ(StaticVariables::mi_TotalCoins(), coins + 2500 * 4 + 50 * total);
}

TEST_F(LevelScenes, GeometryGetsItsLayerTagAndCollider) {
    play("1_Mud_Envi", 1);
    auto* wall = eng::find_object("Boundary_1");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->layer, eng::Layers::name_to_layer("Barrier"));
    auto* box = wall->get_component<eng::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // A boundary has to stop bodies, so its collider is solid, whereas the cover point below is a
    // trigger that reports contact and lets the player through.
    EXPECT_FALSE(box->is_trigger);
    // The size the shipped file gives the wall.
    auto file = load_level_file(level_file_path("1_Mud_Envi"), "1_Mud_Envi");
    ASSERT_TRUE(file);
    const GeometryDef* def = nullptr;
    for (auto& g : file.file->geometry)
        if (g.name == "Boundary_1") def = &g;
    ASSERT_NE(def, nullptr);
    // Compared exactly, because the size is expected to pass from the file to the collider without
    // any scaling.
    EXPECT_EQ(box->size, def->size);
    auto cover = eng::find_all_with_tag("CrouchPoint");
    ASSERT_FALSE(cover.empty());
    auto* trigger = cover[0]->get_component<eng::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->is_trigger);
    EXPECT_FALSE(eng::find_all_with_tag("Vault_Front").empty());
}

TEST_F(LevelScenes, EnemyEntriesReachTheirRegisteredBuilderWhole) {
    std::vector<json> seen;
    // The builder must be swapped before the level is played, since loading the scene calls it. It
    // still returns a tagged object so that the rest of the setup has an enemy to work with.
    LevelSpawners::Current().Enemies["soldier"].build = [&](eng::Scene& s, const json& e,
                                                            eng::Transform* parent) {
        seen.push_back(e);
        auto* o = s.create("Soldier", parent);
        o->tag = "Enemy";
        return o;
    };
    play("1_Mud_Envi", 1);
    ASSERT_FALSE(seen.empty());
    // These keys mean nothing to the code that reads waves in general, so their presence shows
    // that the entry arrives unfiltered.
    EXPECT_TRUE(seen[0].contains("route"));
    EXPECT_TRUE(seen[0].contains("state"));
}

TEST_F(LevelScenes, ALevelOutsideTheSceneSwitchesNothingOn) {
    play("1_Mud_Envi", 2);  // level 2 is played in another scene
    auto lm = LevelManager::myScript.ref();
    for (auto& obj : lm->LevelObjs) {
        if (obj) {
            EXPECT_FALSE(obj->active_self());
        }
    }
    // With no content there are also no enemies left, and this must not be mistaken for a cleared
    // level: the state is unchanged after five more frames.
    h.step(5);
    EXPECT_EQ(GameManager::myScript->CurrentGameState, GameStates::At_InGame);
}

// A sound file for the military scene with one change.
json sound_file() {
    // One template serves for all levels. Its enemy gives no type and so counts as a soldier. Its
    // position is written as [1,0,5] in the dumped text, which the nesting test searches for, so
    // the two must change together.
    json level = {{"level", 2},
                  {"time", 120},
                  {"reward", {10, 1000}},
                  {"start", {{"position", {0, 0, 0}}, {"yaw", 90}}},
                  {"enemy_waves", {{{"enemies", {{{"position", {1, 0, 5}}}}}}}}};
    json levels = json::array();
    // The file must cover exactly the scene's own levels, so the numbers come from the game's list
    // and replace the 2 in the template.
    for (int n : StaticVariables::_iMilitaryLevels) {
        level["level"] = n;
        levels.push_back(level);
    }
    return {{"scene", "2_Military_Envi"},
            {"geometry", {{{"shape", "box"}, {"position", {0, 0, 0}}, {"tag", "Barrier"}}}},
            {"levels", levels}};
}

TEST(LevelFileCheck, ABadFileNamesItsField) {
    // No engine is started in this test, so run state left over from earlier tests is cleared by
    // hand.
    StaticVariables::ResetRunOnly();
    // The change breaks a fresh copy of the sound document, and field is the path the error must
    // report, with list positions counted from 0.
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* field;
    };
    const Case cases[] = {
        {"missing start", [](json& d) { d["levels"][1].erase("start"); }, "levels[1].start"},
        {"start without position", [](json& d) { d["levels"][0]["start"].erase("position"); },
         "levels[0].start.position"},
        {"short position",
         [](json& d) {
             // Two numbers where three are needed: the error names the position as a whole, since
             // no single element is at fault.
             d["levels"][0]["start"]["position"] = {1, 2};
         },
         "levels[0].start.position"},
        {"time as text", [](json& d) { d["levels"][2]["time"] = "90"; }, "levels[2].time"},
        {"no time left", [](json& d) { d["levels"][2]["time"] = 0; }, "levels[2].time"},
        {"one-value reward", [](json& d) { d["levels"][0]["reward"] = {5}; }, "levels[0].reward"},
        {"empty wave", [](json& d) { d["levels"][0]["enemy_waves"][0]["enemies"] = json::array(); },
         "levels[0].enemy_waves[0].enemies"},
        {"empty wave list", [](json& d) { d["levels"][0]["target_waves"] = json::array(); },
         "levels[0].target_waves"},
        {"target without position",
         [](json& d) {
             d["levels"][0]["target_waves"] = {{{"targets", {{{"type", "Panzer"}}}}}};
         },
         "levels[0].target_waves[0].targets[0].position"},
        {"nothing to win", [](json& d) { d["levels"][0].erase("enemy_waves"); }, "levels[0]"},
        {"level of the scene missing", [](json& d) { d["levels"].erase(3); }, "levels"},
        {"level twice", [](json& d) { d["levels"][1]["level"] = 2; }, "levels[1].level"},
        {"level out of range", [](json& d) { d["levels"][0]["level"] = 16; }, "levels[0].level"},
        {"no levels", [](json& d) { d["levels"] = json::array(); }, "levels"},
        {"unknown shape", [](json& d) { d["geometry"][0]["shape"] = "cone"; }, "geometry[0].shape"},
        {"colour above 1",
         [](json& d) {
             d["geometry"][0]["color"] = {2, 0, 0};
         },
         "geometry[0].color[0]"},
        {"other scene", [](json& d) { d["scene"] = "3_City_Envi"; }, "scene"},
        // Wave entries are checked by their spawner kind when the file is read.
        {"soldier state unknown",
         [](json& d) { d["levels"][0]["enemy_waves"][0]["enemies"][0]["state"] = "Sleeping"; },
         "levels[0].enemy_waves[0].enemies[0].state"},
        {"soldier route point short",
         [](json& d) {
             // The first route point is complete and the second has two numbers, so the path ends
             // in index 1.
             d["levels"][1]["enemy_waves"][0]["enemies"][0]["route"] = {{0, 0, 0}, {1, 2}};
         },
         "levels[1].enemy_waves[0].enemies[0].route[1]"},
        {"soldier speed range reversed",
         [](json& d) {
             // A range is written as low then high; 2 before 1 leaves no speed to choose.
             d["levels"][0]["enemy_waves"][0]["enemies"][0]["walk_speed"] = {2, 1};
         },
         "levels[0].enemy_waves[0].enemies[0].walk_speed"},
        {"unknown enemy kind",
         [](json& d) { d["levels"][0]["enemy_waves"][0]["enemies"][0]["type"] = "dragon"; },
         "levels[0].enemy_waves[0].enemies[0].type"},
        {"unknown target kind",
         [](json& d) {
             // The position is valid, so the unknown kind is the one thing that can be refused.
             d["levels"][0]["target_waves"] = {
                 {{"targets", {{{"type", "Blimp"}, {"position", {0, 0, 0}}}}}}};
         },
         "levels[0].target_waves[0].targets[0].type"},
        {"target name not text",
         [](json& d) {
             d["levels"][0]["target_waves"] = {
                 {{"targets", {{{"name", 3}, {"position", {0, 0, 0}}}}}}};
         },
         "levels[0].target_waves[0].targets[0].name"},
        // Numbers that would not fit the game's counters or floats
        {"time of 1e10 s", [](json& d) { d["levels"][0]["time"] = 1e10; }, "levels[0].time"},
        {"time of 1e-30 s", [](json& d) { d["levels"][0]["time"] = 1e-30; }, "levels[0].time"},
        {"reward past int",
         [](json& d) {
             // 3e9 is a fine JSON number but exceeds the largest 32-bit int, 2147483647. Both
             // values are too big and the first is the one reported.
             d["levels"][0]["reward"] = {3e9, 3e9};
         },
         "levels[0].reward[0]"},
        {"negative reward",
         [](json& d) {
             d["levels"][0]["reward"] = {-5, 100};
         },
         "levels[0].reward[0]"},
        {"position past float",
         [](json& d) {
             // 1e39 fits a double but not a float, whose limit is about 3.4e38, so it would turn
             // into infinity in the game's vectors.
             d["levels"][0]["start"]["position"] = {1e39, 0, 0};
         },
         "levels[0].start.position[0]"},
        {"level past int", [](json& d) { d["levels"][0]["level"] = 1LL << 40; }, "levels[0].level"},
        {"enemy sight past float",
         [](json& d) { d["levels"][0]["enemy_waves"][0]["enemies"][0]["sight_distance"] = 1e39; },
         "levels[0].enemy_waves[0].enemies[0].sight_distance"},
        {"level past int64", [](json& d) { d["levels"][0]["level"] = 18446744073709551615ULL; },
         "levels[0].level"},
    };
    // The unchanged document has to pass first; otherwise the cases below could fail for a reason
    // that has nothing to do with their change.
    ASSERT_TRUE(parse_level_file(sound_file().dump(), "m.json", "2_Military_Envi"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one change cannot carry over into the next.
        json doc = sound_file();
        c.change(doc);
        auto res = parse_level_file(doc.dump(), "m.json", "2_Military_Envi");
        ASSERT_FALSE(res);
        EXPECT_EQ(res.error.field, c.field) << res.error.text();
        EXPECT_EQ(res.error.path, "m.json");
    }
    // Text cut off in the middle has no field to blame, so just the file's name is required in the
    // message.
    auto broken = parse_level_file("{\"levels\": [", "b.json", "2_Military_Envi");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error.text().find("b.json"), std::string::npos);
    // A file that does not exist comes back as a failed result and not as an exception.
    EXPECT_FALSE(load_level_file("/nonexistent/x.json", "2_Military_Envi"));
}

TEST(LevelFileCheck, DeepNestingAndHugeFilesAreRefusedWithTheFileNamed) {
    namespace fs = std::filesystem;
    StaticVariables::ResetRunOnly();
    const fs::path dir = eng::test::unique_temp_dir();
    // A value nested 200,000 deep inside an enemy entry, as a crafted file would hold it.
    std::string deep = sound_file().dump();
    const std::string at = "\"position\":[1,0,5]";
    ASSERT_NE(deep.find(at), std::string::npos);
    // The brackets are spliced into the text behind a valid position, under a key the game does
    // not use. Code that followed such nesting by recursion could run out of stack, so the depth
    // has to be limited before the value is built.
    deep.replace(deep.find(at), at.size(),
                 at + ",\"x\":" + std::string(200000, '[') + std::string(200000, ']'));
    std::ofstream(dir / "deep.json") << deep;
    // Brackets inside strings are text, not nesting.
    json text_only = sound_file();
    // Far more brackets than sensible nesting would need, but inside quotes: a depth count that
    // ignored strings would refuse this valid file.
    text_only["levels"][0]["enemy_waves"][0]["enemies"][0]["note"] = std::string(5000, '[');
    std::ofstream(dir / "text.json") << text_only.dump();
    // Trailing spaces are legal JSON, so the 5 x 1048576 added bytes make size the sole reason to
    // refuse this file.
    std::ofstream(dir / "huge.json") << sound_file().dump() << std::string(5u << 20, ' ');

    auto res = load_level_file((dir / "deep.json").string(), "2_Military_Envi");
    ASSERT_FALSE(res);
    EXPECT_NE(res.error.text().find("deep.json"), std::string::npos);
    // The word in the message shows that the depth limit refused the file, and not some other
    // check that happened to fail.
    EXPECT_NE(res.error.message.find("deep"), std::string::npos) << res.error.text();
    EXPECT_TRUE(load_level_file((dir / "text.json").string(), "2_Military_Envi"));
    auto huge = load_level_file((dir / "huge.json").string(), "2_Military_Envi");
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.error.text().find("huge.json"), std::string::npos);
    EXPECT_NE(huge.error.message.find("larger"), std::string::npos) << huge.error.text();
    fs::remove_all(dir);
}

TEST_F(LevelScenes, ARejectedFileIsReportedAndItsSceneStillLoads) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("sp-levels-" + std::to_string(::getpid()));
    fs::create_directories(dir / "levels");
    json doc = sound_file();
    doc["levels"][0].erase("start");
    std::ofstream(dir / "levels" / "2_Military_Envi.json") << doc.dump();
    ::setenv("SP_CONTENT_DIR", dir.c_str(), 1);
    std::string err = check_scene_content("2_Military_Envi");
    // The folder holds a file for the military scene alone, so the mud scene's file is missing
    // while the variable is set.
    std::string missing = check_scene_content("1_Mud_Envi");
    // The scene is loaded with the rejected file still in place, and play itself checks that it
    // became the active one.
    play("2_Military_Envi", 2);
    ::unsetenv("SP_CONTENT_DIR");
    fs::remove_all(dir);

    EXPECT_NE(err.find("2_Military_Envi.json"), std::string::npos) << err;
    EXPECT_NE(err.find("levels[0].start"), std::string::npos) << err;
    EXPECT_NE(missing.find("cannot be read"), std::string::npos) << missing;
    // Without accepted content no level is set up, so there is no manager, yet the scene still has
    // a camera and can be shown.
    EXPECT_FALSE(LevelManager::myScript);
    EXPECT_NE(eng::Camera::main(), nullptr);
    // The menu has no levels to check, and an empty text means that nothing is wrong.
    EXPECT_EQ(check_scene_content("0_Menu"), "");
}

}  // namespace

namespace {

// Spawner kinds belong to one engine: a kind swapped by one run is gone in the next.
TEST(LevelSpawnerKinds, ASwappedKindDiesWithItsEngine) {
    {
        // Lives in its own block so that this engine is gone before the second one starts.
        eng::test::Harness first;
        LevelSpawners::Current().Enemies.erase("soldier");
        auto res = parse_level_file(sound_file().dump(), "m.json", "2_Military_Envi");
        ASSERT_FALSE(res);
        // The sound file names no type, so its enemies fall back to the soldier kind. With that
        // kind erased, the same file is refused at the type field.
        EXPECT_EQ(res.error.field, "levels[0].enemy_waves[0].enemies[0].type");
    }
    eng::test::Harness second;
    // The new engine registers its own kinds, so the erased one is back and the unchanged file
    // passes again.
    EXPECT_TRUE(LevelSpawners::Current().Enemies.count("soldier"));
    EXPECT_TRUE(parse_level_file(sound_file().dump(), "m.json", "2_Military_Envi"));
}

}  // namespace
