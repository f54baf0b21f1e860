/*
 * Plays out fights between soldiers and the player frame by frame, and checks the states the
 * soldiers show, the health the player loses and when a wave is alerted. Each test places its
 * soldiers through the EnemyWorld fixture, then advances the harness with step, run_for or
 * run_until. The expected numbers come from the fixture's fixed tuning: a 0.5 s alert pause, 0.2 s
 * before the first shot, 0.5 s between shots, a 1.5 s reload and 4 damage a hit. Changing one of
 * those defaults therefore shifts the time windows and health values here. The parameterised
 * fixtures derive from the plain combat fixture, so tables of cases run in the same world.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/weapons/WeaponManger.h"
#include "tests/game/enemy_world.h"
#include "tests/support/case_name.h"

namespace game::enemy_tests {
namespace {

class EnemyCombatTest : public EnemyWorld {
protected:
    // Records every state the soldier shows, frame by frame, over `seconds`.
    std::set<EnemyState> states_over(const Soldier& s, float seconds) {
        std::set<EnemyState> seen;
        // Counts 60 frames to the second, as run_until does, so 9 s means 540 steps.
        for (int f = 0; f < int(seconds * 60); ++f) {
            h.step();
            // Recorded after the step, so the state held at the moment of the call is missing
            // unless it lasts into the first frame. The set keeps neither order nor duration.
            seen.insert(s.state());
        }
        return seen;
    }
};

TEST_F(EnemyCombatTest, SoldierPlacedFiringDoesNotShootUntilItsStateChanges) {
    Soldier s = soldier({.position = {0, 0, 10}, .start = EnemyState::StandandFire});
    // The soldier faces the player from 10 units away, well within its sight of 30, so only its
    // unchanged state can explain four seconds without a shot.
    h.run_for(4);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 100);
    waves->MakingAlertEnemy();
    h.run_for(0.5f + 0.2f + 0.1f);  // alert pause, first-shot delay
    EXPECT_EQ(s.state(), EnemyState::StandandFire);
    // The first shot is due at 0.5 + 0.2 = 0.7 s and the second at 1.2 s, so at 0.8 s exactly one
    // hit of 4 has landed.
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 96);
}

TEST_F(EnemyCombatTest, StandAndFireEmptiesTheMagazineReloadsToTenAndFiresAgain) {
    Soldier s =
        soldier({.position = {0, 0, 10}, .tune = [](Soldier& x) { x.status->No_of_Bullets = 3; }});
    h.step(2);  // sees the player
    EXPECT_EQ(s.state(), EnemyState::Alert);
    // Shots fall about 0.7, 1.2 and 1.7 s after the sighting, so the third round is gone well
    // inside the 4 s limit.
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::StandReload; }, 4));
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 100 - 3 * 4);
    // The magazine is already full when the reload state first shows: the refill comes at the
    // start of the reload, not at its end. Code that reads the count during a reload sees 10.
    EXPECT_EQ(s.status->No_of_Bullets, 10);
    // 1.4 s and then 0.2 s more bracket the 1.5 s reload: still reloading before it, firing again
    // after it.
    h.run_for(1.4f);
    EXPECT_EQ(s.state(), EnemyState::StandReload);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 88);
    h.run_for(0.2f);
    EXPECT_EQ(s.state(), EnemyState::StandandFire);
    // Long enough for the 0.2 s first-shot delay, which applies again after a reload, but too
    // short for a second shot 0.5 s later.
    h.run_for(0.3f);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 84);
    EXPECT_EQ(s.status->No_of_Bullets, 9);
}

// Hits on a firing soldier, at offsets (seconds) from the moment its reload began (or, when
// `in_reload` is off, from its first shot). Whatever the timing and however many hits, 0.8 s
// after the last one the soldier is in its firing state with a full magazine and shoots again.
struct HurtCase {
    const char* name;
    EnemyState next;
    bool in_reload;
    std::vector<float> hits;
    EnemyState firing;
};

class EnemyHurtTest : public EnemyCombatTest, public ::testing::WithParamInterface<HurtCase> {};

TEST_P(EnemyHurtTest, SoldierIsBackInItsFiringStateAfterAnyHits) {
    const HurtCase c = GetParam();
    // The expected firing state also selects the setup: crouched cases run to the cover point
    // first, standing ones fight where they are placed.
    const bool crouched = c.firing == EnemyState::CrouchFire;
    // A crouching soldier starts at z 0 and runs to cover at z 6, with the player moved to 18. A
    // standing one stays at z 10 and faces the fixture's player at 20. Both shoot from beyond the
    // 5 unit high-damage range. With a single round loaded, the first shot leads straight into the
    // reload.
    Soldier s =
        soldier({.position = {0, 0, crouched ? 0.0f : 10.0f},
                 .next = c.next,
                 .cover = {{0, 0, 6}},
                 .tune = [&](Soldier& x) { x.status->No_of_Bullets = c.in_reload ? 1 : 10; }});
    if (crouched) place_player({0, 0, 18});
    const EnemyState reload = crouched ? EnemyState::CrouchReload : EnemyState::StandReload;
    // The wait ends on the frame the reload shows or the first hit lands, and that frame is time
    // zero for the hit offsets. The 8 s limit leaves room for the run to cover.
    ASSERT_TRUE(
        run_until([&] { return c.in_reload ? s.state() == reload : pm->PlayerHealth < 100; }, 8));
    float t = 0;
    for (float at : c.hits) {
        // Offsets count from time zero while run_for takes a duration, so only the difference is
        // run: {0, 0.3} runs 0 s, then 0.3 s. The offsets must be in ascending order.
        h.run_for(at - t);
        t = at;
        s.status->ApplyDamage(10, 0);
    }
    // Just past the 0.8 s recovery, counted from the last hit only.
    h.run_for(0.85f);
    EXPECT_EQ(s.state(), c.firing);
    if (c.in_reload) {
        // Accepts 9 as well as 10, leaving room for one shot already fired since the refill.
        EXPECT_GE(s.status->No_of_Bullets, 9);
    }
    float before = pm->PlayerHealth;
    // At one shot every 0.5 s, 1.5 s uses only a few rounds, so a soldier with 9 or 10 left fires
    // without reaching another reload and must still show its firing state at the end.
    h.run_for(1.5f);
    EXPECT_LT(pm->PlayerHealth, before) << "the soldier fires again";
    EXPECT_EQ(s.state(), c.firing);
}

// The offsets are chosen against the 0.8 s recovery and the 1.5 s reload. Hits 0.3 or 0.4 s apart
// land before the previous flinch is over, and the last case keeps hitting up to 2.1 s, after the
// reload would have run out. Cases that start with Run end in CrouchFire because that pattern goes
// to cover.
INSTANTIATE_TEST_SUITE_P(
    Hurt, EnemyHurtTest,
    ::testing::Values(
        HurtCase{
            "EarlyInAReload", EnemyState::StandandFire, true, {0.02f}, EnemyState::StandandFire},
        // The reload (1.5 s) ends before the recovery runs.
        HurtCase{"LateInAReload", EnemyState::StandandFire, true, {1.3f}, EnemyState::StandandFire},
        HurtCase{"LateInACrouchedReload", EnemyState::Run, true, {1.3f}, EnemyState::CrouchFire},
        HurtCase{"TwoQuickHitsStanding",
                 EnemyState::StandandFire,
                 false,
                 {0, 0.3f},
                 EnemyState::StandandFire},
        HurtCase{"TwoQuickHitsCrouched", EnemyState::Run, false, {0, 0.3f}, EnemyState::CrouchFire},
        HurtCase{"ManyHitsAcrossAReload",
                 EnemyState::Run,
                 true,
                 {0.1f, 0.5f, 0.9f, 1.3f, 1.7f, 2.1f},
                 EnemyState::CrouchFire}),
    [](const ::testing::TestParamInfo<HurtCase>& i) { return std::string(i.param.name); });

struct ShotCase {
    PlayerStates player_state;
    float distance;
    float damage;
};

std::string shot_case_name(const ::testing::TestParamInfo<ShotCase>& info) {
    // Indexed by the integer value of PlayerStates, so the entries must stay in the enum's order
    // and a new state needs a name here.
    const char* names[] = {
        "Idle",    "Walking", "Running",         "Firing",    "CrouchFiring", "CrouchReloading",
        "Jumping", "Crouch",  "GrenadeThorwing", "Reloading", "Hit",          "Dead"};
    // Cutting the distance to a whole number keeps a decimal point out of the name, as GoogleTest
    // accepts only letters, digits and underscores. Names must also be unique, so two cases with
    // one state need distances that differ in whole metres.
    return std::string(names[int(info.param.player_state)]) + "_at_" +
           std::to_string(int(info.param.distance)) + "m";
}

class EnemyShotTest : public EnemyCombatTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(EnemyShotTest, ShotDamageDependsOnRangeAndCrouching) {
    const ShotCase c = GetParam();
    place_player({0, 0, 0});
    pc->PlayerState = c.player_state;
    soldier({.position = {0, 0, c.distance}, .yaw = 180});
    // Stops at the first hit, due after about 0.7 s, so a second shot can't add to the total. For
    // a case with no damage the wait runs its full 1.3 s and the second condition lets the test go
    // on, so the shot has had time to be fired.
    ASSERT_TRUE(run_until([&] { return pm->PlayerHealth < 100; }, 1.3f) || c.damage == 0);
    EXPECT_FLOAT_EQ(100 - pm->PlayerHealth, c.damage);
}

// Distance 3 is inside the high-damage range of 5, which raises the hit from 4 to 29; distance 12
// is outside it. Plain Crouch escapes the shot at 12, but crouching while firing or reloading
// gives no such protection.
INSTANTIATE_TEST_SUITE_P(Shots, EnemyShotTest,
                         ::testing::Values(ShotCase{PlayerStates::Idle, 12, 4},
                                           ShotCase{PlayerStates::Idle, 3, 29},
                                           ShotCase{PlayerStates::Crouch, 12, 0},
                                           ShotCase{PlayerStates::CrouchFiring, 12, 4},
                                           ShotCase{PlayerStates::CrouchReloading, 3, 29}),
                         shot_case_name);

TEST_F(EnemyCombatTest, CoverRunEndsFiringCrouchedFlinchesAndRecovers) {
    Soldier s = soldier({.position = {0, 0, 0}, .next = EnemyState::Run, .cover = {{0, 0, 6}}});
    place_player({0, 0, 18});
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::Run; }, 2));
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::CrouchFire; }, 6));
    EXPECT_NEAR(s.position().z, 6, 0.05f);
    // Arriving at cover must leave no pending patrol call, or the soldier could be sent off along
    // its route in the middle of the fight.
    EXPECT_FALSE(s.patrol->is_invoking("GotoNextPoint"));
    ASSERT_TRUE(run_until([&] { return pm->PlayerHealth < 100; }, 1));

    s.status->ApplyDamage(20, 0);
    // Checked without a step in between: ApplyDamage changes the state at once.
    EXPECT_EQ(s.state(), EnemyState::CrouchHit);
    h.run_for(0.75f);
    EXPECT_EQ(s.state(), EnemyState::CrouchHit);
    h.run_for(0.1f);
    EXPECT_EQ(s.state(), EnemyState::CrouchFire);
    float before = pm->PlayerHealth;
    // Recovery at 0.8 s plus the 0.2 s delay puts the next shot at about 1.0 s after the hit, and
    // this wait ends at 1.1 s.
    h.run_for(0.25f);  // the cadence restarts with its first-shot delay
    EXPECT_LT(pm->PlayerHealth, before);
    EXPECT_NEAR(s.position().z, 6, 0.05f);
}

TEST_F(EnemyCombatTest, FireAndRunStopsToFireAtRouteNodesAndReloadsOnTheWay) {
    const std::vector<eng::Vec3> route = {{0, 0, 0}, {6, 0, 0}};
    Soldier s = soldier({.position = {-4, 0, 0},
                         .next = EnemyState::FiretoRun,
                         .route = route,
                         .tune = [](Soldier& x) { x.status->No_of_Bullets = 2; }});
    place_player({0, 0, 14});
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::FiretoRun; }, 2));
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::StandFireforFR; }, 8));
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 100);  // no shots while running
    EXPECT_NEAR(s.position().x, 0, 0.3f);
    eng::Vec3 stop = s.position();
    // Two rounds are fired about 0.2 and 0.7 s after stopping, so the reload must begin within 1.5
    // s, with 2 * 4 = 8 health lost.
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::StandReloadforFR; }, 1.5f));
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 92);
    EXPECT_LT(glm::length(s.position() - stop), 0.01f);
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::FiretoRun; }, 2));
    h.run_for(1.5f);
    EXPECT_GT(s.position().x, 0.5f);  // running on towards the next node
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 92);
}

TEST_F(EnemyCombatTest, GrenadierFiresFromItsFirstCoverPointWithoutEverReloading) {
    Soldier s = soldier({.position = {0, 0, 0},
                         .next = EnemyState::G_Run,
                         .cover = {{0, 0, 4}, {8, 0, 0}},
                         .tune = [](Soldier& x) { x.status->No_of_Bullets = 2; }});
    place_player({0, 0, 10});
    // Two cover points are given, and the soldier must settle at the first, z 4, which is 6 units
    // from the player.
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::G_StndFire; }, 6));
    EXPECT_NEAR(s.position().z, 4, 0.05f);
    // The player stays within 10 units: no further throw checks, no throw, no reload.
    std::set<EnemyState> seen = states_over(s, 9);
    EXPECT_EQ(seen, std::set<EnemyState>{EnemyState::G_StndFire});
    // Nine seconds at 0.5 s a shot allow about 18 hits; asking for 15 leaves slack for timing. At
    // 4 a hit, even 18 leave the player alive with 28.
    EXPECT_LE(pm->PlayerHealth, 100 - 15 * 4);
    // The soldier began with two rounds and has fired at least fifteen, so its magazine must not
    // be what stops it.
    EXPECT_GT(s.status->No_of_Bullets, 0);

    // Inside the throw range the soldier throws, and is back 2 s later.
    place_player({0, 0, 24});
    ASSERT_TRUE(run_until([&] { return s.state() == EnemyState::G_Throw; }, 7));
    // 1.9 s and then 0.2 s more bracket the 2 s throw.
    h.run_for(1.9f);
    EXPECT_EQ(s.state(), EnemyState::G_Throw);
    h.run_for(0.2f);
    EXPECT_EQ(s.state(), EnemyState::G_StndFire);
}

TEST_F(EnemyCombatTest, ShotShowsAMuzzleFlashForASecondAndATracerOnlyWhenItStrikes) {
    eng::GameObject* gun = h.create("PlayerGun");
    auto* weapon = gun->add_component<WeaponManger>();
    weapon->BulletLine = eng::Prefab{"Tracer", [](eng::Scene& sc) { return sc.create("Tracer"); }};
    // A soldier placed in its firing state does not shoot by itself, so the direct ShootPlayer
    // calls below are the only shots.
    Soldier s = soldier({.position = {0, 0, 10}, .start = EnemyState::StandandFire});
    eng::GameObject* muzzle = s.shooting->Bullet_Pos.get();
    auto count = [&](const char* name) {
        int n = 0;
        // Looks at direct children of the muzzle only; each name match adds one.
        for (eng::Transform* c : muzzle->transform().children()) n += c->game_object().name == name;
        return n;
    };
    h.step();

    s.shooting->ShootPlayer();  // strikes the player
    EXPECT_EQ(count("Tracer"), 1);
    ASSERT_TRUE(s.shooting->_obj);
    // Held as a Ref because it tests false once the object is destroyed. The flash may end by
    // being destroyed or by being switched off, and the later check accepts both.
    eng::Ref<eng::GameObject> flash = s.shooting->_obj;
    EXPECT_EQ(flash->transform().parent(), &muzzle->transform());
    h.run_for(0.9f);
    EXPECT_TRUE(flash && flash->active_self());
    h.run_for(0.2f);
    EXPECT_TRUE(!flash || !flash->active_self());

    // Turning off the collider leaves the player in the same place and range, so the second shot
    // differs only in having nothing to strike.
    player->get_component<eng::CapsuleCollider>()->set_enabled(false);
    h.step();
    const float health = pm->PlayerHealth;
    s.shooting->ShootPlayer();  // nothing in the way, nothing struck
    EXPECT_TRUE(s.shooting->_obj && s.shooting->_obj != flash);
    EXPECT_EQ(count("Tracer"), 1);  // only the first shot's
    EXPECT_FLOAT_EQ(pm->PlayerHealth, health);
}

struct SightCase {
    const char* wall_layer;  // nullptr: no wall
    EnemyState state;
    bool sees;
};

class EnemySightTest : public EnemyCombatTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(EnemySightTest, SightLineIsBlockedOnlyByTheTestedLayers) {
    const SightCase c = GetParam();
    place_player({0, 0, 12});
    // The wall stands halfway to the player and reaches from the ground to a height of 3, so the
    // sight line has to cross it.
    if (c.wall_layer) box("Wall", {0, 1.5f, 6}, {4, 3, 0.3f}, c.wall_layer);
    Soldier s = soldier({.position = {0, 0, 0}, .start = c.state});
    // Three frames are enough to notice the player but far shorter than the 0.5 s alert pause, so
    // Alert is still showing when it is checked.
    h.step(3);
    EXPECT_EQ(waves->Is_EnemiesAlert, c.sees);
    EXPECT_EQ(s.state() == EnemyState::Alert, c.sees);
}

INSTANTIATE_TEST_SUITE_P(Sight, EnemySightTest,
                         ::testing::Values(SightCase{nullptr, EnemyState::IdleWalk, true},
                                           SightCase{"Barrier", EnemyState::IdleWalk, false},
                                           SightCase{"Default", EnemyState::IdleWalk, true},
                                           SightCase{nullptr, EnemyState::Idle, false}),
                         [](const auto& info) {
                             // A null layer can't be turned into a std::string, so the case
                             // without a wall gets a name of its own.
                             return std::string(info.param.wall_layer ? info.param.wall_layer
                                                                      : "NoWall") +
                                    "_" + EnemyStateName(info.param.state);
                         });

// The eye sits just under the soldier's head and beside its arms: a line to a player above it or
// far to its side leaves through its own hit boxes, which must not hide the player. Another
// soldier's body does.
struct OwnBodyCase {
    const char* name;
    eng::Vec3 player;
    float cone;
    bool other_soldier_between;
    bool sees;
};

class EnemySightPastOwnBodyTest : public EnemyCombatTest,
                                  public ::testing::WithParamInterface<OwnBodyCase> {};

TEST_P(EnemySightPastOwnBodyTest, OnlyTheSoldiersOwnCollidersAreLookedThrough) {
    const OwnBodyCase c = GetParam();
    place_player(c.player);
    // The blocker stands halfway to the player. It is Idle, a state that does not look for the
    // player, and listed in the second wave, so it can't raise the alarm itself.
    if (c.other_soldier_between)
        soldier({.position = {0, 0, 6}, .yaw = 180, .start = EnemyState::Idle}, 1);
    Soldier s =
        soldier({.position = {0, 0, 0}, .route = {{0, 0, 0}, {0, 0, 4}}, .tune = [&](Soldier& x) {
                     // The flank cases need the wide cone: a player at {6, 4, 1} is about 80
                     // degrees to the side of straight ahead, and would fall outside a cone of 60
                     // whatever the colliders did.
                     x.shooting->Enemy_DetectAngle = c.cone;
                 }});
    h.step(3);
    EXPECT_EQ(waves->Is_EnemiesAlert, c.sees);
    EXPECT_EQ(s.state() == EnemyState::Alert, c.sees);
}

INSTANTIATE_TEST_SUITE_P(
    Sight, EnemySightPastOwnBodyTest,
    ::testing::Values(OwnBodyCase{"RaisedAhead", {0, 5, 4}, 60, false, true},
                      OwnBodyCase{"RaisedOnTheFlank", {6, 4, 1}, 100, false, true},
                      OwnBodyCase{"LowOnTheFlank", {8, -0.5f, 1.5f}, 100, false, true},
                      OwnBodyCase{"BehindAnotherSoldier", {0, 0, 12}, 60, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A shot leaves from the soldier's feet; a player right above it is struck, not the soldier's hip.
TEST_F(EnemyCombatTest, ShotAtAPlayerRightAboveIsNotStoppedByTheShootersOwnBody) {
    place_player({0, 10, 0.5f});
    Soldier s = soldier({.position = {0, 0, 0}});
    h.step();
    // Alerted by hand so that the test depends on the shot alone, not on whether the soldier can
    // see almost straight up.
    waves->MakingAlertEnemy();
    ASSERT_TRUE(run_until([&] { return pm->PlayerHealth < 100; }, 1.5f));
    EXPECT_EQ(s.state(), EnemyState::StandandFire);
    EXPECT_FLOAT_EQ(100 - pm->PlayerHealth, 4);
}

TEST_F(EnemyCombatTest, SightOutsideTheConeOrRangeIsNoSight) {
    // atan(10 / 1) is about 84 degrees off the soldier's facing, while the distance of 10 is well
    // within its range, so only the cone rules this out.
    place_player({10, 0, 1});  // almost square to the soldier's right
    Soldier s = soldier({.position = {0, 0, 0}});
    h.step(3);
    EXPECT_FALSE(waves->Is_EnemiesAlert);
    place_player({0, 0, 40});  // straight ahead, beyond 30
    h.step(3);
    EXPECT_FALSE(waves->Is_EnemiesAlert);
    EXPECT_EQ(s.state(), EnemyState::IdleWalk);
}

TEST_F(EnemyCombatTest, OneSightingAlertsTheWholeWaveOnce) {
    place_player({0, 0, 12});
    // Only this soldier faces the player; the other two are turned away, so their alert must come
    // through the wave.
    Soldier seer = soldier({.position = {0, 0, 0}, .next = EnemyState::StandandFire});
    Soldier a = soldier(
        {.position = {-6, 0, 0}, .yaw = 180, .next = EnemyState::Run, .cover = {{-6, 0, 3}}});
    Soldier b = soldier({.position = {6, 0, 0}, .yaw = 180, .next = EnemyState::FiretoRun});
    h.step(3);
    for (Soldier* s : {&seer, &a, &b}) EXPECT_EQ(s->state(), EnemyState::Alert);
    // Past the 0.5 s pause, when each soldier takes up its own next state.
    h.run_for(0.6f);
    EXPECT_EQ(seer.state(), EnemyState::StandandFire);
    EXPECT_EQ(a.state(), EnemyState::Run);
    EXPECT_EQ(b.state(), EnemyState::FiretoRun);

    // A second sighting in the same wave changes nothing.
    b.status->CurrentEnemyState = EnemyState::IdleWalk;
    // Turned to face the player, this soldier could now raise the alarm itself. It stays in
    // IdleWalk because the wave has been alerted already.
    b.obj->transform().set_rotation(eng::kIdentity);
    h.step(3);
    EXPECT_EQ(b.state(), EnemyState::IdleWalk);
}

TEST_F(EnemyCombatTest, KillWhileAnotherSoldierIsIdleAlertsTheWave) {
    place_player({0, 0, -20});
    // With a sight of 1 and the player 20 units behind, neither soldier can see it, so the kill is
    // the only possible cause of the alert.
    Soldier victim = soldier({.position = {0, 0, 0}, .sight = 1});
    Soldier idle = soldier({.position = {6, 0, 0}, .sight = 1});
    h.step();
    victim.status->ApplyDamage(120, 0);
    h.step(2);
    EXPECT_EQ(idle.state(), EnemyState::Alert);
    // The dead soldier has left the list, and the wave does not advance while the other lives.
    EXPECT_EQ(waves->Enemies_in_Wave.size(), 1u);
    EXPECT_EQ(waves->CurrentWave, 0);
}

TEST_F(EnemyCombatTest, HitWhileIdleAlertsTheWaveAtRecoveryButStaysHurtIfAlreadyAlerted) {
    place_player({0, 0, -20});
    // IdleWalk as the next state sends both soldiers back to walking after the alert, so the
    // second hit lands on a soldier that is not fighting.
    Soldier hit = soldier({.position = {0, 0, 0}, .next = EnemyState::IdleWalk, .sight = 1});
    Soldier other = soldier({.position = {6, 0, 0}, .next = EnemyState::IdleWalk, .sight = 1});
    h.step();
    hit.status->ApplyDamage(30, 0);
    // Stops short of the 0.8 s recovery to show that the hit itself does not alert the others.
    h.run_for(0.7f);
    EXPECT_EQ(hit.state(), EnemyState::Hurt);
    EXPECT_NE(other.state(), EnemyState::Alert);
    h.run_for(0.2f);  // recovery: the wave is alerted
    EXPECT_EQ(other.state(), EnemyState::Alert);
    // The alert comes at about 0.8 s and its pause ends at 1.3 s; this wait ends at 1.7 s after
    // the hit.
    h.run_for(0.8f);  // the pause ends: both walk again
    EXPECT_EQ(hit.state(), EnemyState::IdleWalk);

    // Hurt again in the wave that is already alerted: nothing replaces the flinch.
    hit.status->ApplyDamage(30, 0);
    // Far beyond the 0.8 s recovery, so a state that was going to change would have done so.
    h.run_for(2);
    EXPECT_EQ(hit.state(), EnemyState::Hurt);
    EXPECT_FALSE(hit.patrol->Agent()->is_stopped());
}

}  // namespace
}  // namespace game::enemy_tests
