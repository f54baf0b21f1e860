#include <gtest/gtest.h>

#include <string>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelSpawners.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/enemies/EnemyShooting.h"
#include "game/enemies/EnemyStatus.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace game {
namespace {

// One level: open ground, the player at the south end, a first wave of three soldiers walking
// towards it (one per combat pattern) and a second wave of one soldier far away.
const char* kLevel = R"({
  "scene": "EnemyTestEnvi",
  "geometry": [{"name": "Ground", "shape": "box", "position": [0, -0.5, 0], "size": [80, 1, 80],
                "tag": "Road", "walkable": true}],
  "levels": [{
    "level": 1, "time": 300, "reward": [1, 100],
    "start": {"position": [0, 0, 0], "yaw": 0},
    "enemy_waves": [
      {"name": "Wave 1", "enemies": [
        {"name": "Stander", "position": [-6, 0, 26], "yaw": 180, "route": [[-6, 0, 12], [-6, 0, 26]],
         "next_state": "StandandFire", "sight_distance": 16, "shot_interval": [1.5, 1.5]},
        {"name": "Runner", "position": [0, 0, 26], "yaw": 180, "route": [[0, 0, 12], [0, 0, 26]],
         "cover": [[2, 0, 17]], "next_state": "Run", "sight_distance": 16,
         "shot_interval": [1.5, 1.5]},
        {"name": "Skirmisher", "position": [6, 0, 26], "yaw": 180,
         "route": [[6, 0, 12], [6, 0, 26]], "next_state": "FiretoRun", "sight_distance": 16,
         "shot_interval": [1.5, 1.5]}]},
      {"name": "Wave 2", "enemies": [
        {"name": "Reserve", "position": [0, 0, 36], "yaw": 180, "route": [[0, 0, 36], [4, 0, 36]],
         "sight_distance": 5}]}]
  }]
})";

class EnemyLevelTest : public ::testing::Test {
protected:
    eng::test::Harness h;

    void SetUp() override {
        begin_run(h.engine());
        StaticVariables::set_mi_CurrentLevel(1);
        StaticVariables::set_iHelpDone(1);  // no tutorial pause
        auto file = parse_level_file(kLevel, "enemy_level_test.json", "EnemyTestEnvi");
        ASSERT_TRUE(file) << file.error.text();
        build_level_scene(h.scene(), *file.file);
        h.step(2);
    }

    EnemyStatus* soldier(const std::string& name) {
        for (auto* s : eng::find_objects_of_type<EnemyStatus>(true))
            if (s->game_object().name == name) return s;
        return nullptr;
    }

    bool run_until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            h.step();
        }
        return done();
    }

    // Aims the player's camera at the soldier's head from a few metres away and fires the gun
    // through the HUD's fire control until the soldier is dead.
    bool shoot_dead(EnemyStatus* s) {
        eng::Camera* cam = eng::Camera::main();
        if (!cam) return false;
        auto hud = PlayAreaManager::myScript.ref();
        for (int attempt = 0; attempt < 40 && s->currentHealth > 0; ++attempt) {
            eng::GameObject* head = s->game_object().find_child("Enemy_Head");
            if (!head) return false;
            eng::Vec3 target = head->transform().position();
            eng::Vec3 from = target + eng::Vec3{0, 0.3f, -4};
            cam->transform().set_position(from);
            cam->transform().set_rotation(eng::look_rotation(glm::normalize(target - from)));
            hud->FireControlPressed(true);
            hud->FireControlPressed(false);
            h.step(20);
        }
        return !(s->currentHealth > 0);
    }
};

TEST_F(EnemyLevelTest, WavePatrolsSpotsThePlayerFightsByItsPatternsDiesToHudShotsAndAdvances) {
    auto waves = Level_Info::myScript.ref();
    ASSERT_TRUE(waves);
    EnemyStatus* stander = soldier("Stander");
    EnemyStatus* runner = soldier("Runner");
    EnemyStatus* skirmisher = soldier("Skirmisher");
    EnemyStatus* reserve = soldier("Reserve");
    ASSERT_TRUE(stander && runner && skirmisher && reserve);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 3u);
    EXPECT_FALSE(reserve->game_object().active_in_hierarchy());

    // Patrolling towards the player until one of them sees it; the whole wave is alerted at once.
    const float start_z = stander->transform().position().z;
    ASSERT_TRUE(run_until([&] { return waves->Is_EnemiesAlert; }, 20));
    EXPECT_LT(stander->transform().position().z, start_z - 3);
    h.step(2);
    for (EnemyStatus* s : {stander, runner, skirmisher})
        EXPECT_EQ(s->CurrentEnemyState, EnemyState::Alert) << s->game_object().name;

    // Each fights by its own pattern, and the player is being hit.
    ASSERT_TRUE(run_until([&] { return runner->CurrentEnemyState == EnemyState::CrouchFire; }, 8));
    EXPECT_TRUE(stander->CurrentEnemyState == EnemyState::StandandFire ||
                stander->CurrentEnemyState == EnemyState::StandReload);
    ASSERT_TRUE(
        run_until([&] { return skirmisher->CurrentEnemyState == EnemyState::StandFireforFR; }, 12));
    EXPECT_LT(PlayerManager::myScript->PlayerHealth, 100);

    // Shot dead through the HUD; the wave's last death brings the next wave.
    auto gm = GameManager::myScript.ref();
    for (EnemyStatus* s : {stander, runner, skirmisher})
        ASSERT_TRUE(shoot_dead(s)) << s->game_object().name;
    EXPECT_EQ(gm->TotalKills, 3);
    EXPECT_GE(gm->ShootedBulletCount, 3);
    h.step(2);
    EXPECT_EQ(waves->CurrentWave, 1);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 1u);
    EXPECT_TRUE(reserve->game_object().active_in_hierarchy());

    // The bodies fade and go.
    eng::Ref<eng::GameObject> body = &stander->game_object();
    h.run_for(4);
    EXPECT_FALSE(body);
}

}  // namespace
}  // namespace game
