// A level scene built from its file: a grenade thrown through the HUD's control kills a group
// of soldiers and brings the next wave.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/ui.h"
#include "game/content/LevelFile.h"
#include "game/enemies/EnemyStatus.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/BarrelManager.h"
#include "game/vehicles/DoorRotate.h"
#include "game/vehicles/LandMineManager.h"
#include "game/weapons/GrenadeManager.h"
#include "support/harness.h"

namespace game {
namespace {

// Three soldiers in front of a wall the player faces; a fourth waits in the second wave.
const char* kGroupLevel = R"({
  "scene": "ExplosivesTestEnvi",
  "geometry": [{"name": "Ground", "shape": "box", "position": [0, -0.5, 0], "size": [80, 1, 80],
                "tag": "Road", "walkable": true}],
  "levels": [{
    "level": 2, "time": 300, "reward": [1, 100],
    "start": {"position": [0, 0, 0], "yaw": 0},
    "geometry": [{"name": "Wall", "shape": "box", "position": [0, 5, 15.5], "size": [40, 10, 1]}],
    "props": [{"type": "barrel", "position": [6, 0, 14]}, {"type": "mine", "position": [-6, 0, 14]},
              {"type": "door", "name": "Gate", "position": [0, 0, 5]}],
    "enemy_waves": [
      {"name": "Wave 1", "enemies": [
        {"name": "Left", "position": [-1.2, 0, 14.2], "yaw": 180, "sight_distance": 3,
         "route": [[-1.2, 0, 14.2], [-1.0, 0, 14.2]]},
        {"name": "Middle", "position": [0, 0, 14.2], "yaw": 180, "sight_distance": 3,
         "route": [[0, 0, 14.2], [0.2, 0, 14.2]]},
        {"name": "Right", "position": [1.2, 0, 14.2], "yaw": 180, "sight_distance": 3,
         "route": [[1.2, 0, 14.2], [1.4, 0, 14.2]]}]},
      {"name": "Wave 2", "enemies": [
        {"name": "Reserve", "position": [10, 0, 30], "yaw": 180, "sight_distance": 3,
         "route": [[10, 0, 30], [12, 0, 30]]}]}]
  }]
})";

// Each test gets a fresh engine and its own level built from kGroupLevel, so what one test kills
// or spends doesn't reach the next.
class ExplosivesLevelTest : public ::testing::Test {
protected:
    eng::test::Harness h;

    void SetUp() override {
        begin_run(h.engine());
        // This matches the "level": 2 entry of the file text. The two grenades set below let the
        // test see one spent and one left.
        StaticVariables::set_mi_CurrentLevel(2);
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_iGrenedeCount(2);
        auto file =
            parse_level_file(kGroupLevel, "explosives_level_test.json", "ExplosivesTestEnvi");
        // A fatal failure here leaves SetUp before the null file is dereferenced, and gtest then
        // skips the test body.
        ASSERT_TRUE(file) << file.error.text();
        build_level_scene(h.scene(), *file.file);
        h.step(2);
    }

    // Finds a soldier by the name given in the level text, where the names are distinct, so the
    // first match is enough. Returns null when none matches.
    EnemyStatus* soldier(const std::string& name) {
        for (auto* s : eng::find_objects_of_type<EnemyStatus>(true))
            if (s->game_object().name == name) return s;
        return nullptr;
    }
    // Steps the game until the condition holds and tells whether it did. A condition that already
    // holds costs no step, and the limit turns a wait that would never end into a plain failure.
    bool run_until(const std::function<bool()>& done, float seconds) {
        // At 60 steps a second, a limit of 5 seconds gives 300 steps.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            h.step();
        }
        // The loop checks before each step, so the outcome of the last step is looked at here.
        return done();
    }
};

TEST_F(ExplosivesLevelTest, GrenadeFromTheHudButtonKillsTheGroupAndTheNextWaveComes) {
    auto waves = Level_Info::myScript.ref();
    ASSERT_TRUE(waves);
    // Only the first wave counts at the start: Reserve isn't in the list until these three are
    // dead.
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 3u);
    // The shared reference is held by the thrower's general type, so it's cast to reach the target
    // and the ready flag.
    auto thrower = eng::ref_cast<GrenadeManager>(GrenadeThrower::myScript.ref());
    ASSERT_TRUE(thrower);
    ASSERT_TRUE(thrower->Is_GrenadeReady);

    auto hud = PlayAreaManager::myScript.ref();
    ASSERT_TRUE(hud && hud->Btn_Grenade);
    auto* button = hud->Btn_Grenade->get_component<eng::Button>();
    ASSERT_TRUE(button);
    // Clicking the control rather than calling its handler also tests that the built scene has the
    // two wired together.
    ASSERT_TRUE(eng::ui::click(*button));
    h.step(2);
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 1);
    // The flag stays down while the grenade is held or flying, and the wait below relies on it
    // coming back at the burst.
    EXPECT_FALSE(thrower->Is_GrenadeReady);

    // It lands at the foot of the wall behind the group, where the view's centre meets it.
    ASSERT_TRUE(run_until([&] { return thrower->Is_GrenadeReady; }, 5));
    // The wall is 1 deep and centred at z 15.5, so its near face is at 15.0.
    EXPECT_NEAR(thrower->Target.z, 15.0f, 0.1f);
    for (const char* name : {"Left", "Middle", "Right"}) {
        EnemyStatus* s = soldier(name);
        ASSERT_TRUE(s) << name;
        // Damage can carry health below 0, so the check isn't for exactly 0.
        EXPECT_LE(s->currentHealth, 0) << name;
    }
    EXPECT_EQ(GameManager::myScript->TotalKills, 3);
    h.step(2);
    // Waves count from 0, so 1 is the second, and the list now holds Reserve alone.
    EXPECT_EQ(waves->CurrentWave, 1);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 1u);
    EXPECT_TRUE(soldier("Reserve")->game_object().active_in_hierarchy());
}

TEST_F(ExplosivesLevelTest, PropsFromTheFileStandInTheLevelAndABadOneIsRefusedByItsField) {
    int barrels = 0, mines = 0;
    // Component and tag must both be right for an object to count, since blasts tell props apart
    // by tag.
    for (auto* b : eng::find_objects_of_type<BarrelManager>())
        barrels += b->game_object().tag == "Barrel_Exp";
    for (auto* m : eng::find_objects_of_type<LandMineManager>())
        mines += m->game_object().tag == "LandMine_Exp";
    EXPECT_EQ(barrels, 1);
    EXPECT_EQ(mines, 1);
    EXPECT_EQ(eng::find_objects_of_type<DoorRotate>().size(), 1u);

    auto doc = nlohmann::json::parse(kGroupLevel);
    // Only the mine's type changes, at index 1 of the props, so the refusal can come from nothing
    // else in the text.
    doc["levels"][0]["props"][1]["type"] = "crate";
    auto bad = parse_level_file(doc.dump(), "bad.json", "ExplosivesTestEnvi");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error.field, "levels[0].props[1].type");
    // The message lists the known kinds in this order, so adding a prop kind means changing this
    // text too.
    EXPECT_NE(
        bad.error.message.find("'crate' (known: barrel, cover, door, medkit, mine, mounted_gun)"),
        std::string::npos)
        << bad.error.message;
}

}  // namespace
}  // namespace game
