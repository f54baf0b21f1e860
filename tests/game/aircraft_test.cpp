#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "game/aircraft/AircraftPrefab.h"
#include "game/aircraft/AircraftTest.h"
#include "game/aircraft/DisableAirCraftBomb.h"
#include "game/aircraft/DroneManager.h"
#include "game/aircraft/HelicopterManager.h"
#include "game/content/LevelSpawners.h"
#include "game/hud/Minimap.h"
#include "game/level/LevelInfo.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

namespace game {
namespace {

using eng::Vec3;

// Counts what a unit spawns from a template.
struct SpawnCounter {
    int count = 0;
    // The template keeps a pointer to this counter, so the counter must outlive whatever can still
    // spawn from it.
    eng::Prefab prefab() {
        return eng::Prefab{"Counted", [this](eng::Scene& s) {
                               ++count;
                               auto* o = s.create("Counted");
                               eng::destroy(o, 0.05f);
                               return o;
                           }};
    }
};

// Open ground, the player standing at the origin with a tagged body, and the level at 2 (the
// first level caps every hit at 2).
class AirWorld : public ::testing::Test {
protected:
    eng::test::Harness h;
    eng::GameObject* player = nullptr;
    PlayerManager* pm = nullptr;

    void SetUp() override {
        begin_run(h.engine());
        StaticVariables::set_mi_CurrentLevel(2);
        auto* ground = h.create("Ground");
        ground->tag = "Road";
        // A box 1 high centred at -0.5 has its top at y = 0, where the player's feet are.
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<eng::BoxCollider>()->size = {400, 1, 400};
        player = h.create("Player");
        player->tag = "Player";
        pm = player->add_component<PlayerManager>();
        auto* body = h.create("PlayerCollider", &player->transform());
        body->tag = "Player";
        auto* cap = body->add_component<eng::CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        cap->center = {0, 0.9f, 0};
    }

    // Steps until done() holds and returns the scene time then, not the time waited, or -1 when
    // the limit runs out. A limit of 5 allows 300 frames. A condition that already holds costs no
    // frame, and done() is asked again at the end, so it must be repeatable.
    template <class Fn>
    float time_until(Fn done, float limit) {
        for (int i = 0; i < int(limit * 60) && !done(); ++i) h.step();
        return done() ? eng::Time::time() : -1.0f;
    }

    DroneManager* drone_at(const Vec3& at, float speed, float offset) {
        auto* o = BuildDrone(h.scene());
        o->transform().set_position(at);
        auto* d = o->get_component<DroneManager>();
        d->Dronespeed = speed;
        d->OffsetDistance = offset;
        return d;
    }

    HelicopterManager* heli_at(const Vec3& at, float speed, float offset) {
        auto* o = BuildHelicopter(h.scene());
        o->transform().set_position(at);
        auto* u = o->get_component<HelicopterManager>();
        u->Helicopterspeed = speed;
        u->OffsetDistance = offset;
        return u;
    }

