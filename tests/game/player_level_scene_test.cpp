/*
 * Drives the military level from pointer events alone, to show that the on-screen controls reach
 * the soldier, the camera rig and the gun. The fixture loads level 2 with the touch setting on.
 * One long test then walks, turns and shoots in that order, and each stage builds on the last: the
 * target is placed along the view that the look drag left behind. A separate test starts the same
 * level with unusable stored gun numbers and checks which gun is in hand.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/input/input.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/player/FreeCameraLook.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/ShotTargets.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Stands in for an enemy: it counts hits and lowers the inherited health, so the test can tell one
// large hit from several. Mesh changes are ignored because it has no model to swap.
struct Dummy : EnemyShotTarget {
    int hits = 0;
    void ApplyDamage(float amount, int) override {
        ++hits;
        currentHealth -= amount;
    }
    void ChangeMeshTo(int) override {}
};

// A shipped level scene played only through the on-screen controls.
struct LevelPlay : ::testing::Test {
    // The setting has to be in the config before the harness is built, so it goes in through the
    // member initialiser and not SetUp.
    static EngineConfig touch() {
        EngineConfig c;
        c.settings.emplace(game::run_settings::Touch, "1");  // the phone controls
        return c;
    }
    eng::test::Harness h{touch()};
    void SetUp() override {
        // The help flag and level number are stored before the load, so the scene starts with them
        // already in place.
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        begin_run(h.engine());
        ASSERT_TRUE(Scenes::load("2_Military_Envi"));
        h.step(3);
    }
    static Vec2 center(GameObject& o) {
        return ui::screen_center(*o.get_component<RectTransform>());
    }
};

TEST_F(LevelPlay, SoldierWalksAimsAndKillsATargetThroughTheHud) {
    auto* pc = TPS_Controls::myScript.get();
    auto* hud = PlayAreaManager::myScript.get();
    ASSERT_TRUE(pc && hud && GameManager::myScript);
    EXPECT_EQ(pc->Controls, ControlsType::Mobile);
    ASSERT_TRUE(pc->m_Agent && pc->m_Agent->enabled());
    auto* rig = pc->CameraHolder->get_component<FreeCameraLook>();
    ASSERT_TRUE(rig && rig->Is_StartCam);
    GameObject* player = pc->Character.get();
    const Vec3 start = player->transform().position();

    // Walk: half a stick forward.
    GameObject& stick = *pc->Move_JoyStick;
    const Vec2 sc = center(stick);
    const float radius = stick.get_component<RectTransform>()->world_rect().height * 0.5f;
    // The pointer lands half a radius above the centre, so a stick 200 high has radius 100 and is
    // pressed 50 up.
    Input::inject_pointer_down(1, sc + Vec2{0, 0.5f * radius});
    h.run_for(1.0f);
    Input::inject_pointer_up(1, sc + Vec2{0, 0.5f * radius});
    h.step(2);
    const float walked = glm::length(player->transform().position() - start);
    EXPECT_GT(walked, 1.0f);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Idle);

    // Look: a drag on the look pad turns the soldier.
    GameObject& pad = *hud->TouchPad;
    const Vec2 pc0 = center(pad);
    // Read before the drag, since the check below is only that the angle grew from here.
    const float yaw0 = rig->lookAngle;
    Input::inject_pointer_down(2, pc0);
    for (int i = 1; i <= 10; ++i) {
        Input::inject_pointer_move(2, pc0 + Vec2{float(i) * 10, 0});
        h.step();
    }
    Input::inject_pointer_up(2, pc0 + Vec2{100, 0});
    h.step(3);
    EXPECT_GT(rig->lookAngle, yaw0);
    // Euler yaw is compared in the 0 to 360 range: a lookAngle of -30 becomes 330, and 400 becomes
    // 40.
    EXPECT_NEAR(player->transform().euler_angles().y, std::fmod(rig->lookAngle + 360, 360), 0.5f);

    // A target where the crosshair points.
    Transform& cam = Camera::main()->transform();
    GameObject* target = h.create("Target");
    target->tag = "Enemy_Spine";
    // Placed after the turn, eight units along the camera's current forward, so no further aiming
    // is needed.
    target->transform().set_position(cam.position() + cam.forward() * 8.0f);
    target->add_component<BoxCollider>()->size = {1, 1, 1};
    auto* dummy = target->add_component<Dummy>();
    h.step();

    // Hold the fire control until it falls.
    const Vec2 fc = center(*hud->JoyStick_Fire);
    Input::inject_pointer_down(3, fc);
    // The cap of 300 steps ends the loop if the shots never land, and the health check then fails
    // instead of the test hanging.
    for (int i = 0; i < 300 && dummy->currentHealth > 0; ++i) h.step();
    Input::inject_pointer_up(3, fc);
    h.step(2);
    EXPECT_LE(dummy->currentHealth, 0);
    EXPECT_GE(dummy->hits, 2);  // 30 or 50 a hit on the body
    // Shots may miss, so the bullet count can exceed the hits but not fall below them.
    EXPECT_GE(GameManager::myScript->ShootedBulletCount, dummy->hits);
    EXPECT_TRUE(hud->Is_FirstFire);
    EXPECT_FALSE(hud->Is_OnFireButton);
}

// A damaged stored gun number still puts the first gun in the soldier's hands.
TEST(LevelPlayGun, AStoredGunOutsideTheCatalogueArmsTheSoldierWithGunOne) {
    // Covers zero, a negative and two numbers that are too high, each with its own harness so
    // nothing carries over between passes.
    for (int stored : {0, -1, 21, 99}) {
        SCOPED_TRACE(stored);
        eng::test::Harness h;
        begin_run(h.engine());
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        StaticVariables::set_mi_SelectedGun(stored);
        ASSERT_TRUE(Scenes::load("2_Military_Envi"));
        h.step(3);
        auto pc = TPS_Controls::myScript.ref();
        ASSERT_TRUE(pc);
        EXPECT_EQ(pc->SelectedGunType, 1);
        ASSERT_NE(pc->GunInHand(), nullptr);
        EXPECT_TRUE(pc->GunInHand()->active_in_hierarchy());
    }
}

}  // namespace
