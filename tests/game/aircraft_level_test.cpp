/*
 * Plays a small level from its JSON text to the last wreck, to check that parsing, scene building,
 * HUD firing, wave counting and the minimap fit together. The fixture starts a run, picks the
 * level and builds the scene; the test then aims the main camera at a unit and presses the fire
 * control until its health is gone. The two kills are read from different trackers: Level_Info
 * holds the enemy waves with the drone, LevelInfo the target waves with the bomber.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "game/aircraft/AircraftTest.h"
#include "game/aircraft/DroneManager.h"
#include "game/content/LevelFile.h"
#include "game/hud/Minimap.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/Level_Info.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace game {
namespace {

// Open ground; a drone in the first enemy wave and a bomber in the first target wave, each
// with a wave after it so that neither ends the level.
const char* kAirLevel = R"({
  "scene": "AirTestEnvi",
  "geometry": [{"name": "Ground", "shape": "box", "position": [0, -0.5, 0], "size": [120, 1, 120],
                "tag": "Road", "walkable": true},
               {"name": "Hut", "shape": "box", "position": [15, 2, 10], "size": [6, 4, 6]}],
  "levels": [{
    "level": 1, "time": 300, "reward": [1, 100],
    "start": {"position": [0, 0, -40], "yaw": 0},
    "target_waves": [{"targets": [
      {"type": "bomber", "name": "Bomber", "position": [0, 25, -140], "exit": [0, 25, 60],
       "speed": 0.6, "bomb_delay": 1.5, "start_delay": 2}]},
      {"targets": [{"type": "vehicle", "position": [30, 0, 50]}]}],
    "enemy_waves": [{"name": "Air", "enemies": [
      {"type": "drone", "name": "Drone", "position": [0, 12, 20], "speed": 0.01,
       "offset_distance": 14}]},
      {"name": "Reserve", "enemies": [{"position": [50, 0, 55], "sight_distance": 3}]}]
  }]
})";

class AircraftLevelTest : public ::testing::Test {
protected:
    eng::test::Harness h;

    void SetUp() override {
        begin_run(h.engine());
        // Must be set before the scene is built and match the "level" number in the document.
        StaticVariables::set_mi_CurrentLevel(1);
        StaticVariables::set_iHelpDone(1);
        auto file = parse_level_file(kAirLevel, "aircraft_level_test.json", "AirTestEnvi");
        // A fatal failure in SetUp keeps the test body from running on a scene that was never
        // built.
        ASSERT_TRUE(file) << file.error.text();
        build_level_scene(h.scene(), *file.file);
        h.step(2);
    }

    // Aims the player's camera at the unit from `offset` and fires through the HUD's fire
    // control until `alive` says it is down.
    bool shoot_down(eng::GameObject& unit, eng::Vec3 offset, const std::function<bool()>& alive) {
        eng::Camera* cam = eng::Camera::main();
        auto hud = PlayAreaManager::myScript.ref();
        if (!cam || !hud) return false;
        // The unit may be destroyed during the steps below; the reference then turns empty and
        // ends the loop before the next read of its position.
        eng::Ref<eng::GameObject> target = &unit;
        // At most 80 attempts of 12 frames, 960 frames in all, so a unit that cannot be hit fails
        // the test instead of hanging it.
        for (int attempt = 0; attempt < 80 && target && alive(); ++attempt) {
            const eng::Vec3 at = target->transform().position();
            cam->transform().set_position(at + offset);
            // Looking along -offset from at + offset points straight at the unit. The offset must
            // not be zero, since normalizing it would divide by zero.
            cam->transform().set_rotation(eng::look_rotation(glm::normalize(-offset)));
            hud->FireControlPressed(true);
            hud->FireControlPressed(false);
            h.step(12);
        }
        return !alive();
    }
};

TEST_F(AircraftLevelTest, DroneAndBomberShotDownThroughTheHudAdvanceBothTrackers) {
    auto waves = Level_Info::myScript.ref();
    auto targets = LevelInfo::_instance.ref();
    ASSERT_TRUE(waves && targets);
    auto* drone = eng::find_object_of_type<DroneManager>();
    auto* plane = eng::find_object_of_type<AircraftTest>();
    ASSERT_TRUE(drone && plane);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 1u);

    // Both show on the minimap while they fly.
    h.run_for(2.5f);
    auto map = Minimap::myScript.ref();
    ASSERT_TRUE(map);
    // The drone and the bomber; the reserve enemy and the vehicle belong to later waves.
    EXPECT_EQ(map->ShownDots(), 2);
    EXPECT_TRUE(map->PlayerArrow->active_self());

    eng::Ref<eng::GameObject> drone_obj = &drone->game_object();
    // The predicate checks the reference first, because the raw drone pointer must not be read
    // once the object is gone.
    ASSERT_TRUE(shoot_down(drone->game_object(), {0, 0.2f, -5},
                           [&] { return drone_obj && drone->DroneHealth > 0; }));
    EXPECT_TRUE(drone->Crashed());
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 1u);
    // The list held one unit before as well, so its size alone would not show that the reserve has
    // replaced the drone.
    EXPECT_NE(waves->Enemies_in_Wave[0].get(), &drone->game_object());
    EXPECT_EQ(waves->CurrentWave, 1);  // on to the reserve

    eng::Ref<eng::GameObject> plane_obj = &plane->game_object();
    // Aims from below and slightly behind, at a plane flying at height 25.
    ASSERT_TRUE(shoot_down(plane->game_object(), {0, -6, -2},
                           [&] { return plane_obj && plane->Plane_Health > 0; }));
    EXPECT_EQ(targets->_iKilledCount, 1);
    EXPECT_EQ(targets->_iWavenum, 1);
    EXPECT_EQ(PlayAreaManager::myScript->_iTargetDoneCount, 1);
    h.step(3);
    EXPECT_EQ(map->ShownDots(), 0);
    // The wreck falls out of the sky and is gone.
    h.run_for(5.5f);
    EXPECT_FALSE(plane_obj);
    EXPECT_FALSE(drone_obj);
}

}  // namespace
}  // namespace game