    // An enemy-wave tracker holding `enemies` in its first wave and one stand-in in a second.
    Level_Info* waves_of(std::vector<eng::GameObject*> enemies) {
        auto* o = h.create("Waves");
        auto* w = o->add_component<Level_Info>();
        Level_Info::Waves first, second;
        for (auto* e : enemies) first.Enemies.push_back(e);
        second.Enemies.push_back(h.create("Reserve"));
        w->Total_Waves = {first, second};
        return w;
    }
};

TEST_F(AirWorld, DroneWaitsApproachesStepByStepWithSwayAndTiltThenHoversAndShootsOnItsCadence) {
    DroneManager* d = drone_at({0, 10, 60}, 0.01f, 0);
    // Constant sway shows the offset exactly: 5 x 0.4 across, 5 x 0.2 up.
    d->mAnimationCurves = {eng::Curve({{0, 0.4f}, {1, 0.4f}}), eng::Curve({{0, 0.2f}, {1, 0.2f}})};
    SpawnCounter flashes;
    d->Muzzle_Effect = flashes.prefab();
    h.step();
    const Vec3 start = d->transform().position();

    // Waiting out the start delay.
    h.run_for(0.9f);
    EXPECT_EQ(d->transform().position(), start);
    EXPECT_FLOAT_EQ(d->mfTime, 0);

    // Approaching every 0.025 s: about 1 / (speed + 0.001) steps, on the line plus the sway.
    const float began = time_until([&] { return d->mfTime > 0; }, 1);
    EXPECT_NEAR(began, 1.0f, 0.05f);
    h.run_for(0.5f);
    // 0.5 s holds 20 steps of 0.025 s, and the one that made mfTime positive makes 21. Each adds
    // 0.01 + 0.001, giving 0.231; the tolerance is about two steps.
    EXPECT_NEAR(d->mfTime, 21 * 0.011f, 0.025f);
    const Vec3 p = d->transform().position();
    EXPECT_NEAR(p.x, 2.0f, 1e-3f);  // the sway is an offset, not a drift
    // The flight line runs from height 10 at z = 60 to the player at the origin, and the sway adds
    // 5 x 0.2 = 1. At z = 48 that is 8 + 1 = 9.
    EXPECT_NEAR(p.y, 10 * (p.z / 60) + 1, 1e-3f);
    EXPECT_GT(std::fabs(eng::to_euler(d->transform().rotation()).z), 0.01f);  // tilted
    EXPECT_FALSE(d->Hovering());

    const float hover = time_until([&] { return d->Hovering(); }, 5);
    // 1 / 0.011 is 90.9, so 91 steps finish the approach: 91 x 0.025 = 2.275 s. With an offset of
    // 0 nothing cuts it short.
    EXPECT_NEAR(hover - began, 91 * 0.025f, 0.1f);

    // Hovering: a half-ellipse in front of where the approach ended, facing the player.
    const Vec3 centre = d->mvTempPos;
    const float R = d->SideHoverMovementOffset / 2, F = d->ForwardHoverMovementOffset;
    for (int i = 0; i < 10; ++i) {
        h.run_for(0.1f);
        Vec3 off = d->transform().position() - centre;
        EXPECT_NEAR(off.y, 0, 1e-4f);
        EXPECT_GE(off.z, -1e-4f);
        // Ellipse equation with half-width R and depth F: straight ahead, x = 0 and z = F give 1;
        // at the side, x = R and z = 0 give 1 too.
        EXPECT_NEAR((off.x / R) * (off.x / R) + (off.z / F) * (off.z / F), 1, 1e-3f);
    }
    const Vec3 to_player =
        glm::normalize(player->transform().position() - d->transform().position());
    EXPECT_GT(glm::dot(d->transform().forward(), to_player), 0.9f);

    // The first shot a second after the hover began, then one a second (two flashes each).
    const float first = time_until([&] { return flashes.count > 0; }, 2);
    EXPECT_NEAR(first - hover, 1.0f, 0.05f);
    const int before = flashes.count;
    h.run_for(2.5f);
    // The clock stands at the first shot, so 2.5 s takes in the shots 1 s and 2 s later: two shots
    // with two flashes each.
    EXPECT_EQ(flashes.count - before, 4);
    // Each hit on the player deals 0 or 15.
    EXPECT_LT(pm->PlayerHealth, 100.01f);
    // Two hits for 15 leave 70, and the missing 30 divides by 15 with no remainder; a hit for 10
    // would leave a remainder of 10.
    EXPECT_FLOAT_EQ(std::fmod(100 - pm->PlayerHealth, 15.0f), 0);
}

TEST_F(AirWorld, UnitWithinReachAtStartHoversOnItsFirstStepAndHelicopterFacesThePlayerInFlight) {
    // From {0, 5, 8} to the origin is about 9.4, already less than the offset of 14.
    DroneManager* near = drone_at({0, 5, 8}, 0.01f, 14);
    HelicopterManager* heli = heli_at({30, 20, 80}, 0.004f, 10);
    h.step();
    const Vec3 near_start = near->transform().position();
    h.run_for(1.03f);
    EXPECT_TRUE(near->Hovering());
    // Only the first step's own advance, not an approach.
    EXPECT_LT(eng::distance(near->mvTempPos, near_start), 0.5f);

    h.run_for(0.5f);
    EXPECT_FALSE(heli->Hovering());
    const Vec3 to_player =
        glm::normalize(player->transform().position() - heli->transform().position());
    EXPECT_GT(glm::dot(heli->transform().forward(), to_player), 0.98f);
    // No tilt on a helicopter's approach: its roll stays level.
    const float roll = eng::to_euler(heli->transform().rotation()).z;
    // Angles may wrap, so a level roll can read just above 0 or just below 360.
    EXPECT_TRUE(roll < 0.01f || roll > 359.99f) << roll;
}

TEST_F(AirWorld, ShotsMakeVisualsOnlyWhenTheRayHitsAndHurtOnlyThePlayer) {
    // Just a few frames pass in this test, well inside the start delay, so the shots come from the
    // direct calls to DroneShooting.
    DroneManager* d = drone_at({0, 1, 10}, 0.01f, 50);
    SpawnCounter flashes, bullets;
    d->Muzzle_Effect = flashes.prefab();
    d->Bullet = bullets.prefab();
    h.step();
    auto* body = &d->transform();

    // Aimed at the open sky: nothing is spawned, nothing is hurt.
    body->look_at(body->position() + Vec3{0, 1, 1});
    d->DroneShooting();
    EXPECT_EQ(flashes.count + bullets.count, 0);

    // Aimed at a wall: the visuals, but no damage.
    auto* wall = h.create("Wall");
    wall->transform().set_position({0, 1, 14});
    wall->add_component<eng::BoxCollider>()->size = {4, 4, 0.5f};
    h.step();
    body->look_at({0, 1, 20});
    d->DroneShooting();
    EXPECT_EQ(flashes.count, 2);
    EXPECT_EQ(bullets.count, 1);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 100);

