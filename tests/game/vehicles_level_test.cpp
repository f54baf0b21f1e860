/*
 * Runs levels with vehicles in a full engine, from level text or a shipped scene through to the
 * HUD text and the game state. play() parses the text, registers a scene that builds from it and
 * loads that scene; the tests then find what was built through the myScript singletons. Pointers
 * and keys are injected as input, so a shot travels the whole way from the control to the damage
 * and the target count. The last test stops at the parser and checks which field an error names.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/content/LevelFile.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/PanzerManager.h"
#include "game/vehicles/VehicleAmmoManager.h"
#include "game/weapons/CrouchPointsManager.h"
#include "game/weapons/MedKitManager.h"
#include "game/weapons/MedKitPickup.h"
#include "game/weapons/VulcanManager.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;
using nlohmann::json;

namespace {

// A level of one tank straight ahead of the player, played through the phone controls.
const char* kTankLevel = R"({
  "levels": [{
    "level": 2, "time": 120, "reward": [1, 100],
    "start": {"position": [0, 0, 0], "yaw": 0},
    "geometry": [{"shape": "box", "position": [0, -0.5, 0], "size": [200, 1, 200],
                  "walkable": true, "tag": "Road"}],
    "target_waves": [{"targets": [{"type": "Panzer", "position": [0, 0, 20], "yaw": 180,
                                   "health": 30}]}]
  }]
})";

struct VehicleLevel : ::testing::Test {
    // Static because it runs in the initializer of `h`, before the fixture is complete. The
    // setting has to be in the config the engine is created from.
    static EngineConfig touch() {
        EngineConfig c;
        c.settings.emplace(game::run_settings::Touch, "1");  // the phone controls
        return c;
    }
    eng::test::Harness h{touch()};
    void play(const std::string& text) {
        StaticVariables::set_iHelpDone(1);
        // The number matches "level" in kTankLevel. It is set before begin_run() and the load, so
        // that the scene is built with the right level current.
        StaticVariables::set_mi_CurrentLevel(2);
        begin_run(h.engine());
        auto res = parse_level_file(text, "test.json", "VehicleTest");
        // A failed ASSERT leaves play() but not the test that called it, which still runs on.
        ASSERT_TRUE(res) << res.error.text();
        LevelFile file = *res.file;
        // The builder holds its own copy of the level, so it does not depend on the locals of
        // play() when the scene is built.
        Scenes::manager().register_scene("VehicleTest", 90,
                                         [file](Scene& s) { build_level_scene(s, file); });
        ASSERT_TRUE(Scenes::load("VehicleTest"));
        // A few frames let the new scene wake and update before a test looks for its objects.
        h.step(3);
    }
    static Vec2 center(GameObject& o) {
        return ui::screen_center(*o.get_component<RectTransform>());
    }
};

TEST_F(VehicleLevel, ATankShotToPiecesThroughTheFireControlCompletesTheLevel) {
    play(kTankLevel);
    auto* hud = PlayAreaManager::myScript.get();
    auto* tank = PanzerManager::myScript.get();
    ASSERT_TRUE(hud && tank && LevelInfo::_instance);
    EXPECT_EQ(hud->Text_Totaltargets->text, "0 / 1");

    // Aim: a short drag down on the look pad brings the sight onto the turret.
    const Vec2 look = center(*hud->TouchPad);
    // Looking uses pointer 2 and firing pointer 1, so the two controls never share a finger. The
    // drag is spread over three frames of 10 pixels, with y falling as the finger moves down.
    Input::inject_pointer_down(2, look);
    for (int i = 1; i <= 3; ++i) {
        Input::inject_pointer_move(2, look - Vec2{0, float(i) * 10});
        h.step();
    }
    Input::inject_pointer_up(2, look - Vec2{0, 30});
    h.step(20);

    // Fire: hold the fire control until the tank blows up.
    const Vec2 fire = center(*hud->JoyStick_Fire);
    Input::inject_pointer_down(1, fire);
    // The loop ends as soon as the tank has no health left. The limit of 600 frames, ten seconds
    // at 60 a second, keeps a missed aim from hanging the test.
    for (int i = 0; i < 600 && tank->Panzer_Health > 0; ++i) h.step();
    Input::inject_pointer_up(1, fire);
    EXPECT_LE(tank->Panzer_Health, 0);
    EXPECT_EQ(hud->Text_Totaltargets->text, "1 / 1");
    // The count changes with the kill, but the completed state and its panel are given up to three
    // seconds to follow.
    h.run_for(3);
    EXPECT_EQ(GameManager::myScript->CurrentGameState, GameStates::At_LC);
    EXPECT_TRUE(hud->Obj_LC->active_self());
}

TEST_F(VehicleLevel, TheMountedGunOfAShippedLevelIsMannedFiredWithTheKeyAndLetGo) {
    StaticVariables::set_iHelpDone(1);
    // This level is loaded by scene name and not through play(), so the state that play() would
    // set is set here.
    StaticVariables::set_mi_CurrentLevel(5);
    begin_run(h.engine());
    ASSERT_TRUE(Scenes::load("1_Mud_Envi"));
    h.step(3);
    auto* pc = TPS_Controls::myScript.get();
    GameObject* point = find_object("VulcanGun_Point");
    ASSERT_TRUE(pc && point);
    // Standing still on the gun's place mans it.
    pc->Character->transform().set_position(point->transform().position());
    // The wait covers the time the player has to stay on the spot. After it the gun is active and
    // its camera has become the main one.
    h.run_for(1.5f);
    auto* gun = VulcanManager::myScript.get();
    ASSERT_TRUE(gun && gun->Is_VulcanActive);
    ASSERT_EQ(Camera::main(), gun->Vulcan_Camera->get_component<Camera>());
    auto* weapon = gun->Vulcan_Gun->get_component<WeaponManger>();

    Input::inject_key(Key::F, true);
    h.run_for(1.5f);
    // More than 30 rounds in 1.5 s means over 20 a second. ValueInc runs into the negative while
    // the key is held and rises again after the release.
    EXPECT_GT(weapon->FiredBullets, 30);
    EXPECT_LT(gun->ValueInc, -500);
    // The mounted gun's WeaponManger is not the one published as myScript, so code that goes
    // through the singleton does not reach this gun.
    EXPECT_NE(weapon, WeaponManger::myScript.get());
    Input::inject_key(Key::F, false);
    // The release is handled in this frame. Reading the counters before it could miss a last round
    // and make the comparison below fail.
    h.step();
    const int fired = weapon->FiredBullets;
    const float spin = gun->ValueInc;
    h.run_for(0.5f);
    EXPECT_FALSE(PlayAreaManager::myScript->Is_OnFireButton);
    EXPECT_EQ(weapon->FiredBullets, fired);
    EXPECT_GT(gun->ValueInc, spin);
}

// Takes kTankLevel as a valid base and replaces the targets of its first wave. Null props leave
// the "props" key out altogether, so a test can vary the targets alone.
json vl_level_with(json targets, json props) {
    json d = json::parse(kTankLevel);
    d["levels"][0]["target_waves"][0]["targets"] = std::move(targets);
    if (!props.is_null()) d["levels"][0]["props"] = std::move(props);
    return d;
}

TEST_F(VehicleLevel, PropsOfALevelAreBuiltWhereTheFileSays) {
    // The explicit json::array matters: a plain braced list can be read as an object when its
    // items look like key and value pairs.
    json props = json::array({
        {{"type", "mounted_gun"}, {"position", {4, 0, 4}}, {"heat_time", 20}, {"magazine", 500}},
        {{"type", "cover"}, {"position", {-4, 0, 6}}, {"marker_distance", 9}},
        {{"type", "medkit"}, {"position", {0, 0, 8}}, {"count", 2}},
    });
    json trucks = json::array({{{"type", "GunTruck"}, {"position", {5, 0, 30}}, {"health", 60}}});
    play(vl_level_with(trucks, props).dump());
    auto* gun = VulcanManager::myScript.get();
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->HeatTime, 20);
    EXPECT_EQ(gun->Vulcan_Gun->get_component<WeaponManger>()->MagazineSize, 500);
    EXPECT_NEAR(distance(gun->transform().position(), Vec3{4, 0, 4}), 0, 1e-4f);
    auto covers = find_objects_of_type<CrouchPointsManager>();
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_FLOAT_EQ(covers[0]->DistanceMax, 9);
    ASSERT_EQ(find_objects_of_type<MedKitPickup>().size(), 1u);
    EXPECT_EQ(find_objects_of_type<MedKitPickup>()[0]->Count, 2);
    auto* truck = VehicleAmmoManager::myScript.get();
    ASSERT_NE(truck, nullptr);
    EXPECT_FLOAT_EQ(truck->Vehicle_Health, 60);
    // The three props add nothing to the total; the truck is the one target.
    EXPECT_EQ(PlayAreaManager::myScript->Text_Totaltargets->text, "0 / 1");
}

TEST_F(VehicleLevel, ABadVehicleOrPropEntryIsRefusedWithItsField) {
    begin_run(h.engine());
    const std::string t = "levels[0].target_waves[0].targets[0].";
    const std::string p = "levels[0].props[0].";
    struct Row {
        json targets, props;
        std::string field;
    };
    const json tank = {{"type", "Panzer"}, {"position", {0, 0, 5}}};
    // Takes the entry by value, so the shared `tank` stays valid and a row differs from it just in
    // the fields it names.
    auto with = [](json e, const char* k, json v) {
        e[k] = std::move(v);
        return e;
    };
    // Zero is refused for health and count, a negative for shell_speed, text for blast_radius, a
    // fraction for magazine, and 1 for marker_distance, where the test above passes 9. A missing
    // type and an unknown one are both reported at "type". The other half of a row is kept valid
    // or left out, so the field named can come from nothing else.
    const Row rows[] = {
        {json::array({with(tank, "health", 0)}), nullptr, t + "health"},
        {json::array({with(tank, "blast_radius", "big")}), nullptr, t + "blast_radius"},
        {json::array({with(with(tank, "type", "GunTruck"), "shell_speed", -3)}), nullptr,
         t + "shell_speed"},
        {json::array({tank}), json::array({{{"position", {0, 0, 0}}}}), p + "type"},
        {json::array({tank}), json::array({{{"type", "tower"}, {"position", {0, 0, 0}}}}),
         p + "type"},
        {json::array({tank}),
         json::array({{{"type", "medkit"}, {"position", {0, 0, 0}}, {"count", 0}}}), p + "count"},
        {json::array({tank}),
         json::array({{{"type", "mounted_gun"}, {"position", {0, 0, 0}}, {"magazine", 2.5}}}),
         p + "magazine"},
        {json::array({tank}),
         json::array({{{"type", "cover"}, {"position", {0, 0, 0}}, {"marker_distance", 1}}}),
         p + "marker_distance"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.field);
        auto res = parse_level_file(vl_level_with(r.targets, r.props).dump(), "bad.json", "");
        ASSERT_FALSE(res);
        EXPECT_EQ(res.error.field, r.field) << res.error.text();
    }
}

}  // namespace
