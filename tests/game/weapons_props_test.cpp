/*
 * Checks a mounted gun through mounting, spin-up, firing, overheating and leaving, then the marker
 * of a cover point and the stock, use and pickup of medkits. The gun, cover points and pickups
 * come from their build functions, so the wiring of their parts is tested too. The gun is driven
 * by one VulcanFire call per frame and released with GunDownRotate, and the spin rate, heat and
 * magazine together decide whether a call fires. The medkit stock lives both in the saved
 * preferences and in the manager's counter, and the two have to agree. Durations are measured in
 * scene time, with a tolerance of a few frames at most.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/rotator.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/prefs.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/PlayerManager.h"
#include "game/state/MyGamePrefs.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/VehiclesPrefab.h"
#include "game/weapons/CrouchPointsManager.h"
#include "game/weapons/MedKitManager.h"
#include "game/weapons/MountedGunPrefab.h"
#include "game/weapons/VulcanManager.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// The mounted gun from its template, with a HUD holding the three buttons it hides and a gun in
// the player's hand registered before it.
struct MountedGunTest : ::testing::Test {
    eng::test::Harness h;
    PlayAreaManager* hud = nullptr;
    WeaponManger* inHand = nullptr;
    VulcanManager* gun = nullptr;
    WeaponManger* weapon = nullptr;

    void SetUp() override {
        StaticVariables::set_iHelpDone(1);
        hud = h.create("HUD")->add_component<PlayAreaManager>();
        hud->Btn_Reload = h.create("Btn_Reload");
        hud->Btn_Grenade = h.create("Btn_Grenade");
        hud->Btn_FireBottle = h.create("Btn_FireBottle");
        // Created before the mounted gun is built, so a later check can tell whether the mount
        // took over this gun's registration.
        inHand = h.create("GunInHand")->add_component<WeaponManger>();
        MountedGunDef d;
        d.heat_time = 2;
        d.cool_down = 3;
        d.position = {0, 0, 0};
        gun = BuildMountedGun(h.scene(), d, nullptr)->get_component<VulcanManager>();
        weapon = gun->Vulcan_Gun->get_component<WeaponManger>();
        h.step();
        // One frame passes between building and mounting and another afterwards, so every test
        // begins with the gun already manned.
        gun->ActivateVulcan();
        h.step();
    }
    // Calls the fire entry `n` times, one per frame, as a held fire control does.
    void hold(int n) {
        for (int i = 0; i < n; ++i) {
            gun->VulcanFire();
            h.step();
        }
    }
    bool firing_pose() const {
        return gun->Vulcan_Gun->get_component<Animator>()->get_bool("Is_Firing");
    }
};

TEST_F(MountedGunTest, MountingSwapsModelsCameraAndButtonsAndLeavesTheHandGunRegistered) {
    EXPECT_TRUE(gun->Is_VulcanActive);
    EXPECT_TRUE(gun->Vulcan_Gun->active_self());
    EXPECT_FALSE(gun->Vulcan_GunDummy->active_self());
    EXPECT_TRUE(gun->Vulcan_Camera->get_component<Camera>()->enabled());
    EXPECT_EQ(Camera::main(), gun->Vulcan_Camera->get_component<Camera>());
    EXPECT_FALSE(hud->Btn_Reload->active_self());
    EXPECT_FALSE(hud->Btn_Grenade->active_self());
    EXPECT_FALSE(hud->Btn_FireBottle->active_self());
    // There are two separate registrations: the gun in the hand keeps its own while the mount is
    // held in MountedGun.
    EXPECT_EQ(WeaponManger::myScript.get(), inHand);
    EXPECT_EQ(MountedGun::myScript.get(), gun);

    // Leaving is the mirror of mounting: the flag, both models, the mount's camera and the three
    // buttons must all go back to the opposite state.
    gun->DeactivateVulcan();
    EXPECT_FALSE(gun->Is_VulcanActive);
    EXPECT_FALSE(gun->Vulcan_Gun->active_self());
    EXPECT_TRUE(gun->Vulcan_GunDummy->active_self());
    EXPECT_FALSE(gun->Vulcan_Camera->get_component<Camera>()->enabled());
    EXPECT_TRUE(hud->Btn_Reload->active_self());
    EXPECT_TRUE(hud->Btn_Grenade->active_self());
    EXPECT_TRUE(hud->Btn_FireBottle->active_self());
}

TEST_F(MountedGunTest, AShortPressOnlyTurnsTheBarrelTheTwentyFirstCallFires) {
    hold(1);
    // Each call adds -5 to the spin rate, and the barrel's rotator takes that rate as degrees per
    // second about z.
    EXPECT_FLOAT_EQ(gun->ValueInc, -5);
    EXPECT_EQ(weapon->FiredBullets, 0);
    EXPECT_FALSE(gun->Is_VulcanFiring);
    EXPECT_FLOAT_EQ(gun->Vulcan_Barrel->get_component<Rotator>()->degrees_per_second.z, -5);
    hold(19);
    EXPECT_EQ(weapon->FiredBullets, 0);  // -100 is not yet past -100
    // The 21st call brings the rate to -105, beyond the threshold, and fires in that same call.
    hold(1);
    EXPECT_EQ(weapon->FiredBullets, 1);
    EXPECT_TRUE(firing_pose());
    EXPECT_TRUE(gun->Is_VulcanFiring);
    hold(10);
    EXPECT_EQ(weapon->FiredBullets, 11);  // one round per call from then on
}

TEST_F(MountedGunTest, ReleasedAtFullSpinTheBarrelStopsInAboutTwoSecondsAndResumesFromWhereItIs) {
    gun->HeatTime = 1000;  // no overheating here
    // 240 calls of -5 reach -1200 exactly. The five that follow would make it -1225 if the rate
    // were not capped.
    hold(240);
    EXPECT_FLOAT_EQ(gun->ValueInc, -1200);
    hold(5);
    EXPECT_FLOAT_EQ(gun->ValueInc, -1200);  // the top rate holds
    gun->GunDownRotate();
    EXPECT_FALSE(firing_pose());
    // Spinning down adds 15 every 0.025 s, about 40 steps in a second, so the rate should be near
    // -1200 + 600 = -600, in the middle of the bounds.
    h.run_for(1.0f);
    const float midway = gun->ValueInc;
    EXPECT_LT(midway, -300);
    EXPECT_GT(midway, -900);
    // Pressing during the spin-down stops it and spins up from the current rate.
    gun->VulcanFire();
    EXPECT_FLOAT_EQ(gun->ValueInc, midway - 5);
    // Half a second would hold about 20 spin-down steps. An unchanged rate shows that the press
    // cancelled the pending ones.
    h.run_for(0.5f);
    EXPECT_FLOAT_EQ(gun->ValueInc, midway - 5);

    gun->GunDownRotate();
    // From about -605 the barrel needs some 41 steps, roughly 1 s, so 2 s also leaves time for the
    // chain to end.
    h.run_for(2.0f);
    ASSERT_FLOAT_EQ(gun->ValueInc, 0);
    ASSERT_FALSE(gun->is_invoking());
    // From the top: 80 steps 0.025 s apart, the first at once, at any frame rate.
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE(fps);
        gun->ValueInc = -1200;
        gun->GunDownRotate();
        const float from = Time::time();
        while (gun->ValueInc < 0 && Time::time() - from < 5) h.engine().step(1.0f / float(fps));
        // The first of the 80 steps is immediate, which leaves 79 intervals, or 1.975 s. At 30
        // frames a second a frame lasts 0.033 s, longer than an interval, so some frames have to
        // run two steps to keep the pace.
        EXPECT_NEAR(Time::time() - from, 79 * 0.025f, 1.0f / float(fps) + 1e-3f);
        h.run_for(0.1f);  // the last step finds the barrel stopped and ends the chain
        ASSERT_FALSE(gun->is_invoking());
    }
    // Asked again while it runs (the fire released, then the gun left), it keeps its pace.
    gun->ValueInc = -1200;
    gun->GunDownRotate();
    h.step(6);
    gun->GunDownRotate();
    // Counted from the rate at the second request: -1125, for example, leaves 75 steps or 1.875 s.
    // A second chain running beside the first would finish in about half that time.
    const float steps_left = -gun->ValueInc / 15;
    const float from = Time::time();
    while (gun->ValueInc < 0 && Time::time() - from < 5) h.step();
    EXPECT_NEAR(Time::time() - from, steps_left * 0.025f, 1.0f / 60 + 1e-3f);
}

TEST_F(MountedGunTest, OverheatingLocksTheGunForTheCoolDownThenFifteenSecondsCountDownRegardless) {
    // Scene heat time 2 s, cool-down 3 s.
    hold(21);
    // Time is taken from the first shot, because the spin-up before it does not use up the 2 s of
    // heat.
    const float firstShot = Time::time();
    while (gun->Is_VulcanCanFire && Time::time() - firstShot < 5) hold(1);
    // The 5 s limit in the loop ends the test if the gun never locks. The tolerance of 0.05 s is
    // three frames of 1/60 s.
    EXPECT_NEAR(Time::time() - firstShot, 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(gun->HeatUsed(), 1);
    const int fired = weapon->FiredBullets;
    const float locked = Time::time();
    // Presses while cooling do nothing, and the spin-down runs on.
    while (!gun->Is_VulcanCanFire && Time::time() - locked < 10) hold(1);
    EXPECT_NEAR(Time::time() - locked, 3.0f, 0.05f);
    EXPECT_EQ(weapon->FiredBullets, fired);
    // Once cooled, the gun works with a heat time of 15 s instead of the 2 s from its definition,
    // and the used share starts again from 0.
    EXPECT_FLOAT_EQ(gun->HeatTime, 15);
    EXPECT_FLOAT_EQ(gun->HeatUsed(), 0);
    // Not firing at all, the 15 s still run out and the gun cools again.
    h.run_for(14.5f);
    EXPECT_TRUE(gun->Is_VulcanCanFire);
    EXPECT_NEAR(gun->HeatUsed(), 14.5f / 15.0f, 0.01f);
    // This brings the total to 15.5 s, past the 15 s limit, so the gun locks although no round was
    // fired.
    h.run_for(1.0f);
    EXPECT_FALSE(gun->Is_VulcanCanFire);
}

TEST_F(MountedGunTest, ADryMagazineSpinsWithoutFiringOrAskingThePlayerToReload) {
    // Calls 21 to 23 use up the three rounds, and calls 24 to 30 only spin the barrel on to -150.
    // The long heat time below ensures that it is the empty magazine, not the heat, that stops the
    // firing.
    weapon->MagazineSize = 3;
    gun->HeatTime = 1000;
    hold(30);
    EXPECT_EQ(weapon->FiredBullets, 3);
    EXPECT_EQ(gun->RoundsLeft(), 0);
    EXPECT_LT(gun->ValueInc, -100);
}

TEST_F(MountedGunTest, AMountPlacedFacingAnyWayTurnsAboutItsOwnFront) {
    MountedGunDef d;
    d.position = {10, 0, 0};
    d.yaw = 90;
    auto* turned = BuildMountedGun(h.scene(), d, nullptr)->get_component<VulcanManager>();
    h.step();
    // The gun from the set-up is still manned, so it is left before the second one is mounted.
    gun->DeactivateVulcan();
    turned->ActivateVulcan();
    h.step(3);
    // A yaw of 90 turns the front from +z to +x, so the aim should be close to (1, 0, 0). An aim
    // kept in world axes would give a z near 1 instead.
    const Vec3 aim = turned->Vulcan_Camera->transform().forward();
    EXPECT_NEAR(aim.x, 1.0f, 0.05f);
    EXPECT_NEAR(aim.z, 0.0f, 0.05f);
}

// ---- cover points ----

struct CoverTest : ::testing::Test {
    eng::test::Harness h;
};

TEST_F(CoverTest, TheMarkerShowsBetweenOneUnitAndItsDistance) {
    GameObject* player = h.create("Player");
    player->tag = "Player";
    CoverPointDef d;
    d.position = {0, 0, 0};
    d.marker_distance = 12;
    GameObject* point = BuildCoverPoint(h.scene(), d, nullptr);
    auto* cover = point->get_component<CrouchPointsManager>();
    // This stops the test on failure, because the next line indexes the first entry.
    ASSERT_EQ(cover->obj.size(), 1u);
    ParticleBurst* marker = cover->obj[0].get();
    h.step();
    EXPECT_EQ(point->tag, "CrouchPoint");
    struct Row {
        float distance, size;
    };
    // The lower limit is exclusive and the upper inclusive: the marker is hidden at exactly 1 and
    // still shown at exactly 12.
    for (Row r : {Row{0.5f, 0}, Row{1.0f, 0}, Row{1.5f, 0.15f}, Row{12, 0.15f}, Row{12.5f, 0},
                  Row{40, 0}}) {
        SCOPED_TRACE(r.distance);
        // The cover point is at the origin and the player moves along x alone, so x is the
        // distance.
        player->transform().set_position({r.distance, 0, 0});
        h.step();
        EXPECT_FLOAT_EQ(cover->DistanceIs, r.distance);
        EXPECT_FLOAT_EQ(marker->size, r.size);
        EXPECT_FLOAT_EQ(marker->end_size, r.size);
    }
}

TEST_F(CoverTest, APlayerTaggedOnItsColliderIsMeasuredFromItsBody) {
    GameObject* body = h.create("PlayerBody");
    body->transform().set_position({5, 0, 0});
    GameObject* col = h.create("PlayerCollider", &body->transform());
    // Only the child has the tag, while its parent is expected as the target. Both stand at the
    // same place, so the check on Target_ is the one that tells them apart.
    col->tag = "Player";
    CoverPointDef d;
    auto* cover = BuildCoverPoint(h.scene(), d, nullptr)->get_component<CrouchPointsManager>();
    h.step();
    EXPECT_EQ(cover->Target_.get(), body);
    EXPECT_FLOAT_EQ(cover->DistanceIs, 5);
}

// ---- medkits ----

struct MedKitTest : ::testing::Test {
    eng::test::Harness h;
    PlayerManager* pm = nullptr;
    MedKitManager* kits = nullptr;
    void SetUp() override {
        GameObject* p = h.create("Player");
        p->tag = "Player";
        pm = p->add_component<PlayerManager>();
        kits = h.create("MedKits")->add_component<MedKitManager>();
        kits->Text_MedKitCount = h.create("Text")->add_component<Text>();
    }
    // Saved stock and counter are set together. The table test runs no frames, so a counter left
    // alone would still hold the previous row's value.
    void stock(int n) {
        Prefs::set_int(MyGamePrefs::TotalMedKit, n);
        kits->MedKitCount = n;
    }
};

TEST_F(MedKitTest, AMedkitIsSpentOnlyOnAHurtLivingPlayer) {
    struct Row {
        int stock;
        float health;
        int stockAfter;
        float healthAfter;
    };
    // A stock of -2 counts as none and is left as it is. Health of 99.5 already counts as hurt and
    // costs a whole kit, while health of 0 means dead and costs nothing.
    for (Row r : {Row{0, 40, 0, 40}, Row{-2, 40, -2, 40}, Row{2, 100, 2, 100}, Row{2, 40, 1, 100},
                  Row{1, 99.5f, 0, 100}, Row{1, 0, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << r.stock << " kits at " << r.health);
        stock(r.stock);
        pm->PlayerHealth = r.health;
        kits->CheckMedKit();
        EXPECT_EQ(Prefs::get_int(MyGamePrefs::TotalMedKit, 0), r.stockAfter);
        EXPECT_FLOAT_EQ(pm->PlayerHealth, r.healthAfter);
    }
}

TEST_F(MedKitTest, TheCounterShowsTheStockAndHUsesOne) {
    // Only the saved value is written here, so a counter of 3 shows that the manager reads the
    // stock from the preferences.
    Prefs::set_int(MyGamePrefs::TotalMedKit, 3);
    h.step();
    EXPECT_EQ(kits->MedKitCount, 3);
    EXPECT_EQ(kits->Text_MedKitCount->text, "3");
    pm->PlayerHealth = 30;
    // One press takes the stock from 3 to 2. After it health is 100, and an unhurt player spends
    // no further kit.
    Input::inject_key(Key::H, true);
    h.step();
    Input::inject_key(Key::H, false);
    h.step();
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 100);
    EXPECT_EQ(kits->Text_MedKitCount->text, "2");
}

TEST_F(MedKitTest, WalkingIntoAPickupAddsToTheStockOnce) {
    stock(1);
    MedKitPickupDef d;
    d.position = {0, 0, 5};
    d.count = 2;
    // The Ref reads false once the pickup is destroyed, which is how the test sees that it was
    // taken.
    Ref<GameObject> pickup = BuildMedKitPickup(h.scene(), d, nullptr);
    GameObject* p = &pm->game_object();
    auto* rb = p->add_component<Rigidbody>();
    // A kinematic body is not moved by gravity, so the player stays where set_position puts it.
    rb->is_kinematic = true;
    // The collider sits on an untagged child, so the pickup has to trace the contact back to the
    // player.
    GameObject* body = h.create("PlayerCollider", &p->transform());
    auto* cap = body->add_component<CapsuleCollider>();
    cap->center = {0, 0.9f, 0};
    // The player is still 5 units away during these frames, so the stock must stay at 1.
    h.step(2);
    EXPECT_EQ(Prefs::get_int(MyGamePrefs::TotalMedKit, 0), 1);
    p->transform().set_position({0, 0, 5});
    // The player stands on the spot for three frames, yet the stock grows just once, 1 + 2 = 3, in
    // the saved value and in the counter alike.
    h.step(3);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(Prefs::get_int(MyGamePrefs::TotalMedKit, 0), 3);
    EXPECT_EQ(kits->MedKitCount, 3);
}

}  // namespace