    // Aimed at the player: 0 or 15 a hit, both seen.
    eng::destroy(wall);
    h.step(2);
    bool zero = false, hurt = false;
    for (int i = 0; i < 30; ++i) {
        float before = pm->PlayerHealth;
        body->look_at(player->transform().position() + Vec3{0, 0.9f, 0});
        d->DroneShooting();
        float dealt = before - pm->PlayerHealth;
        EXPECT_TRUE(dealt == 0 || dealt == 15) << dealt;
        (dealt == 0 ? zero : hurt) = true;
        // Health falls from 100 in steps of 15 to 25 and then 10, where it is refilled. No shot
        // starts below 25, so a hit for 15 is not cut short at zero.
        if (pm->PlayerHealth <= 20) pm->PlayerHealth = 100;
    }
    EXPECT_TRUE(zero && hurt);
}

TEST_F(AirWorld, CrashedUnitsLeaveTheWaveListExactlyOnceAndGoAsTheirKindDoes) {
    DroneManager* d = drone_at({0, 12, 60}, 0.005f, 14);
    HelicopterManager* heli = heli_at({20, 6, 60}, 0.004f, 14);
    Level_Info* waves = waves_of({&d->game_object(), &heli->game_object()});
    auto* map_obj = h.create("Map");
    map_obj->add_component<eng::RectTransform>();
    Minimap* map = map_obj->add_component<Minimap>();
    h.step(2);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 2u);
    EXPECT_EQ(map->ShownDots(), 2);

    // Shot down during its approach: the drone crashes at once, its hover never starts.
    h.run_for(1.5f);
    eng::Ref<eng::GameObject> drone = &d->game_object();
    d->ApplyDamage(60);
    EXPECT_FALSE(d->Crashed());
    d->ApplyDamage(60);
    EXPECT_TRUE(d->Crashed());
    EXPECT_TRUE(d->get_component<eng::Rigidbody>());
    EXPECT_TRUE(d->DroneTail->get_component<eng::Rigidbody>());
    EXPECT_TRUE(d->DroneBody->get_component<eng::Rigidbody>());
    EXPECT_TRUE(d->Dronewings->get_component<eng::Rigidbody>());
    EXPECT_TRUE(d->CrashEffect);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 1u);
    // Further hits and a direct CrashLand on a drone already down must change nothing: another
    // removal could take the wave on while the helicopter still flies.
    d->ApplyDamage(60);
    d->CrashLand();
    EXPECT_EQ(waves->Enemies_in_Wave.size(), 1u);
    EXPECT_EQ(waves->CurrentWave, 0);
    h.step(2);
    EXPECT_FALSE(d->get_component<MinimapMarker>());
    EXPECT_EQ(map->ShownDots(), 1);
    h.run_for(3.1f);
    EXPECT_FALSE(drone);

    // The helicopter tumbles, its marker hidden; the wave moves on once, not twice.
    eng::Ref<eng::GameObject> copter = &heli->game_object();
    heli->ApplyDamage(100);
    // Neither this hit nor the direct CrashLand may count again: CurrentWave goes from 0 to 1, and
    // another advance would skip the reserve wave.
    heli->ApplyDamage(100);
    heli->CrashLand();
    EXPECT_EQ(waves->CurrentWave, 1);
    ASSERT_EQ(waves->Enemies_in_Wave.size(), 1u);
    EXPECT_EQ(waves->Enemies_in_Wave[0]->name, "Reserve");
    EXPECT_FALSE(heli->get_component<MinimapMarker>()->isActive);
    h.step(2);
    EXPECT_EQ(map->ShownDots(), 0);
    auto* rb = heli->get_component<eng::Rigidbody>();
    ASSERT_TRUE(rb);
    // The centre of mass lies 3 units ahead on the local z axis, which makes the falling body tip
    // over.
    EXPECT_EQ(rb->center_of_mass, (Vec3{0, 0, 3}));
    // Gone a second after it hits the ground.
    const float landed = time_until([&] { return !copter; }, 6);
    EXPECT_GT(landed, 0);
}

