/*
 * Drives the soldier's controls through whole actions: walking, reloading, cover, vaulting,
 * mounted guns, the automatic run, aiming, throwing and meeting a wall. The fixture wires one
 * soldier to a stick, camera, gun, animator and HUD and runs a first frame. Each test then injects
 * stick input, places a trigger volume or calls the controls directly, lets frames pass and
 * compares the player state with the animator values, the HUD and the transforms. Many waits are
 * chosen to fall just before or just after a timed change, so a changed duration in the controls
 * shows up here.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/core/time.h"
#include "engine/input/touch_controls.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hud/PlayAreaManager.h"
#include "game/player/TPS_Controls.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/GrenadeThrower.h"
#include "game/weapons/MountedGun.h"
#include "game/weapons/SniperManager.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Stands in for a gun with no firing or turning. The counter catches even a brief activation,
// which the flag alone would hide once it is cleared again.
struct FakeMountedGun : MountedGun {
    int activations = 0;
    void ActivateVulcan() override {
        Is_VulcanActive = true;
        ++activations;
    }
    void DeactivateVulcan() override { Is_VulcanActive = false; }
    void VulcanFire() override {}
    void GunDownRotate() override {}
};

// Counts throws instead of making one. The test does not assign it to the controls, which have to
// reach it by themselves.
struct FakeGrenades : GrenadeThrower {
    int throws = 0;
    void GrenadeActivate() override { ++throws; }
};

// A soldier on the phone controls: stick, body collider, camera, one gun, a HUD.
struct ControlsTest : ::testing::Test {
    eng::test::Harness h;
    TPS_Controls* pc = nullptr;
    GameObject* player = nullptr;
    Joystick* stick = nullptr;
    Animator* anim = nullptr;
    Camera* cam = nullptr;
    WeaponManger* gun = nullptr;
    PlayAreaManager* hud = nullptr;
    GameObject* collider = nullptr;
    MeshRenderer* mesh = nullptr;

    void SetUp() override {
        StaticVariables::set_iHelpDone(1);
        // The HUD is not assigned to the controls below; it only has to exist in the scene before
        // they run.
        hud = h.create("HUD")->add_component<PlayAreaManager>();
        hud->mg_PlayArea = h.create("PlayArea");
        hud->mg_BtnGetup = h.create("Getup");
        stick = h.create("Stick")->add_component<Joystick>();
        player = h.create("Player");
        player->tag = "Player";
        // Kinematic, so forces and gravity do not move the body and the displacements measured in
        // the tests come from the controls.
        player->add_component<Rigidbody>()->is_kinematic = true;
        collider = h.create("PlayerCollider", &player->transform());
        auto* cap = collider->add_component<CapsuleCollider>();
        // With height 1.8 and its centre at 0.9 the capsule stands with its feet at y = 0. The
        // radius decides how far from a wall he stops.
        cap->radius = 0.3f;
        cap->height = 1.8f;
        cap->center = {0, 0.9f, 0};
        GameObject* spine = h.create("Spine", &player->transform());
        mesh = h.create("Body", &player->transform())->add_component<MeshRenderer>();
        GameObject* camObj = h.create("Camera", &player->transform());
        cam = camObj->add_component<Camera>();
        // The resting field of view: the firing test expects the camera to come back to 45 once
        // the trigger is released.
        cam->field_of_view = 45;
        GameObject* g = h.create("Gun", &player->transform());
        gun = g->add_component<WeaponManger>();
        anim = player->add_component<Animator>();
        pc = player->add_component<TPS_Controls>();
        // The references are filled in before the first step, so the controls' first frame already
        // finds the whole soldier.
        pc->Character = player;
        pc->CharCollider = collider;
        pc->SpineBone = spine;
        pc->PlayerCamera = camObj;
        pc->CharacterAnim = anim;
        pc->Move_JoyStick = &stick->game_object();
        pc->Guns = {g};
        pc->SelectedGunType = 1;
        pc->PlayerMesh = {&mesh->game_object()};
        pc->m_Agent = player->add_component<NavAgent>();
        h.step();
        pc->Controls = ControlsType::Mobile;
    }
    // Makes a volume that detects without blocking. The tag doubles as the object's name, and pos
    // is in world space even under a parent. The default size centred at y = 1 reaches from the
    // ground up to 2.
    GameObject* trigger(const std::string& tag, Vec3 pos, Vec3 size = {1, 2, 1},
                        Transform* parent = nullptr) {
        GameObject* t = h.create(tag, parent);
        t->tag = tag;
        t->transform().set_position(pos);
        auto* b = t->add_component<BoxCollider>();
        b->size = size;
        b->is_trigger = true;
        return t;
    }
    float magnitude() const { return anim->get_float(pc->Value_InputMagnitude); }
};

// The soldier faces along z, so the change in z is the distance walked in one frame, for example
// 0.95 * 3.5 / 60 = 0.055. The order of the rows matters: the last one expects Walking only
// because the row before it left that state behind.
TEST_F(ControlsTest, StickCases) {
    const float dt = 1.0f / 60.0f;
    struct Case {
        float x, y;
        PlayerStates state;
        float magnitude;
        float dz;  // displacement along the facing
    };
    const Case cases[] = {
        {0, 0.95f, PlayerStates::Running, 0.8f, 0.95f * 3.5f * dt},
        {0, 0.5f, PlayerStates::Walking, 0.6f, 0.5f * 3.5f * dt},
        {0.3f, 0.05f, PlayerStates::Walking, 0.6f, 0.05f * 3.5f * dt},  // zeroed, then walking
        {0, -0.5f, PlayerStates::Walking, 0.6f, -0.25f * 3.5f * dt},    // backing off, half speed
        {0.7f, 0, PlayerStates::Walking, 0.0f, 0},  // sideways alone: no move, state kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        // Set again for every row, so that each expected distance starts from the same 3.5.
        pc->MoveSpeed = 3.5f;
        stick->inject({c.x, c.y});
        const Vec3 before = player->transform().position();
        h.step();
        EXPECT_EQ(pc->PlayerState, c.state);
        EXPECT_FLOAT_EQ(magnitude(), c.magnitude);
        EXPECT_NEAR(player->transform().position().z - before.z, c.dz, 1e-5f);
        // The animator gets the raw stick values, so backing off reports -0.5 although the step is
        // only half as long. The sideways row is left out of this check.
        if (c.y != 0) {
            EXPECT_FLOAT_EQ(anim->get_float(pc->Value_Input_V), c.y);
            EXPECT_FLOAT_EQ(anim->get_float(pc->Value_Input_H), c.x);
        }
    }
    stick->clear_injection();
    h.step();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Idle);
}

// Covers both ways back from a reload: standing, where firing resumes if the button is still held,
// and crouching, where he returns to cover.
TEST_F(ControlsTest, ReloadReturnsToTheStance) {
    // Is_FireBtnPressd says the button is held down, Is_OnFireButton that firing is on. Only the
    // first is set here; the end of the reload has to raise the second.
    hud->Is_FireBtnPressd = true;
    gun->FiredBullets = 7;
    pc->ReloadCall_In(1);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Reloading);
    EXPECT_FALSE(hud->Is_OnFireButton);
    EXPECT_TRUE(anim->get_bool(pc->Is_Reload));
    // Just short of the end of the reload. From here the test goes frame by frame, because the
    // Walking state that follows lasts a single frame and a longer wait would miss it.
    h.run_for(0.95f);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Reloading);
    while (pc->PlayerState == PlayerStates::Reloading) h.step();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Walking);  // for one frame
    EXPECT_EQ(gun->FiredBullets, 0);
    EXPECT_TRUE(hud->Is_OnFireButton);  // still held: firing resumes
    // Both flags are cleared, as if the button were released, so the next frame can settle in
    // Idle.
    hud->Is_FireBtnPressd = hud->Is_OnFireButton = false;
    h.step();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Idle);

    // The state is set directly, so the reload starts from a crouch and has to remember it.
    pc->PlayerState = PlayerStates::Crouch;
    pc->ReloadCall_In(2);
    EXPECT_EQ(pc->PlayerState, PlayerStates::CrouchReloading);
    h.run_for(1.05f);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Crouch);
}

TEST_F(ControlsTest, CoverAtACrouchPointAndStandingUp) {
    // The volume spans z from -0.2 to 0.8, so the soldier at the origin is already inside and is
    // pulled to its centre in z.
    GameObject* point = trigger("CrouchPoint", {0, 1, 0.3f});
    h.run_for(0.1f);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Crouch);
    EXPECT_FALSE(pc->Is_AbleToCrouch);
    EXPECT_NEAR(player->transform().position().z, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(player->transform().position().y,
                    0);  // on the ground, not the trigger's centre
    EXPECT_TRUE(anim->get_bool(pc->Is_Crouch));
    h.run_for(1.0f);
    EXPECT_LT(cam->field_of_view, 31.0f);  // narrowed to 30

    // Fully forward keeps the soldier in cover...
    stick->inject({0, 0.95f});
    h.run_for(0.3f);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Crouch);
    EXPECT_NEAR(player->transform().position().z, 0.3f, 1e-4f);
    // ...half forward stands up and walks out.
    stick->inject({0, 0.5f});
    h.step();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Walking);
    EXPECT_FALSE(anim->get_bool(pc->Is_Crouch));
    // The volume ends at z = 0.8 and the body's radius is 0.3, so he is clear of it from z = 1.1.
    // Passing 1.5 therefore means he has left, which makes Is_AbleToCrouch true again.
    h.run_for(2.0f);
    EXPECT_GT(player->transform().position().z, 1.5f);
    EXPECT_TRUE(pc->Is_AbleToCrouch);  // left the point
    (void)point;
}

TEST_F(ControlsTest, VaultPushesOverTheObstacleWithFrozenInput) {
    // The near face is at z = 0.4, so the capsule of radius 0.3 touches it after only 0.1 m of
    // walking, well within the 0.3 s that follow.
    trigger("Vault_Front", {0, 1, 0.6f}, {2, 2, 0.4f});
    stick->inject({0, 0.5f});
    h.run_for(0.3f);
    EXPECT_TRUE(anim->get_bool(pc->IsVault));
    EXPECT_EQ(pc->PlayerState, PlayerStates::Jumping);
    // During the vault the collider hangs on the spine bone and so follows the animated body. It
    // has to return to the player with a zero offset, or the body would stay displaced for later
    // collisions.
    EXPECT_EQ(collider->transform().parent(), &pc->SpineBone->transform());
    // The stick is still pushed to 0.5; the controls ignore it for the length of the vault.
    EXPECT_FLOAT_EQ(pc->MoveDirInput.y, 0);
    h.run_for(1.0f);
    EXPECT_FALSE(anim->get_bool(pc->IsVault));
    EXPECT_EQ(collider->transform().parent(), &player->transform());
    EXPECT_EQ(collider->transform().local_position(), vec3::zero);
}

TEST_F(ControlsTest, MountedGunIsTakenOncePerLevel) {
    GameObject* mountA = h.create("GunA");
    auto* gunA = mountA->add_component<FakeMountedGun>();
    // The trigger is a child of the mount that carries the gun, and it stands around the soldier
    // from the start.
    trigger("VulcanGun_Point", {0, 1, 0}, {1, 2, 1}, &mountA->transform());
    h.run_for(0.1f);
    EXPECT_TRUE(gunA->Is_VulcanActive);
    EXPECT_FLOAT_EQ(player->transform().position().y, 0);
    EXPECT_FALSE(pc->Is_AbleToVulcanGun);
    // Manning the gun switches off the soldier's own camera, mesh and weapon; leaving it has to
    // bring back all three.
    EXPECT_FALSE(cam->enabled());
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(gun->game_object().active_self());

    // Pushing the stick leaves the gun once the first second is over.
    h.run_for(1.0f);
    stick->inject({0, 0.5f});
    h.step();
    EXPECT_FALSE(gunA->Is_VulcanActive);
    EXPECT_TRUE(cam->enabled());
    EXPECT_TRUE(mesh->enabled());
    EXPECT_TRUE(gun->game_object().active_self());
    stick->clear_injection();

    GameObject* mountB = h.create("GunB");
    auto* gunB = mountB->add_component<FakeMountedGun>();
    // Placed around the soldier where he stands now, so being out of reach cannot be the reason
    // that the second gun stays unmanned.
    trigger("VulcanGun_Point", player->transform().position() + Vec3{0, 1, 0}, {1, 2, 1},
            &mountB->transform());
    h.run_for(0.3f);
    EXPECT_EQ(gunB->activations, 0);
}

TEST_F(ControlsTest, AutomaticRunToTheNextWave) {
    GameObject* ground = h.create("Ground");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, level with the soldier's
    // feet. It has to exist before the bake, which builds the walkable area from it.
    ground->transform().set_position({0, -0.5f, 0});
    ground->add_component<BoxCollider>()->size = {20, 1, 20};
    ASSERT_TRUE(Navigation::bake(h.scene()));
    GameObject* goal = h.create("Goal");
    goal->transform().set_position({0, 0, 6});
    // The goal's rotation matters as well as its position: on arrival the soldier takes over its
    // yaw of 90.
    goal->transform().set_euler_angles({0, 90, 0});
    pc->_tCurrentPos = goal;
    auto* relay = h.create("Sniper")->add_component<SniperManager>();
    hud->Is_AtSniperMode = true;
    // The flag, the run trigger and the hidden get-up button change within this call; the play
    // area, sniper mode and field of view are checked only after the next frame.
    pc->GotoNextWave();
    EXPECT_TRUE(pc->mb_CanAutoMove);
    EXPECT_EQ(anim->trigger_count("RunTrigger"), 1);
    EXPECT_FALSE(hud->mg_BtnGetup->active_self());
    pc->GotoNextWave();  // ignored while running
    EXPECT_EQ(anim->trigger_count("RunTrigger"), 1);
    h.step();
    EXPECT_FALSE(hud->mg_PlayArea->active_self());
    EXPECT_FALSE(hud->Is_AtSniperMode);
    EXPECT_TRUE(relay->Is_SniperFire);
    EXPECT_FLOAT_EQ(cam->field_of_view, 60);
    // Three seconds for 6 m, so the run has to average at least 2 m/s to pass.
    h.run_for(3.0f);
    EXPECT_FALSE(pc->mb_CanAutoMove);
    EXPECT_NEAR(player->transform().position().z, 6, 1e-3f);
    EXPECT_TRUE(hud->mg_PlayArea->active_self());
    EXPECT_TRUE(hud->mg_BtnGetup->active_self());
    EXPECT_EQ(anim->trigger_count("Idle"), 1);
    EXPECT_NEAR(player->transform().euler_angles().y, 90, 1e-3f);
}

TEST_F(ControlsTest, UnreachableRunTargetStillEndsTheRun) {
    GameObject* goal = h.create("Goal");
    goal->transform().set_position({3, 0, 3});
    pc->_tCurrentPos = goal;
    pc->GotoNextWave();  // no navigation mesh here
    // The goal is about 4.2 m away, too far to run in two frames, so he is put there directly.
    // Otherwise the run would never end and the play area would stay hidden.
    h.step(2);
    EXPECT_FALSE(pc->mb_CanAutoMove);
    EXPECT_TRUE(hud->mg_PlayArea->active_self());
    EXPECT_NEAR(glm::distance(player->transform().position(), goal->transform().position()), 0,
                1e-3f);
}

// The states change within the calls themselves; the field of view eases over the following
// frames, hence the waits before it is checked.
TEST_F(ControlsTest, FirePosesAndFieldOfView) {
    pc->PlayerFireCall_In();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Firing);
    EXPECT_TRUE(anim->get_bool(pc->Is_Shoot));
    h.run_for(0.6f);
    EXPECT_NEAR(cam->field_of_view, 40, 0.01f);
    pc->PlayerFireCall_Out();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Idle);
    h.run_for(0.6f);
    EXPECT_NEAR(cam->field_of_view, 45, 0.01f);

    pc->CrouchCall_In();
    pc->PlayerFireCall_In();
    EXPECT_EQ(pc->PlayerState, PlayerStates::CrouchFiring);
    EXPECT_FLOAT_EQ(anim->get_float(pc->Value_AimInput_H), 0);
    pc->PlayerFireCall_Out();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Crouch);
    // The aim value restarts at 0.01 when firing from cover ends and climbs from there to 45,
    // while firing holds it at 0.
    EXPECT_FLOAT_EQ(anim->get_float(pc->Value_AimInput_H), 0.01f);
    h.run_for(0.8f);
    EXPECT_NEAR(anim->get_float(pc->Value_AimInput_H), 45, 0.01f);
    EXPECT_NEAR(cam->field_of_view, 30, 0.01f);
}

TEST_F(ControlsTest, ScopeInAndOut) {
    GameObject* lookPad = h.create("LookPad");
    auto* look = lookPad->add_component<TouchPad>();
    // Entering and leaving the scope changes this pad's sensitivity and shows or hides the HUD
    // objects below, so all of them are assigned first.
    pc->SwipeJoyStick = lookPad;
    hud->SniperScope = h.create("Scope");
    hud->JoyStick_Fire = h.create("Fire");
    hud->JoyStick_Movement = &stick->game_object();
    hud->Btn_Grenade = h.create("Grenade");
    pc->SniperCall_In();
    EXPECT_FLOAT_EQ(cam->field_of_view, 5);
    // 0.025 in the scope against 0.1 after it: the same drag turns the narrow view a quarter as
    // far.
    EXPECT_FLOAT_EQ(look->sensitivity, 0.5f * 0.05f);
    EXPECT_TRUE(hud->SniperScope->active_self());
    EXPECT_FALSE(hud->JoyStick_Movement->active_self());
    EXPECT_FALSE(hud->Btn_Grenade->active_self());
    pc->SniperCall_Out();
    EXPECT_FLOAT_EQ(cam->field_of_view, 60);
    EXPECT_FLOAT_EQ(look->sensitivity, 2.0f * 0.05f);
    EXPECT_FALSE(hud->SniperScope->active_self());
    EXPECT_FALSE(hud->JoyStick_Fire->active_self());
    EXPECT_TRUE(hud->JoyStick_Movement->active_self());  // the phone player can walk again
    EXPECT_TRUE(hud->Btn_Grenade->active_self());
}

TEST_F(ControlsTest, ThrowHitAndDeath) {
    auto* grenades = h.create("Grenades")->add_component<FakeGrenades>();
    pc->GrenadeCall_In(1);
    EXPECT_EQ(grenades->throws, 1);
    EXPECT_EQ(pc->PlayerState, PlayerStates::GrenadeThorwing);
    stick->inject({0, 0.95f});  // no movement while throwing
    // Taken after the stick is pushed, so any step made during the throw would show in the exact
    // comparison below.
    const Vec3 at = player->transform().position();
    h.run_for(1.2f);
    EXPECT_EQ(player->transform().position(), at);
    // Let go before the throw ends; a stick still pushed would set him running and he would not
    // settle in Idle.
    stick->clear_injection();
    h.run_for(0.1f);
    EXPECT_EQ(pc->PlayerState, PlayerStates::Idle);  // Running at the end, then idle
    EXPECT_FALSE(anim->get_bool(pc->Is_Grenade));

    pc->HitCall_IN(2);
    EXPECT_TRUE(anim->get_bool(pc->Is_Hit2));
    // The hit flag has to clear by itself within this time; nothing in the test resets it.
    h.run_for(0.55f);
    EXPECT_FALSE(anim->get_bool(pc->Is_Hit2));
    pc->DeadCall_In();
    EXPECT_EQ(pc->PlayerState, PlayerStates::Dead);
    EXPECT_TRUE(anim->get_bool(pc->Is_Dead));
}

}  // namespace

// A wall stops the soldier at his body's radius; pushing along it slides him on.
TEST_F(ControlsTest, AWallStopsTheBodyAndItSlidesAlongIt) {
    GameObject* wall = h.create("Wall");
    wall->transform().set_position({0, 1.5f, 2.0f});
    wall->add_component<BoxCollider>()->size = {20, 3, 0.5f};  // its face at z = 1.75
    h.step();
    stick->inject({0, 0.95f});
    // Unhindered he would end far behind the wall, so stopping in front of it is the wall's doing.
    h.run_for(2.0f);  // 6.6 m of running, straight at it
    const float face = 1.75f;
    // The body's radius of 0.3 keeps his centre below z = 1.45; the next check, above 1.15, makes
    // sure that he did not stop early.
    EXPECT_LT(player->transform().position().z, face - 0.3f);
    EXPECT_GT(player->transform().position().z, face - 0.6f) << "he reaches the wall";
    const Vec3 at_wall = player->transform().position();
    stick->inject({0.6f, 0.6f});  // half along the wall, half into it
    // At a speed of 3.5 the sideways share is 0.6 * 3.5 = 2.1 m in this second. Requiring more
    // than 1 m leaves room for slowing but fails if the wall holds him fast.
    h.run_for(1.0f);
    EXPECT_GT(player->transform().position().x - at_wall.x, 1.0f) << "slides along";
    EXPECT_LT(player->transform().position().z, face - 0.3f) << "and stays out of it";
    stick->clear_injection();
}
