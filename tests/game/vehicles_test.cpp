/*
 * Checks gun trucks and tanks from their first shot to their wreck, and the shells, barrels and
 * mines around them. VehiclesTest sets up the ground, the player and a level that stays inactive
 * while spawn() puts vehicles under its single wave; start() then switches it on, and run_for()
 * moves scene time past the firing ticks. A replaced muzzle flash logs the time of a shot, and
 * LevelInfo counts the kills. ShellTest leaves the vehicles out and fires shells by hand, so that
 * what they meet is placed exactly.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/level/PlayerManager.h"
#include "game/services/Sound_Manager.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/BarrelManager.h"
#include "game/vehicles/LandMineManager.h"
#include "game/vehicles/PanzerBullet.h"
#include "game/vehicles/PanzerManager.h"
#include "game/vehicles/VehicleAmmoBullet.h"
#include "game/vehicles/VehicleAmmoManager.h"
#include "game/vehicles/VehiclesPrefab.h"
#include "game/weapons/ExplosivesPrefab.h"
#include "game/weapons/ShotTargets.h"
#include "support/case_name.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Counts the call instead of blowing up, so the object stays to be inspected and being set off
// twice would show as 2. The mine below does the same.
struct VehTestBarrel : BarrelTarget {
    int blasts = 0;
    void Explosion_Call() override { ++blasts; }
};
struct VehTestMine : LandMineTarget {
    int blasts = 0;
    void Explosion_Call() override { ++blasts; }
};

enum class Kind { GunTruck, Panzer };

// One vehicle built from its real template, seen through what the tests need of either kind.
struct Vehicle {
    // spawn() sets exactly one of `truck` and `tank`. The accessors choose by whether `truck` is
    // null and otherwise use `tank`, so a Vehicle with neither must not be asked for anything.
    Kind kind;
    GameObject* root = nullptr;
    VehicleAmmoManager* truck = nullptr;
    PanzerManager* tank = nullptr;

    float health() const { return truck ? truck->Vehicle_Health : tank->Panzer_Health; }
    bool aiming() const { return truck ? truck->Is_Aim : tank->Is_Aim; }
    void damage(int d) {
        if (truck)
            truck->ApplyDamage(d);
        else
            tank->ApplyDamage(d);
    }
    // Returned by reference so that a test can put its own prefab in place of the template's.
    Prefab& flash() { return truck ? truck->Muzzle_Effect : tank->Muzzle_Effect; }
    Prefab& shell() { return truck ? truck->Bullet : tank->Bullet; }
    const char* shell_name() const { return truck ? "GunTruckShell" : "PanzerShell"; }
};

// A ground, a player (tagged root with its capsule under it, as the player template makes it)
// and a target tracker with one wave that holds the vehicles built into it.
struct VehiclesTest : ::testing::Test {
    eng::test::Harness h;
    GameObject* player = nullptr;
    PlayerManager* pm = nullptr;
    LevelInfo* info = nullptr;
    GameObject* targets = nullptr;
    std::vector<float> shots;  // scene time of each muzzle flash

    void SetUp() override {
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);  // level 1 softens every hit to 2
        GameObject* ground = h.create("Ground");
        // A box 1 high centred at -0.5 has its top at y = 0. With a width of 400 it reaches 200
        // each way, just far enough for the vehicle placed at z = 200.
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {400, 1, 400};

        player = h.create("Player");
        player->tag = "Player";
        auto* rb = player->add_component<Rigidbody>();
        // Being kinematic and free of gravity, the player stays where a test puts it, even in the
        // air or far below the ground.
        rb->is_kinematic = true;
        rb->use_gravity = false;
        GameObject* body = h.create("PlayerCollider", &player->transform());
        auto* cap = body->add_component<CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        // Half of the height of 1.8, so the capsule stands on the root's own position.
        cap->center = {0, 0.9f, 0};
        pm = player->add_component<PlayerManager>();

        GameObject* level = h.create("Level");
        // The level must not wake yet, or LevelInfo would start on a wave that has no vehicles in
        // it.
        level->set_active(false);
        GameObject* wave = h.create("Wave", &level->transform());
        targets = h.create("Targets", &wave->transform());
        info = level->add_component<LevelInfo>();
        LevelInfo::Waves w;
        w.mg_WaveObj = wave;
        w.mg_EnemyObj = targets;
        info->m_LevelData.m_Waves.push_back(w);
    }

    // Builds a vehicle at `at` facing the player; call start() once all are built.
    Vehicle spawn(Kind kind, Vec3 at, float health = 100) {
        Vehicle v{kind};
        // Turns the vehicle towards the origin, where the player stands at first. From {20, 0, 30}
        // this is atan2(-20, -30), about -146 degrees, and straight ahead it is half a turn.
        const float yaw = glm::degrees(std::atan2(-at.x, -at.z));
        if (kind == Kind::GunTruck) {
            GunTruckDef d;
            d.position = at;
            d.yaw = yaw;
            d.health = health;
            v.root = BuildGunTruck(h.scene(), d, &targets->transform());
            v.truck = v.root->get_component<VehicleAmmoManager>();
        } else {
            PanzerDef d;
            d.position = at;
            d.yaw = yaw;
            d.health = health;
            v.root = BuildPanzer(h.scene(), d, &targets->transform());
            v.tank = v.root->get_component<PanzerManager>();
        }
        // The prefab outlives this call, so it captures a pointer to the fixture's list and not a
        // local. Vehicles share the list unless a test replaces the flash once more.
        std::vector<float>* log = &shots;
        v.flash() = Prefab{"Flash", [log](Scene& s) {
                               log->push_back(Time::time());
                               return s.create("Flash");
                           }};
        return v;
    }
    // Waking the level wakes the vehicles under it as well, so the firing times in the tests count
    // from here. Vehicles are to be spawned before this call.
    void start() {
        info->game_object().set_active(true);
        h.step();
    }
    int live(const std::string& name) {
        int n = 0;
        // Objects marked for destruction can still be in the scene's list, so they are left out by
        // hand.
        for (auto& o : h.scene().objects())
            if (o->name == name && !o->is_destroying()) ++n;
        return n;
    }
    GameObject* find_live(const std::string& name) {
        for (auto& o : h.scene().objects())
            if (o->name == name && !o->is_destroying()) return o.get();
        return nullptr;
    }
    int done() const { return info->_iKilledCount; }
};

struct VehicleKinds : VehiclesTest, ::testing::WithParamInterface<Kind> {};

// Test names may hold just letters, digits and underscores, so the kind is spelled out here.
std::string kind_name(const ::testing::TestParamInfo<Kind>& p) {
    return p.param == Kind::GunTruck ? "GunTruck" : "Panzer";
}

TEST_P(VehicleKinds, NoShotOutsideRangeThenEveryFiveSecondsWhereverThePlayerGoes) {
    Vehicle v = spawn(GetParam(), {0, 0, 200});
    start();
    h.run_for(12);
    EXPECT_FALSE(v.aiming());
    EXPECT_TRUE(shots.empty());

    // Step into range and straight back out: the cadence, once started, goes on.
    player->transform().set_position({0, 0, 190});
    // Taken before the step in which the vehicle notices the player, so the first shot can come a
    // frame late. The tolerance of 0.05 s, three frames, covers that.
    const float entered = Time::time();
    h.step();
    player->transform().set_position({0, 0, 0});
    // Shots are due 1, 6, 11 and 16 s after entry, so 16.5 s holds exactly four. The player is 200
    // away again by then, which shows that leaving stops neither the aim nor the cadence.
    h.run_for(16.5f);
    EXPECT_TRUE(v.aiming());
    ASSERT_EQ(shots.size(), 4u);
    for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - entered, 1.0f + 5.0f * float(i), 0.05f) << "shot " << i;
}

TEST_P(VehicleKinds, ShotsThatFallInAPauseOrWhileThePlayerIsDownAreSkippedNotDelayed) {
    auto* gm = h.create("GameManager")->add_component<GameManager>();
    spawn(GetParam(), {0, 0, 30});
    start();
    h.run_for(1.5f);  // first shot at 1 s
    ASSERT_EQ(shots.size(), 1u);
    gm->CurrentGameState = GameStates::At_Pause;
    // Stopping scene time and changing the game state are separate. The test holds time first and
    // then lets it run with the state still paused, to show that the state alone suppresses a
    // shot.
    Time::set_time_scale(0);
    h.run_for(3);  // no scene time passes
    Time::set_time_scale(1);
    h.run_for(5);  // the 6 s tick falls while the game still reads paused
    EXPECT_EQ(shots.size(), 1u);
    gm->CurrentGameState = GameStates::At_InGame;
    h.run_for(5);  // the 11 s tick
    ASSERT_EQ(shots.size(), 2u);
    // The skipped tick leaves a gap of two periods. The 3 s spent at time scale 0 do not show,
    // since the log uses scene time.
    EXPECT_NEAR(shots[1] - shots[0], 10.0f, 0.05f);
}

TEST_P(VehicleKinds, ExactlyZeroHealthDestroysOnceAndCountsOneTargetEvenWhenHitAgain) {
    Vehicle v = spawn(GetParam(), {0, 0, 30}, 40);
    // A second target keeps the wave (and level) going; its shots are not logged.
    Vehicle other = spawn(GetParam(), {20, 0, 30});
    other.flash() = Prefab{"Flash", [](Scene& s) { return s.create("Flash"); }};
    start();
    h.run_for(1.5f);
    // Health goes 40 - 25 = 15 and then 15 - 15 = 0, so the kill has to come at zero and not just
    // below it.
    v.damage(25);
    EXPECT_EQ(done(), 0);
    v.damage(15);  // exactly 0
    EXPECT_FLOAT_EQ(v.health(), 0);
    EXPECT_EQ(done(), 1);
    EXPECT_NE(v.root->get_component<Rigidbody>(), nullptr);
    // Hit again while it blows up (a blast reaching several of its parts, a late shot).
    v.damage(20);
    v.damage(20);
    EXPECT_EQ(done(), 1);
    // Two vehicles were in the wave and one is left. A kill counted again by the later hits would
    // take this to 0 and end the wave early.
    EXPECT_EQ(info->m_LevelData.m_Waves[0].mi_TargetsinWaves, 1);

    // The loose parts get bodies of their own, and no more shells leave the wreck.
    if (v.truck) {
        EXPECT_NE(v.truck->GunParent->get_component<Rigidbody>(), nullptr);
        for (auto& tyre : v.truck->VehicleTyres)
            EXPECT_NE(tyre->get_component<Rigidbody>(), nullptr);
        EXPECT_FALSE(v.truck->Is_TyreRot);
    } else {
        EXPECT_NE(v.tank->Turret->get_component<Rigidbody>(), nullptr);
    }
    EXPECT_NE(find_live("VehicleBlast"), nullptr);
    const size_t before = shots.size();
    const Vec3 at = v.root->transform().position();
    // Twelve seconds span at least two firing ticks, and are long enough for the loose parts to
    // fall and the tyres to be switched off.
    h.run_for(12);
    EXPECT_EQ(shots.size(), before);
    EXPECT_GT(v.root->transform().position().y, at.y - 2.0f);  // the wreck rests on the ground
    if (v.truck) {
        for (auto& tyre : v.truck->VehicleTyres) EXPECT_FALSE(tyre->active_self());
    }
}

TEST_P(VehicleKinds, AVehicleAlreadyWreckedWhenThePlayerArrivesNeverFires) {
    Vehicle v = spawn(GetParam(), {0, 0, 30}, 0);
    start();
    // Eight seconds pass the ticks at 1 and 6 s. Aiming still starts, so the lack of health is
    // what holds back the shots.
    h.run_for(8);
    EXPECT_TRUE(v.aiming());
    EXPECT_TRUE(shots.empty());
}

TEST_P(VehicleKinds, ShellsFlyAtThePlayerHurtAndAreGone) {
    spawn(GetParam(), {0, 0, 25});
    start();
    h.run_for(1.1f);
    // The first shot comes at 1 s and the next at 6 s, so a single shell is in the air here.
    ASSERT_EQ(live(GetParam() == Kind::GunTruck ? "GunTruckShell" : "PanzerShell"), 1);
    // The limit of 200 frames, about 3.3 s, ends before the second shot. If the shell never goes,
    // `frames` passes the limit and the check below fails.
    int frames = 0;
    while (live("GunTruckShell") + live("PanzerShell") > 0 && frames++ < 200) h.step();
    EXPECT_LT(frames, 200);
    // One hit has to leave 80 after a gun truck's shell and 70 after a tank's, so the shell must
    // not hurt the player twice.
    EXPECT_FLOAT_EQ(pm->PlayerHealth, GetParam() == Kind::GunTruck ? 80.0f : 70.0f);
    EXPECT_NE(find_live("ShellBurst"), nullptr);
}

TEST_P(VehicleKinds, AShellThatMeetsNothingIsRemovedAtItsEndPoint) {
    Vehicle v = spawn(GetParam(), {0, 0, 25});
    start();
    h.run_for(1.05f);
    player->transform().set_position({0, -100, 0});  // nothing left on the shell's line
    GameObject* shell = find_live(v.shell_name());
    ASSERT_NE(shell, nullptr);
    // The Ref turns empty when the object is destroyed, whereas the plain pointer would be left
    // dangling.
    Ref<GameObject> ref = shell;
    auto* flight = shell->get_component<ShellFlight>();
    // Range over speed is the whole flight time. It is read while the shell still exists; the
    // shell has already flown for a moment, and the extra 0.2 s allows for its removal.
    const float trip = flight->BulletRange / flight->BulletSpeed;
    h.run_for(trip + 0.2f);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Both, VehicleKinds, ::testing::Values(Kind::GunTruck, Kind::Panzer),
                         kind_name);

// Shells fired by hand from a muzzle point, to place what they meet exactly.
struct ShellTest : VehiclesTest {
    GameObject* muzzle = nullptr;
    void SetUp() override {
        VehiclesTest::SetUp();
        muzzle = h.create("Muzzle");
        muzzle->transform().set_position({0, 1, -10});  // fires along +z towards the player
        h.step();
    }
    // Puts a shell under the muzzle in the way a vehicle would. Speed and radius are written
    // before the next frame, so the flight starts with them.
    GameObject* fire(Kind kind, float radius = 4) {
        GameObject* s = nullptr;
        if (kind == Kind::GunTruck) {
            s = h.create("GunTruckShell", &muzzle->transform());
            s->add_component<VehicleAmmoBullet>()->BulletSpeed = 30;
        } else {
            // The tank's muzzle point is turned half a turn; so is this shell's path.
            s = h.create("PanzerShell", &muzzle->transform());
            auto* b = s->add_component<PanzerBullet>();
            b->BulletSpeed = 30;
            b->Exp_Radius = radius;
            // The shell is already a child of the muzzle, so this turns it too. The muzzle stays
            // turned afterwards, and a later gun truck shell needs it set back first.
            muzzle->transform().set_rotation(euler(0, 180, 0));
        }
        auto* c = s->add_component<SphereCollider>();
        // A trigger reports what it touches without pushing it, so the shell does not knock the
        // targets about.
        c->is_trigger = true;
        c->radius = 0.1f;
        return s;
    }
    GameObject* thing(const std::string& name, const std::string& tag, Vec3 at, Vec3 size) {
        GameObject* o = h.create(name);
        o->tag = tag;
        o->transform().set_position(at);
        o->add_component<BoxCollider>()->size = size;
        return o;
    }
};

TEST_F(ShellTest, ATankShellSetsOffWhatLiesAroundItsBurstAGunTruckShellOnlyWhatItStrikes) {
    struct Row {
        Kind kind;
        int barrel, mine;
    };
    for (Row r : {Row{Kind::GunTruck, 0, 0}, Row{Kind::Panzer, 1, 1}}) {
        SCOPED_TRACE(r.kind == Kind::GunTruck ? "gun truck" : "tank");
        // Moves the player far behind the wall, out of the reach of the burst.
        player->transform().set_position({0, 0, 50});
        GameObject* wall = thing("Wall", "Untagged", {0, 1, -4}, {4, 4, 0.4f});
        // The shell bursts near the wall's front face, around {0, 1, -4.2}. The barrel's centre is
        // about 1.6 from there and the mine's about 1.8, well within the radius of 4. Both lie
        // more than a metre to the side of the flight line, so neither is struck directly.
        GameObject* b = thing("Barrel", "Barrel_Exp", {1.4f, 0.5f, -4.8f}, {0.6f, 1, 0.6f});
        auto* barrel = b->add_component<VehTestBarrel>();
        GameObject* mn = thing("Mine", "LandMine_Exp", {-1.5f, 0.1f, -4.6f}, {0.4f, 0.1f, 0.4f});
        auto* mine = mn->add_component<VehTestMine>();
        Ref<GameObject> shell = fire(r.kind);
        h.run_for(0.5f);
        EXPECT_FALSE(shell);
        EXPECT_EQ(barrel->blasts, r.barrel);
        EXPECT_EQ(mine->blasts, r.mine);
        // The next row builds the same set again, so the old pieces have to go and the muzzle has
        // to be straight before it fires.
        destroy(wall);
        destroy(b);
        destroy(mn);
        muzzle->transform().set_rotation(kIdentity);
        h.step();
    }
    // Struck directly, the gun truck's shell sets the barrel off.
    GameObject* b = thing("Barrel", "Barrel_Exp", {0, 1, -5}, {0.6f, 1, 0.6f});
    auto* barrel = b->add_component<VehTestBarrel>();
    fire(Kind::GunTruck);
    h.run_for(0.5f);
    EXPECT_EQ(barrel->blasts, 1);
}

TEST_F(ShellTest, ATankShellHurtsThePlayerOnceThoughItFindsTwoPlayerCollidersAndStillGoes) {
    auto* sounds = h.create("Sounds")->add_component<Sound_Manager>();
    auto* boom = h.create("Boom")->add_component<AudioSource>();
    // 44100 samples on one channel at 44100 a second make one second of sound. The clip's name is
    // what the count at the end looks up.
    boom->clip = AudioClip::from_samples("boom", std::vector<float>(44100, 0.1f), 1, 44100);
    sounds->Sound_Explosion = boom;
    // A second player collider beside the capsule (a weapon's box, say).
    GameObject* extra = h.create("Backpack", &player->transform());
    extra->tag = "Player";
    // The box reaches forward to z = -0.5 and covers the height of the muzzle, so the shell meets
    // it before the capsule, while a radius of 3 takes in both.
    extra->transform().set_local_position({0, 1.2f, -0.4f});
    extra->add_component<BoxCollider>()->size = {0.4f, 0.5f, 0.2f};
    player->transform().set_position({0, 0, 0});
    h.step();
    Ref<GameObject> shell = fire(Kind::Panzer, 3);
    h.run_for(0.6f);
    EXPECT_FALSE(shell);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 70);
    EXPECT_EQ(Audio::started_count("boom"), 1);
}

TEST_F(ShellTest, ShellsSetOffTheLevelsRealBarrelsAndMines) {
    player->transform().set_position({0, 0, 50});
    muzzle->transform().set_position({0, 0.5f, -10});  // at barrel height
    // Struck head-on by a gun truck's shell. A barrel or mine that went off removes itself.
    Ref<BarrelManager> barrel = BuildBarrel(h.scene(), {0, 0, -5})->get_component<BarrelManager>();
    // Beside a wall a tank shell bursts on.
    thing("Wall", "Untagged", {0, 1, 10}, {4, 4, 0.4f});
    Ref<LandMineManager> mine =
        BuildLandMine(h.scene(), {1.5f, 0, 9})->get_component<LandMineManager>();
    h.step();
    fire(Kind::GunTruck);
    for (int i = 0; i < 30 && barrel && !barrel->Is_Exploded; ++i) h.step();
    EXPECT_TRUE(!barrel || barrel->Is_Exploded);
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->Is_SetOff);
    fire(Kind::Panzer);
    for (int i = 0; i < 90 && mine && !mine->Is_SetOff; ++i) h.step();
    EXPECT_TRUE(!mine || mine->Is_SetOff);
    h.run_for(1.5f);
    EXPECT_FALSE(barrel);
    EXPECT_FALSE(mine);
}

TEST_F(ShellTest, AFastShellOnASlowFrameStillStrikesAThinBody) {
    GameObject* b = thing("Barrel", "Barrel_Exp", {0, 1, -5}, {0.5f, 1, 0.2f});
    auto* barrel = b->add_component<VehTestBarrel>();
    GameObject* s = fire(Kind::GunTruck);
    s->get_component<VehicleAmmoBullet>()->BulletSpeed = 120;  // 2 m a frame
    h.run_for(0.3f);
    EXPECT_EQ(barrel->blasts, 1);
}

}  // namespace