TEST_F(AirWorld, UnitsThatLeaveTheLevelStillLetTheirWavesFinish) {
    HelicopterManager* heli = heli_at({0, 20, 80}, 0.004f, 10);
    Level_Info* waves = waves_of({&heli->game_object()});
    h.run_for(1.2f);
    eng::Ref<eng::GameObject> copter = &heli->game_object();
    heli->transform().set_position({5000, 20, 80});  // blown far out of the level
    h.run_for(0.1f);
    EXPECT_FALSE(copter);
    // No damage was dealt and CrashLand was not called here; losing the object alone has to
    // advance the wave.
    EXPECT_EQ(waves->CurrentWave, 1);
    h.run_for(0.5f);
    EXPECT_EQ(waves->CurrentWave, 1);
}

// A bomber group whose plane starts at `base`, its exit point at `exit`.
class BomberWorld : public AirWorld {
protected:
    AircraftTest* plane = nullptr;
    SpawnCounter bombs;
    LevelInfo* targets = nullptr;

    void make(const Vec3& base, const Vec3& exit, float speed, float delay = 1.5f) {
        auto* info_obj = h.create("Targets");
        // Held inactive until the wave, its targets and the plane's values are in place, so the
        // tracker does not start on a half-built wave.
        info_obj->set_active(false);
        targets = info_obj->add_component<LevelInfo>();
        LevelInfo::Waves w;
        w.mg_WaveObj = h.create("Wave1");
        w.mg_EnemyObj = h.create("Enemies", &w.mg_WaveObj->transform());
        // The list gets a copy of w, but that copy refers to the same mg_EnemyObj, so targets
        // added to it below still belong to the wave.
        targets->m_LevelData.m_Waves.push_back(w);
        auto* group = BuildBomber(h.scene(), base, exit, &w.mg_EnemyObj->transform());
        // A second target keeps the wave open when the plane is lost, so the kill count can be
        // checked on its own.
        h.create("Truck", &w.mg_EnemyObj->transform());
        plane = group->find_child("Plane")->get_component<AircraftTest>();
        plane->Aircraft_Speed = speed;
        plane->Bomb_Delay = delay;
        plane->Bomb = bombs.prefab();
        info_obj->set_active(true);
    }
};

TEST_F(BomberWorld, RunsAtThePlayerTurnsToTheExitWaitsAndReturnsToBase) {
    make({0, 30, -100}, {0, 30, 100}, 0.8f);
    h.step();
    const Vec3 base = plane->transform().position();
    h.run_for(0.9f);
    EXPECT_EQ(plane->transform().position(), base);

    // The approach slows as it nears and ends at 20 units; the height never changes. Frames hold
    // one or two steps, so the drop is compared over 0.2 s windows.
    float turned = -1, last_drop = 1e9f, prev = 100;
    for (int i = 0; i < 600 && turned < 0; ++i) {
        h.step();
        if (plane->is_invoking("GotoTargetOffset")) turned = eng::Time::time();
        if (i % 12 == 11 && turned < 0) {
            const float drop = prev - plane->Distance;
            if (i > 11) {  // the first window began before the first step
                EXPECT_GT(drop, 0);
                EXPECT_LT(drop, last_drop);
                last_drop = drop;
            }
            prev = plane->Distance;
        }
    }
    ASSERT_GT(turned, 0);
    EXPECT_LE(plane->Distance, 20.5f);
    EXPECT_FLOAT_EQ(plane->transform().position().y, 30);
    // Analytically: the distance shrinks by the factor (1 - speed x 0.01) a step, 100 steps a
    // second.
    EXPECT_NEAR(turned - 1.0f, std::log(100.0f / 20.0f) / 0.8f, 0.15f);

    // Straight to the exit at speed units a step, then a second's wait, then back at the base.
    const float at_exit = time_until([&] { return plane->is_routine_running("GotoBase"); }, 10);
    ASSERT_GT(at_exit, 0);
    EXPECT_NEAR(plane->transform().position().z, 100, 1.0f);
    EXPECT_NEAR(at_exit - turned, 120.0f / 0.8f / 100.0f, 0.1f);
    h.run_for(0.95f);
    EXPECT_NEAR(plane->transform().position().z, 100, 1.0f);
    const float back = time_until([&] { return plane->transform().position().z < 0; }, 1);
    EXPECT_NEAR(back - at_exit, 1.0f, 0.05f);
    EXPECT_EQ(plane->transform().position(), base);
    h.step(2);
    EXPECT_TRUE(plane->is_invoking("GotoTarget"));
}

// The steps of the air units' legs are timed repetitions shorter than a frame: every one due
// runs, so a leg takes the same time at any frame rate.
class AirPaceTest : public BomberWorld, public ::testing::WithParamInterface<int> {
protected:
    float frame() const { return 1.0f / float(GetParam()); }
    // Scene time when `done` first holds, frames of the tested length; -1 if not within `limit`.
    template <class Fn>
    float at_fps_until(Fn done, float limit) {
        for (int i = 0; i < int(limit / frame()) && !done(); ++i) h.engine().step(frame());
        return done() ? eng::Time::time() : -1.0f;
    }
};

TEST_P(AirPaceTest, LegsTakeTheSameTimeAtAnyFrameRate) {
    make({0, 30, -100}, {0, 30, 100}, 0.8f, 100);
    DroneManager* d = drone_at({0, 10, 60}, 0.01f, 0);
    const float turned = at_fps_until([&] { return plane->is_invoking("GotoTargetOffset"); }, 5);
    const float hover = at_fps_until([&] { return d->Hovering(); }, 5);
    const float at_exit = at_fps_until([&] { return plane->is_routine_running("GotoBase"); }, 5);
    const float slack = frame() + 0.02f;
    // After the 1 s start delays: 201 approach steps of 0.01 s (100 x 0.992^n reaches 20),
    // 91 drone steps of 0.025 s (1 / (0.01 + 0.001)), 149 exit steps of 0.8 units to 1 unit short.
    const float started = frame() + 1.0f;  // the first frame starts them
    EXPECT_NEAR(turned - started, 2.01f, slack);
    EXPECT_NEAR(hover - started, 91 * 0.025f, slack);
    EXPECT_NEAR(at_exit - turned, 1.49f, slack);
}

INSTANTIATE_TEST_SUITE_P(Fps, AirPaceTest, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

// The drone's approach tilts by degrees a second over the time its steps stand for, so it
// leans as far at any frame rate.
TEST(AirTilt, TheDroneLeansAsFarAtAnyFrameRate) {
    auto widest_lean = [](int fps) {
        eng::test::Harness h;
        begin_run(h.engine());
        h.create("Player")->tag = "Player";
        auto* o = BuildDrone(h.scene());
        o->transform().set_position({0, 10, 60});
        auto* d = o->get_component<DroneManager>();
        d->Dronespeed = 0.01f;
        d->OffsetDistance = 0;
        float widest = 0;
        for (int i = 0; i < 5 * fps && !d->Hovering(); ++i) {
            h.engine().step(1.0f / float(fps));
            float z = eng::to_euler(o->transform().rotation()).z;
            if (z > 180) z -= 360;
            widest = std::max(widest, std::fabs(z));
        }
        return widest;
    };
    // About nine steps of 10 degrees a second for 0.025 s, then twenty the other way.
    for (int fps : {30, 60, 144}) EXPECT_NEAR(widest_lean(fps), 2.25f, 0.5f) << fps << " fps";
}

TEST_F(BomberWorld, StartWithinTwentyTurnsAwayOnTheFirstStep) {
    // The plane is 10 away across the ground but about 31.6 in a straight line, so turning at once
    // shows that the limit of 20 ignores height.
    make({0, 30, -10}, {0, 30, 100}, 0.8f);
    h.run_for(1.1f);
    EXPECT_FALSE(plane->is_invoking("GotoTarget"));
    EXPECT_TRUE(plane->is_invoking("GotoTargetOffset"));
}

TEST_F(BomberWorld, BombsFallAtTheIntervalOnlyWithinFortyUnitsAcross) {
    // A plane that never starts its run, so only the distance decides.
    struct Case {
        Vec3 at;
        int bombs;
    };
    // The first case is 100 up and still drops bombs, so height does not count; 39.5 and 40.5 lie
    // on either side of the limit.
    for (const Case& c : {Case{{0, 100, 0}, 4}, Case{{39.5f, 30, 0}, 4}, Case{{0, 30, 40.5f}, 0}}) {
        bombs.count = 0;
        make(c.at, {0, 30, 200}, 0.5f, 0.5f);
        plane->Start_Delay = 1000;
        h.step();
        // At a 0.5 s interval, bombs fall at 0.5, 1, 1.5 and 2 s; the extra 0.02 keeps the fourth
        // inside the window.
        h.run_for(2.02f);
        EXPECT_EQ(bombs.count, c.bombs) << c.at.x << "," << c.at.y << "," << c.at.z;
        eng::destroy(&plane->game_object());
        h.step();
    }
}

TEST_F(BomberWorld, DownedPlaneCountsOneTargetStopsItsRunAndExplodesWhereItHits) {
    make({0, 30, -100}, {0, 30, 100}, 0.8f);
    SpawnCounter blasts;
    plane->ExplosionPrefab = blasts.prefab();
    h.run_for(1.5f);
    eng::Ref<eng::GameObject> wreck = &plane->game_object();
    plane->ApplyDamage(100);
    plane->ApplyDamage(100);
    plane->CrashLand();
    EXPECT_EQ(targets->_iKilledCount, 1);
    EXPECT_EQ(targets->m_LevelData.m_Waves[0].mi_TargetsinWaves, 1);
    EXPECT_FALSE(plane->is_invoking("GotoTarget"));
    EXPECT_FALSE(plane->is_invoking("DropBomb"));
    EXPECT_TRUE(plane->CrashEffect);
    // It falls and is gone the moment it hits the ground, with an explosion there.
    const float gone = time_until([&] { return !wreck; }, 5);
    ASSERT_GT(gone, 0);
    // A free fall from 30 takes about 2.5 s, since sqrt(60 / 9.81) is 2.47, well under the 4 s
    // allowed.
    EXPECT_LT(gone - 1.5f, 4.0f);
    EXPECT_EQ(blasts.count, 1);
    EXPECT_EQ(targets->_iKilledCount, 1);
}

TEST_F(BomberWorld, PlaneThatFliesOutOfTheLevelCountsItsTargetOnce) {
    // At speed 50 the approach keeps 1/6 of the distance a frame, from 100 to about 17, so the
    // plane turns almost at once and then covers 50 units a step.
    make({0, 30, -100}, {0, 30, 5000}, 50);
    eng::Ref<eng::GameObject> obj = &plane->game_object();
    const float gone = time_until([&] { return !obj; }, 10);
    EXPECT_GT(gone, 0);
    h.step(3);
    EXPECT_EQ(targets->_iKilledCount, 1);
}

// Stand-ins for what a blast reaches in other subsystems.
struct FakeSoldier : EnemyShotTarget {
    float taken = 0;
    int hits = 0;
    void ApplyDamage(float amount, int) override {
        taken += amount;
        ++hits;
    }
    void ChangeMeshTo(int) override {}
};
struct FakeBarrel : BarrelTarget {
    int calls = 0;
    void Explosion_Call() override { ++calls; }
};
struct FakeMine : LandMineTarget {
    int calls = 0;
    void Explosion_Call() override { ++calls; }
};

TEST_F(AirWorld, BombBlastHurtsThePlayerByDistanceAndReachesSoldiersBarrelsMinesAndBodies) {
    // Player damage: (radius - distance) x 10, whole part; none from beyond the radius.
    struct Case {
        Vec3 bomb;
        int damage;
    };
    const Vec3 body_at = player->transform().position();
    // With radius 8, a bomb 7 away deals 10, on the spot 80, 3.35 away 46.5 cut to 46, and 8.2 is
    // out of reach. The largest case leaves 20, so health does not stop at zero and hide a wrong
    // amount.
    for (const Case& c :
         {Case{body_at + Vec3{7, 0, 0}, 10}, Case{body_at, 80},
          Case{body_at + Vec3{3.35f, 0, 0}, 46}, Case{body_at + Vec3{8.2f, 0.9f, 0}, 0}}) {
        pm->PlayerHealth = 100;
        auto r = AircraftBombBlast(c.bomb, 8, 0, 0);
        EXPECT_EQ(r.PlayerDamage, c.damage) << c.bomb.x;
        EXPECT_FLOAT_EQ(pm->PlayerHealth, 100.0f - float(c.damage)) << c.bomb.x;
        EXPECT_GE(r.DistanceFromPlayer, 0);
    }

    // Puts the tagged collider on a child and returns the parent, which gets the component, so the
    // blast has to go from the collider it finds up to the owner.
    auto tagged = [&](const char* name, const char* tag, Vec3 at) {
        auto* o = h.create(name);
        o->transform().set_position(at);
        auto* part = h.create(std::string(name) + "_Part", &o->transform());
        part->tag = tag;
        part->add_component<eng::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return o;
    };
    auto* soldier = tagged("Soldier", "Enemy_Spine", {20, 1, 0})->add_component<FakeSoldier>();
    auto* barrel = tagged("Barrel", "Barrel_Exp", {22, 0.5f, 0})->add_component<FakeBarrel>();
    auto* mine = tagged("Mine", "LandMine_Exp", {18, 0.1f, 0})->add_component<FakeMine>();
    auto* crate = h.create("Crate");
    crate->transform().set_position({20, 0.5f, 3});
    crate->add_component<eng::BoxCollider>();
    auto* rb = crate->add_component<eng::Rigidbody>();
    h.step(5);

    eng::Ref<eng::GameObject> bomb_obj =
        eng::instantiate(AircraftBombPrefab(8, 600, 2), {20, 1.2f, 0});
    auto* bomb = bomb_obj->get_component<DisableAirCraftBomb>();
    bomb->Explode();
    bomb->Explode();
    EXPECT_EQ(bomb_obj->tag, "None");
    EXPECT_EQ(soldier->hits, 1);
    EXPECT_TRUE(soldier->taken == 30 || soldier->taken == 50) << soldier->taken;
    EXPECT_EQ(barrel->calls, 1);
    EXPECT_EQ(mine->calls, 1);
    h.step(3);
    EXPECT_GT(glm::length(rb->velocity()), 1.0f);
    EXPECT_FALSE(bomb_obj);
}

TEST_F(AirWorld, DroppedBombExplodesOnTheGroundBelowThePlane) {
    pm->PlayerHealth = 100;
    eng::Ref<eng::GameObject> bomb = eng::instantiate(AircraftBombPrefab(8, 600, 2), {3, 20, 0});
    const float hit = time_until([&] { return !bomb; }, 4);
    ASSERT_GT(hit, 0);
    EXPECT_NEAR(hit, std::sqrt(2 * 19.4f / 9.81f), 0.2f);
    // Three units from the player's feet: about 50 damage.
    EXPECT_LT(pm->PlayerHealth, 60);
    // (8 - 3) x 10 takes 50 and leaves 50; the band of 40 to 60 covers a blast starting a little
    // above the ground, where the distance is slightly more than 3.
    EXPECT_GT(pm->PlayerHealth, 40);
}

TEST(AircraftKinds, LevelEntriesAreCheckedWhenTheFileIsRead) {
    eng::test::Harness h;
    begin_run(h.engine());
    auto& kinds = LevelSpawners::Current();
    struct Case {
        bool enemy;
        const char* type;
        const char* entry;
        const char* fault;  // null: accepted
    };
    // A helicopter entry without a position passes, while a bomber must name its exit. Sway curves
    // need at least two points with rising times, so [[0, 1]] fails as a whole and [[0, 1], [0,
    // 2]] fails at its second point.
    const Case cases[] = {
        {true, "drone", R"({"position": [0, 10, 40], "speed": 0.01, "sway_x": [[0, 0], [0.1, 1]]})",
         nullptr},
        {true, "helicopter", R"({"aim_offset": 0.5, "hover_width": 12, "hover_depth": 3})",
         nullptr},
        {false, "bomber", R"({"position": [0, 30, -90], "exit": [0, 30, 90], "bomb_delay": 2})",
         nullptr},
        {true, "drone", R"({"speed": 0})", "speed"},
        {true, "drone", R"({"speed": 1.5})", "speed"},
        {true, "drone", R"({"health": -5})", "health"},
        {true, "helicopter", R"({"hover_width": -1})", "hover_width"},
        {true, "drone", R"({"sway_y": [[0, 1]]})", "sway_y"},
        {true, "drone", R"({"sway_x": [[0, 1], [0, 2]]})", "sway_x[1]"},
        {true, "helicopter", R"({"sway_x": [[0, 1], "x"]})", "sway_x[1]"},
        {false, "bomber", R"({"position": [0, 30, -90]})", "exit"},
        {false, "bomber", R"({"exit": [0, 30], "position": [0, 30, -90]})", "exit"},
        {false, "bomber", R"({"exit": [0, 30, 90], "bomb_delay": 0})", "bomb_delay"},
        {false, "bomber", R"({"exit": [0, 30, 90], "speed": 0})", "speed"},
        {false, "bomber", R"({"exit": [0, 30, 90], "bomb_radius": 0})", "bomb_radius"},
    };
    for (const Case& c : cases) {
        auto& table = c.enemy ? kinds.Enemies : kinds.Targets;
        // Checked first because operator[] on a standard map would add an empty entry for an
        // unknown kind.
        ASSERT_TRUE(table.count(c.type)) << c.type;
        LevelReader r("f.json");
        bool ok = table[c.type].validate(r, nlohmann::json::parse(c.entry), "e");
        EXPECT_EQ(ok, c.fault == nullptr) << c.type << " " << c.entry;
        if (c.fault) {
            // The path passed to validate leads the field name: a bad second sway point is
            // reported as e.sway_x[1].
            EXPECT_EQ(r.error().field, std::string("e.") + c.fault) << c.entry;
        }
    }
    // An accepted entry builds its unit with the entry's values.
    auto* o = kinds.Enemies["drone"].build(
        h.scene(),
        nlohmann::json::parse(R"({"name": "D1", "position": [1, 9, 30], "speed": 0.02})"), nullptr);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->name, "D1");
    EXPECT_FLOAT_EQ(o->get_component<DroneManager>()->Dronespeed, 0.02f);
    EXPECT_EQ(o->transform().position(), (Vec3{1, 9, 30}));
    auto* b = kinds.Targets["bomber"].build(
        h.scene(), nlohmann::json::parse(R"({"position": [0, 30, -90], "exit": [5, 30, 90]})"),
        nullptr);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->transform().child_count(), 3);
    EXPECT_EQ(b->find_child("Exit")->transform().position(), (Vec3{5, 30, 90}));
}

TEST(Minimap, PlacesWorldPointsOnTheMapAndClampsThemToItsEdge) {
    eng::test::Harness h;
    auto* o = h.create("Map");
    o->add_component<eng::RectTransform>()->size_delta = {200, 200};
    auto* map = o->add_component<Minimap>();
    map->FitTo({-50, -50}, {50, 50});
    const eng::Vec2 centre = map->MapPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.y, 0, 1e-3f);
    // Halfway from the centre to the world's edge would be 50 on this map; the bound of 40 leaves
    // room for a margin.
    const eng::Vec2 ne = map->MapPoint({25, 0, 25});
    EXPECT_GT(ne.x, 40);
    EXPECT_GT(ne.y, 40);
    EXPECT_NEAR(ne.x, ne.y, 1e-3f);
    const eng::Vec2 far = map->MapPoint({1e5f, 0, -1e5f});
    EXPECT_FLOAT_EQ(far.x, 100);
    EXPECT_FLOAT_EQ(far.y, -100);
    // Comparisons with NaN are false, so a plain clamp can let it through; the result must still
    // be a usable number.
    const eng::Vec2 nan = map->MapPoint({NAN, 0, 0});
    EXPECT_TRUE(std::isfinite(nan.x));
}

}  // namespace
}  // namespace game
