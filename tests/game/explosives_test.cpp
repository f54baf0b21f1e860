// Thrown weapons, enemy grenades, barrels, mines, doors and track frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/core/time.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "game/content/LevelFile.h"
#include "game/enemies/EnemyStatus.h"
#include "game/enemies/Enemy_GranadeExplosion.h"
#include "game/enemies/Enemy_GranedeManager.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/BarrelManager.h"
#include "game/vehicles/DoorRotate.h"
#include "game/vehicles/LandMineManager.h"
#include "game/vehicles/MoveTrackTest.h"
#include "game/weapons/Blast.h"
#include "game/weapons/ExplosivesPrefab.h"
#include "game/weapons/FireBottleExposion.h"
#include "game/weapons/FireBottleManager.h"
#include "game/weapons/GrenadeExposion.h"
#include "game/weapons/GrenadeManager.h"
#include "game/weapons/ShotTargets.h"
#include "game/weapons/ThrowArc.h"
#include "support/harness.h"

namespace game {
namespace {

using eng::GameObject;
using eng::Vec3;

// Stand-ins that record what a blast does to them.
struct BlastFakeSoldier : EnemyShotTarget {
    // One entry for each call, holding the amount and the source passed with it, so tests can
    // count hits as well as check sizes.
    std::vector<std::pair<float, int>> hits;
    // Health isn't held at 0 and nothing dies here, so the fake goes on recording however many
    // hits a blast or a chain deals.
    void ApplyDamage(float amount, int from) override {
        hits.push_back({amount, from});
        currentHealth -= amount;
    }
    void ChangeMeshTo(int) override {}
};
// Reports its own health and lowers it by each hit, so a blast that asks for the health first
// finds 100. The flag passed with the damage is ignored.
struct FakeSquad : SquadHitBoxTarget {
    float health = 100;
    std::vector<float> hits;
    float SoldierHealth() const override { return health; }
    void DamageSoldier(float amount, bool) override {
        hits.push_back(amount);
        health -= amount;
    }
};
// Takes whole-number damage, as the tank interface does, and lowers the inherited health by it
// without a floor.
struct FakeTank : PanzerTarget {
    std::vector<int> hits;
    void ApplyDamage(int d) override {
        hits.push_back(d);
        Panzer_Health -= float(d);
    }
};

// Gives each test a flat ground, a player with a capsule and health, and helpers that put soldiers
// and explosives in place. The blast helpers skip the throw: a test builds the explosive where it
// wants it and calls Explosion_Call itself.
class ExplosivesTest : public ::testing::Test {
protected:
    eng::test::Harness h;
    GameObject* player = nullptr;
    PlayerManager* pm = nullptr;

    void SetUp() override {
        begin_run(h.engine());
        // Level 1 turns every hit on the player into 2; these tests measure the blasts' own.
        StaticVariables::set_mi_CurrentLevel(2);
        GameObject* ground = h.create("Ground");
        // The box is 1 high, so centring it at -0.5 puts its top at height 0, where the tests
        // place things.
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<eng::BoxCollider>()->size = {200, 1, 200};
        player = h.create("Player");
        player->tag = "Player";
        auto* cap = player->add_component<eng::CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        // Half of the 1.8 height, which puts the capsule's feet at the object's own position.
        cap->center = {0, 0.9f, 0};
        pm = player->add_component<PlayerManager>();
        // Far outside the blasts near the origin, so the player is hurt or trips a trigger only in
        // tests that move it closer.
        place(player, {0, 0, -50});
    }

    // Moves an object and tells the physics at once. Tests set off blasts straight after this,
    // with no step between, and the overlap search must find the collider in its new place.
    void place(GameObject* o, Vec3 p) {
        o->transform().set_position(p);
        eng::Physics::sync_transforms();
    }

    // A soldier of `parts` box colliders tagged like body parts, 0.3 apart upwards.
    BlastFakeSoldier* soldier(Vec3 at, int parts) {
        // The target component sits on the root and the colliders on its children, so a blast has
        // to climb from the collider it finds to the soldier. The number of parts is therefore the
        // number of hits to expect.
        GameObject* root = h.create("Soldier");
        root->tag = "Enemy";
        root->transform().set_position(at);
        for (int i = 0; i < parts; ++i) {
            GameObject* p = h.create("Part" + std::to_string(i), &root->transform());
            // The lowest part gets the head tag, so every soldier has a head even when it has one
            // part only.
            p->tag = i == 0 ? "Enemy_Head" : "Enemy_Spine";
            // Three parts are centred at 0.3, 0.6 and 0.9. Boxes of 0.25 leave a gap of 0.05
            // between them, so each stays a separate collider.
            p->transform().set_local_position({0, 0.3f + 0.3f * float(i), 0});
            p->add_component<eng::BoxCollider>()->size = {0.25f, 0.25f, 0.25f};
        }
        return root->add_component<BlastFakeSoldier>();
    }

    // Makes an object with the explosion component alone, without thrower, body or timer. Nothing
    // goes off until the caller asks for it.
    GrenadeExposion* grenade_at(Vec3 at, float radius) {
        GameObject* g = h.create("Grenade");
        g->transform().set_position(at);
        auto* b = g->add_component<GrenadeExposion>();
        b->GrenadeExp_Radius = radius;
        b->GrenadeExpParticle = ExplosionEffectPrefab();
        return b;
    }
    // The counterpart of grenade_at for fire: it leaves a burning patch as its effect instead of
    // an explosion.
    FireBottleExposion* bottle_at(Vec3 at, float radius) {
        GameObject* g = h.create("Bottle");
        g->transform().set_position(at);
        auto* b = g->add_component<FireBottleExposion>();
        b->FireBottleExp_Radius = radius;
        b->FireBottleExpParticle = FirePatchPrefab();
        return b;
    }
};

// ---- the arc ----

TEST(ThrowArcTest, FlightTimesAndSpeedsForTheDefaultAngle) {
    struct Case {
        // One speed serves both directions because at 45 degrees they are equal. For 19.6 units at
        // gravity 9.8 the launch speed is the root of 192.08, about 13.86; its share each way is
        // 9.8, and 19.6 / 9.8 gives 2 seconds. A distance of 0 must give zeros, not a division by
        // zero.
        float distance, time, speed;
    } cases[] = {{19.6f, 2.0f, 9.8f}, {4.9f, 1.0f, 4.9f}, {0, 0, 0}};
    for (const Case& c : cases) {
        ThrowArc a = ThrowArc::Compute(c.distance, 45, 9.8f);
        EXPECT_NEAR(a.Time, c.time, 1e-4f) << c.distance;
        EXPECT_NEAR(a.Vx, c.speed, 1e-3f) << c.distance;
        EXPECT_NEAR(a.Vy, c.speed, 1e-3f) << c.distance;
    }
    // An angle with no arc over flat ground bursts at once rather than flying for ever.
    for (float angle : {0.0f, 90.0f}) EXPECT_EQ(ThrowArc::Compute(10, angle, 9.8f).Time, 0);
}

// Follows one throw through its stages: held in the hand, released after a delay, flying the arc,
// bursting, and removed about a second later. The thrower is ready again at the burst, not at the
// removal.
TEST_F(ExplosivesTest, GrenadeHeldThenFliesA196UnitThrowIn2SecondsAndIsReadyAgainAtTheBurst) {
    GameObject* hand = h.create("Hand");
    hand->transform().set_position({0, 1.5f, 0});
    auto* gm = h.create("Thrower")->add_component<GrenadeManager>();
    gm->GrenadeObj = GrenadePrefab();
    gm->GrenadeParent = hand;
    gm->GrenadePos = hand;
    // More than the 19.6 to the target, so the throw isn't cut short.
    gm->RangeValue = 30;
    gm->Is_GrenadeReady = true;
    gm->Target = {0, 1.5f, 19.6f};  // no camera: the throw keeps its last landing point
    h.step();

    gm->GrenadeActivate();
    EXPECT_FALSE(gm->Is_GrenadeReady);
    ASSERT_TRUE(gm->CloneGrenadeObj);
    // A checked reference, because the object is destroyed during the test and the last line needs
    // to see that.
    eng::Ref<GameObject> grenade = gm->CloneGrenadeObj;
    EXPECT_EQ(grenade->transform().parent(), &hand->transform());
    hand->transform().set_position({0, 1.5f, 0.2f});  // the hand moves; the grenade goes along
    EXPECT_NEAR(grenade->transform().position().z, 0.2f, 1e-5f);
    // The hand goes back before the release, because the arc starts from where the grenade is
    // then, and 19.6 units need a start at z 0.
    hand->transform().set_position({0, 1.5f, 0});

    // Long enough for the delay in the hand to pass; the extra step lets the release take effect
    // before the parent is checked.
    h.run_for(0.6f);
    h.step();
    ASSERT_EQ(grenade->transform().parent(), nullptr);
    EXPECT_NEAR(grenade->get_component<eng::Trail>()->time, 1.5f, 1e-6f);
    const float released = eng::Time::time();

    float peak = 0;
    // The limit of 4 seconds is twice the expected flight, so a grenade that never bursts fails
    // the assertion below instead of hanging the test.
    while (!gm->Is_GrenadeReady && eng::Time::time() - released < 4) {
        h.step();
        if (grenade) peak = std::max(peak, grenade->transform().position().y);
    }
    ASSERT_TRUE(gm->Is_GrenadeReady);
    EXPECT_NEAR(eng::Time::time() - released, 2.0f, 0.05f);
    EXPECT_NEAR(gm->DistNew, 19.6f, 1e-3f);
    ASSERT_TRUE(grenade);
    const Vec3 burst = grenade->transform().position();
    EXPECT_NEAR(burst.z, 19.6f, 0.3f);
    EXPECT_NEAR(burst.y, 1.5f, 0.3f);
    // Here the rise is 4.9 above the hand at 1.5, and with the margin the peak must pass 5.9.
    EXPECT_GT(peak, 1.5f + 19.6f / 4 - 0.5f);  // a 45-degree arc rises a quarter of its length
    EXPECT_EQ(grenade->get_component<eng::Trail>()->time, 0);
    // After the burst the object stays for a while with its mesh hidden and its trail cut to
    // nothing, so only the effect is seen.
    EXPECT_FALSE(grenade->get_component_in_children<eng::MeshRenderer>(true)->visible);
    EXPECT_EQ(eng::find_objects_of_type<eng::ParticleBurst>().empty(), false);  // the burst
    // The spent grenade is removed about a second after the burst, so it's gone by now.
    h.run_for(1.1f);
    EXPECT_FALSE(grenade);
}

// The target is 40 away and the range 12. The throw keeps its direction but is shortened, so the
// bottle comes down at z 12, at the height it started from.
TEST_F(ExplosivesTest, ALandingPointBeyondRangeBurstsShortAfterCoveringTheRange) {
    auto* fm = h.create("Thrower")->add_component<FireBottleManager>();
    fm->FireBottleObj = FireBottlePrefab();
    fm->RangeValue = 12;
    fm->Is_FireBottleReady = true;
    fm->Target = {0, 0, 40};
    h.step();
    fm->FireBottleActivate();
    eng::Ref<GameObject> bottle = fm->CloneFireBottleObj;
    // Takes the bottle past its release; the loop after it then waits for the burst, with a time
    // limit.
    h.run_for(0.6f + 0.05f);
    while (!fm->Is_FireBottleReady && eng::Time::time() < 10) h.step();
    ASSERT_TRUE(fm->Is_FireBottleReady);
    ASSERT_TRUE(bottle);
    EXPECT_NEAR(fm->DistNew, 12, 1e-3f);
    EXPECT_NEAR(bottle->transform().position().z, 12, 0.3f);
    EXPECT_NEAR(bottle->transform().position().y, 0, 0.3f);
    // The fire burns where it burst.
    bool fire = false;
    // The particles sit on a child of the patch, so the name to look for is on the parent.
    for (auto* o : eng::find_objects_of_type<eng::ParticleBurst>())
        if (o->game_object().transform().parent() &&
            o->game_object().transform().parent()->game_object().name == "FirePatch")
            fire = true;
    EXPECT_TRUE(fire);
}

// ---- blasts ----

TEST_F(ExplosivesTest, GrenadeHitsEachColliderOfASoldierAndTheTankTwiceWhenTheHullCarriesIt) {
    BlastFakeSoldier* s = soldier({2, 0, 0}, 3);
    // At 9 units it's outside the radius of 5, to show that distance limits the blast.
    BlastFakeSoldier* far = soldier({9, 0, 0}, 2);
    GameObject* tank = h.create("Tank");
    tank->tag = "Panzer";
    tank->transform().set_position({0, 0, 2});
    // Collider, tag and tank component are on the same object, which is the case that gives two
    // hits for one collider.
    tank->add_component<eng::BoxCollider>()->size = {1, 1, 1};
    auto* t = tank->add_component<FakeTank>();
    GameObject* squad = h.create("SquadBox");
    squad->tag = "HitBox";
    squad->transform().set_position({-2, 0.5f, 0});
    squad->add_component<eng::BoxCollider>();
    auto* sq = squad->add_component<FakeSquad>();

    // All damage is dealt inside this call, so the hits can be read without a step.
    grenade_at({0, 0.5f, 0}, 5)->Explosion_Call();
    // Damage goes to each collider and not once to each soldier, so three body parts in reach mean
    // three hits.
    ASSERT_EQ(s->hits.size(), 3u);
    for (auto [amount, from] : s->hits) {
        // A hit may be either of two amounts, so both are accepted.
        EXPECT_TRUE(amount == 80 || amount == 100) << amount;
        EXPECT_EQ(from, 0);
    }
    EXPECT_TRUE(far->hits.empty());
    ASSERT_EQ(t->hits.size(), 2u);  // its own component, then "on it or an ancestor" again
    for (int d : t->hits) EXPECT_TRUE(d == 20 || d == 30) << d;
    EXPECT_EQ(sq->hits, std::vector<float>{50});
    EXPECT_TRUE(GrenadeExposion::myScript);
}

// The expected amounts follow 10 points for each unit between the distance and the radius, cut to
// a whole number. A grenade of radius 5 at distance 1 gives (5 - 1) * 10 = 40, and at 4.95 it
// gives 0.5, which becomes 0.
TEST_F(ExplosivesTest, PlayerDamageFromEachBlastKindAndNeverHealing) {
    struct Case {
        const char* kind;
        float radius, distance;
        float expected;
    } cases[] = {
        {"grenade", 5, 1, 40}, {"enemy", 6, 2, 40},
        {"barrel", 5, 2, 30},  {"grenade", 5, 4.95f, 0},  // the whole part of 0.5
        {"fire", 5, 1, 0},                                // a fire bottle never hurts the player
    };
    for (const Case& c : cases) {
        // Health is reset for each case, or the loss from one would carry into the next.
        pm->PlayerHealth = 100;
        place(player, {c.distance, 0, 0});
        const Vec3 at{0, 0, 0};
        if (std::string(c.kind) == "grenade") {
            grenade_at(at, c.radius)->Explosion_Call();
        } else if (std::string(c.kind) == "fire") {
            bottle_at(at, c.radius)->Explosion_Call();
        } else if (std::string(c.kind) == "enemy") {
            GameObject* g = h.create("EnemyGrenade");
            auto* b = g->add_component<Enemy_GranadeExplosion>();
            b->GrenadeExp_Radius = c.radius;
            b->Explosion_Call();
            EXPECT_NEAR(b->DistanceFromPlayer, c.distance, 1e-4f);
        } else {
            // A barrel is built whole by its own builder, with the radius passed in, so its
            // component has to be fetched from the result.
            GameObject* b = BuildBarrel(h.scene(), at, nullptr, c.radius);
            b->get_component<BarrelManager>()->Explosion_Call();
        }
        EXPECT_FLOAT_EQ(pm->PlayerHealth, 100 - c.expected) << c.kind << " at " << c.distance;
        // Lets the frame end, so that what this case blew up is cleared before the next one starts
        // at the same spot.
        h.step();
    }

    // The player's collider reaches into the sphere while its object stands outside: the
    // formula gives a negative amount, which is no damage.
    EXPECT_EQ(PlayerBlastDamage(5, 6), 0);
    // Starting at half health leaves room for a wrong gain to show, even if health has an upper
    // limit.
    pm->PlayerHealth = 50;
    auto* cap = player->get_component<eng::CapsuleCollider>();
    // With the object at x 6, the capsule's centre is at 4.5 and its near side at 4.15, inside the
    // radius of 5. The search finds the player while the measured distance is over 6, so the raw
    // amount is below 0.
    cap->center = {-1.5f, 0.9f, 0};
    place(player, {6, 0, 0});
    grenade_at({0, 0.9f, 0}, 5)->Explosion_Call();
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 50);
}

TEST_F(ExplosivesTest, FireBottleSetsOffBarrelsButNotMinesAGrenadeSetsOffBoth) {
    GameObject* mine = BuildLandMine(h.scene(), {1, 0, 0});
    GameObject* barrel = BuildBarrel(h.scene(), {-1, 0, 0}, nullptr, 1);  // not reaching the mine
    BlastFakeSoldier* s = soldier({0, 0, 1.5f}, 1);
    h.step();
    // The bottle's radius of 3 covers mine and barrel alike, at 1 unit each, so the mine stays
    // whole because of its kind and not its distance.
    bottle_at({0, 0.2f, 0}, 3)->Explosion_Call();
    EXPECT_FALSE(mine->get_component<LandMineManager>()->Is_SetOff);
    // The tag is what later blasts look for, so keeping it leaves the mine live for the grenade
    // below.
    EXPECT_EQ(mine->tag, "LandMine_Exp");
    EXPECT_TRUE(barrel->get_component<BarrelManager>()->Is_Exploded);
    ASSERT_FALSE(s->hits.empty());
    // The barrel's radius of 1 doesn't reach the soldier, about 1.8 away, so the first hit is the
    // bottle's own.
    EXPECT_EQ(s->hits[0].first, 100);

    grenade_at({0, 0.2f, 0}, 3)->Explosion_Call();
    EXPECT_TRUE(mine->get_component<LandMineManager>()->Is_SetOff);
}

TEST_F(ExplosivesTest, BarrelChainExplodesEachOnceInOneFrameAndAFieldOfThemStaysFlat) {
    // Each barrel reaches its neighbours but not the one after them.
    std::vector<eng::Ref<GameObject>> row;
    for (int i = 0; i < 3; ++i)
        row.push_back(BuildBarrel(h.scene(), {3.0f * float(i), 0, 0}, nullptr, 4));
    // The outer barrels are the root of 10, about 3.16, away from it, and their radius is 4.
    BlastFakeSoldier* s = soldier({3, 0, 1}, 1);  // within reach of all three
    h.step();
    // The whole chain is worked through before this call returns; no step runs before the checks.
    row[0]->get_component<BarrelManager>()->Explosion_Call();
    row[0]->get_component<BarrelManager>()->Explosion_Call();  // a second call is ignored
    for (auto& b : row) {
        // Exploded barrels still exist until the frame ends. Their tag is cleared in the meantime,
        // so another blast doesn't take them for live ones.
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->get_component<BarrelManager>()->Is_Exploded);
        EXPECT_EQ(b->tag, "None");
    }
    // This also proves the second call did nothing, as a repeated blast would have added a fourth
    // hit.
    ASSERT_EQ(s->hits.size(), 3u);  // one blast per barrel
    for (auto [amount, from] : s->hits) EXPECT_TRUE(amount == 30 || amount == 50) << amount;
    h.step();
    for (auto& b : row) EXPECT_FALSE(b);

    // A long fuse: five hundred barrels in a row go off in the same frame, each once.
    std::vector<eng::Ref<BarrelManager>> field;
    // With a spacing of 1.5 and a radius of 2, a barrel reaches the next one but not the one
    // after, 3 away. The chain has to pass through every link to get to the last.
    for (int i = 0; i < 500; ++i)
        field.push_back(BuildBarrel(h.scene(), {0, 0, 10.0f + 1.5f * float(i)}, nullptr, 2)
                            ->get_component<BarrelManager>());
    h.step();
    field[0]->Explosion_Call();
    int exploded = 0;
    // The reference is tested first, since a barrel may already be gone; a missing one would lower
    // the count and fail the check.
    for (auto& b : field) exploded += b && b->Is_Exploded;
    EXPECT_EQ(exploded, 500);
    // The chain must be closed once the first call returns, or a later blast would be taken as
    // part of it.
    EXPECT_FALSE(BlastChain::Resolving());
}

// The barrel's radius of 3 reaches the mine at 2.5 but not the second barrel at 6. The mine's
// radius of 4 does reach it, 3.5 away, so the second barrel can only go off through the mine.
TEST_F(ExplosivesTest, MineCaughtInABarrelBlastJumpsThenExplodesAndReachesFurther) {
    GameObject* barrel = BuildBarrel(h.scene(), {0, 0, 0}, nullptr, 3);
    barrel->get_component<BarrelManager>()->BarrelExp_Effect = 0;  // the mine jumps by itself only
    GameObject* mine = BuildLandMine(h.scene(), {2.5f, 0, 0}, nullptr, 4);
    eng::Ref<GameObject> beyond = BuildBarrel(h.scene(), {6, 0, 0}, nullptr, 3);
    // Kept beside the plain pointer, because the mine is destroyed by the end and only a checked
    // reference can tell.
    eng::Ref<GameObject> mineRef = mine;
    h.run_for(0.5f);  // the mine settles on the ground
    barrel->get_component<BarrelManager>()->Explosion_Call();
    auto* lm = mine->get_component<LandMineManager>();
    EXPECT_TRUE(lm->Is_SetOff);
    // The tag is cleared when the fuse starts, not at the explosion, so a second blast can't set
    // it off again.
    EXPECT_EQ(mine->tag, "None");
    EXPECT_FALSE(beyond->get_component<BarrelManager>()->Is_Exploded);
    const float y0 = mine->transform().position().y;
    // Six steps are about 0.1 second, well inside the fuse.
    h.step(6);
    EXPECT_GT(mine->transform().position().y, y0 + 0.01f);  // it jumps
    h.run_for(0.3f);
    // About 0.4 second after being set off the mine is still there. The next 0.25 second must take
    // it past the end of its fuse.
    EXPECT_TRUE(mineRef);
    EXPECT_FALSE(beyond->get_component<BarrelManager>()->Is_Exploded);
    h.run_for(0.25f);
    EXPECT_FALSE(mineRef);
    EXPECT_FALSE(beyond);
}

TEST_F(ExplosivesTest, PlayerSteppingOnAMineSetsItOff) {
    GameObject* mine = BuildLandMine(h.scene(), {0, 0, 0});
    // The mine comes to rest first. The check after it shows that touching the ground doesn't set
    // it off.
    h.run_for(0.3f);
    auto* lm = mine->get_component<LandMineManager>();
    EXPECT_FALSE(lm->Is_SetOff);
    // Walks the player forward 0.05 a frame, from z -1 to at most 0.45, so the contact happens in
    // small moves as in play. It stops at the contact, which leaves the player beside the mine for
    // the blast.
    for (int i = 0; i < 30 && !lm->Is_SetOff; ++i) {
        place(player, {0, 0, -1.0f + 0.05f * float(i)});
        h.step();
    }
    EXPECT_TRUE(lm->Is_SetOff);
    // Set after the contact and before the delayed blast, so any loss comes from the explosion.
    pm->PlayerHealth = 100;
    h.run_for(0.6f);
    EXPECT_LT(pm->PlayerHealth, 100);
}

TEST_F(ExplosivesTest, DoorOpensOnceWhenThePlayerWalksThroughItsTrigger) {
    // Built facing 90 degrees, so the test can tell the turning leaf from the door that carries
    // it.
    GameObject* door = BuildDoor(h.scene(), {0, 0, 0}, 90);
    auto* dr = door->get_component_in_children<DoorRotate>();
    ASSERT_TRUE(dr && dr->Rotate_obj);
    GameObject* leaf = dr->Rotate_obj.get();
    h.step(2);
    EXPECT_FALSE(dr->Is_Rotate);
    // The player is put straight into the trigger, and the steps after it let physics report the
    // entry.
    place(player, {0, 0, 0});
    h.step(2);
    EXPECT_TRUE(dr->Is_Rotate);
    h.run_for(0.3f);
    EXPECT_NEAR(leaf->transform().local_euler_angles().z, 0, 1e-3f);  // the 0.4 s delay
    h.run_for(1.3f);
    // Angles may come back negative or as a full turn more, so this brings them into 0 to 360; a
    // turn of -80 reads as 280.
    const float opened = std::fmod(leaf->transform().local_euler_angles().z + 360.0f, 360.0f);
    EXPECT_NEAR(opened, 280, 0.5f);
    EXPECT_NEAR(door->transform().euler_angles().y, 90, 0.5f);  // the door keeps its facing

    // Out and in again: nothing new starts.
    place(player, {0, 0, -10});
    h.step(2);
    place(player, {0, 0, 0});
    h.step(2);
    // No tween on the leaf means the first opening has finished and the second entry started no
    // other.
    EXPECT_EQ(eng::tween::count(*leaf), 0);
}

TEST_F(ExplosivesTest, TrackFramesStepByGearAndASpeedOf0RunsAt1Kmh) {
    GameObject* track = h.create("Track");
    auto* mr = track->add_component<eng::MeshRenderer>();
    auto* mt = track->add_component<MoveTrackTest>();
    // The frames differ in their red value, so reading one channel from the renderer tells which
    // frame is shown.
    const eng::Color a{0.1f, 0.1f, 0.1f, 1}, b{0.2f, 0.2f, 0.2f, 1}, c{0.3f, 0.3f, 0.3f, 1};
    mt->trackTexturs = {a, b, c};
    mt->speed = 0;
    // The time at which the next frame is due; 0 has already passed, so the first step changes the
    // frame at once.
    mt->moveTick = 0;
    // Gear 2 steps backwards through the frames, 1 steps forwards and 0 holds the current one.
    mt->GearStatus = 2;
    h.step();
    // The component itself raises the speed from 0, which would otherwise give a frame that lasts
    // for ever.
    EXPECT_EQ(mt->speed, 1);
    EXPECT_EQ(mt->currentTTIdx, 2);  // backwards from 0 wraps to the last frame
    EXPECT_EQ(mr->color.r, c.r);
    // At 1 km/h: 4 cm take 0.144 s.
    EXPECT_NEAR(mt->moveTick - eng::Time::time(), 0.144f, 1e-4f);
    // Just over one frame time of 0.144 second, so each run of this length moves exactly one frame
    // on.
    h.run_for(0.15f);
    EXPECT_EQ(mt->currentTTIdx, 1);
    mt->GearStatus = 1;
    h.run_for(0.15f);
    EXPECT_EQ(mt->currentTTIdx, 2);
    h.run_for(0.15f);
    // Going forwards from the last frame wraps to the first.
    EXPECT_EQ(mt->currentTTIdx, 0);
    mt->GearStatus = 0;
    // More than three frame times, so a track that still moved would show it.
    h.run_for(0.5f);
    EXPECT_EQ(mt->currentTTIdx, 0);
}

// ---- the HUD controls ----

TEST_F(ExplosivesTest, HudThrowSpendsOneAndDoesNothingWhileTheSameKindIsInFlight) {
    player->add_component<TPS_Controls>();
    GameObject* hand = h.create("Hand", &player->transform());
    hand->transform().set_local_position({0.3f, 1.4f, 0.3f});
    PlayerThrowers throwers = AddPlayerThrowers(h.scene(), *player, hand->transform());
    auto* hud = h.create("HUD")->add_component<PlayAreaManager>();
    // With no camera the throw keeps its last landing point, so one is given here, 15 units in
    // front of the player at z -50.
    throwers.grenade->Target = {0, 0, -35};
    throwers.fire_bottle->Target = {0, 0, -35};
    StaticVariables::set_iGrenedeCount(2);
    StaticVariables::set_iFireBottleCount(0);
    h.step();

    hud->Btn_GrenadeCall();
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 1);
    eng::Ref<GameObject> first = throwers.grenade->CloneGrenadeObj;
    ASSERT_TRUE(first);
    // The hand lets go after about 0.6 second and 15 units take about 1.7 more, so a second call
    // comes well before the burst.
    h.run_for(1.0f);  // in the air now
    hud->Btn_GrenadeCall();
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 1);
    // The same object is still held: the refused call neither spent from the stock nor replaced
    // the grenade in flight.
    EXPECT_EQ(throwers.grenade->CloneGrenadeObj, first);
    // An empty stock throws nothing either.
    hud->Btn_FireBotttleCall();
    EXPECT_FALSE(throwers.fire_bottle->CloneFireBottleObj);
    // The thrower must stay ready when the stock is empty, or it would wait for a burst that can't
    // come.
    EXPECT_TRUE(throwers.fire_bottle->Is_FireBottleReady);

    // The desktop key throws the next one once the first has burst.
    h.run_for(3);
    ASSERT_TRUE(throwers.grenade->Is_GrenadeReady);
    eng::Input::inject_key(eng::Key::G, true);
    h.step();
    // The key is released after one step, so the press counts once and isn't held into later
    // frames.
    eng::Input::inject_key(eng::Key::G, false);
    h.step();
    EXPECT_EQ(StaticVariables::_iGrenedeCount(), 0);
    EXPECT_FALSE(throwers.grenade->Is_GrenadeReady);
}

// ---- enemy grenades ----

TEST_F(ExplosivesTest, GrenadierThrowsGrenadesFirstAtWhereThePlayerStoodAndSparesSoldiers) {
    GameObject* grenadier = h.create("Grenadier");
    auto* es = grenadier->add_component<EnemyStatus>();
    // With both kinds allowed, the grenade goes first and the petrol bomb stays ready, which the
    // flags below tell apart.
    es->With_Grenade = true;
    es->With_PetrolBomb = true;
    Enemy_GranedeManager* t = AddEnemyThrower(h.scene(), *grenadier, nullptr, 30, 6);
    // One unit from the landing point, well within the blast, so it goes unhurt because enemy
    // grenades spare soldiers and not because of distance.
    BlastFakeSoldier* bystander = soldier({0, 0, 11}, 2);
    place(player, {0, 0, 12});
    h.step();
    ASSERT_TRUE(t->Target);

    t->Enemy_GrenadeActivate();
    EXPECT_FALSE(t->Is_GrenadeReady);
    EXPECT_TRUE(t->Is_PetrolBombReady);
    ASSERT_TRUE(t->CloneGrenadeObj);
    EXPECT_FALSE(t->ClonePetrolBombObj);
    eng::Ref<GameObject> g = t->CloneGrenadeObj;
    h.run_for(0.6f);
    h.step(2);  // released; the arc is computed towards where the player stands now
    // Moved 10 units aside after the release. The grenade must still land at x 0, so the target
    // isn't followed in flight.
    place(player, {10, 0, 12});
    pm->PlayerHealth = 100;
    while (!t->Is_GrenadeReady && eng::Time::time() < 6) h.step();
    ASSERT_TRUE(t->Is_GrenadeReady);
    ASSERT_TRUE(g);
    EXPECT_NEAR(g->transform().position().z, 12, 0.5f);
    EXPECT_NEAR(g->transform().position().x, 0, 0.5f);
    EXPECT_FLOAT_EQ(pm->PlayerHealth, 100);  // the player had moved away
    EXPECT_TRUE(bystander->hits.empty());
    // An enemy's spent grenade goes sooner than the player's, which stays for about a second.
    h.run_for(0.25f);
    EXPECT_FALSE(g);
}

TEST_F(ExplosivesTest, PetrolBomberBurnsWhereThePlayerStandsAndHurtsIt) {
    GameObject* grenadier = h.create("Bomber");
    auto* es = grenadier->add_component<EnemyStatus>();
    es->With_PetrolBomb = true;
    Enemy_GranedeManager* t = AddEnemyThrower(h.scene(), *grenadier, nullptr, 30, 6);
    // About 2.2 units from where the player stands, close enough to be caught by the bomb.
    eng::Ref<GameObject> barrel = BuildBarrel(h.scene(), {1, 0, 14});
    place(player, {0, 0, 12});
    h.step();
    // The same call serves both kinds; with grenades not allowed for this soldier it throws the
    // petrol bomb.
    t->Enemy_GrenadeActivate();
    EXPECT_FALSE(t->Is_PetrolBombReady);
    while (!t->Is_PetrolBombReady && eng::Time::time() < 6) h.step();
    ASSERT_TRUE(t->Is_PetrolBombReady);
    // Unlike the player's own fire bottle, an enemy's bomb does hurt the player.
    EXPECT_LT(pm->PlayerHealth, 100);
    EXPECT_FALSE(barrel);  // set off by the bomb, gone at the end of that frame
    bool fire = false;
    for (auto* o : eng::find_objects_of_type<eng::ParticleBurst>())
        if (o->game_object().transform().parent() &&
            o->game_object().transform().parent()->game_object().name == "FirePatch")
            fire = true;
    EXPECT_TRUE(fire);
}

// ---- level-file entries ----

// Each entry of a level's "props" in a file of one level; the reader refuses a bad one by the
// field at fault before anything is built.
TEST(PropEntryTest, BadEntriesAreRefusedByTheirFieldAndSoundOnesPass) {
    using nlohmann::json;
    // Holds an entry, the end of the field path expected in the error, and a part of the expected
    // message.
    struct Case {
        const char* entry;
        const char* field;  // "" when sound
        const char* message;
    } cases[] = {
        {R"({"type": "barrel", "position": [1, 0, 2]})", "", ""},
        {R"({"type": "mine", "position": [1, 0, 2], "radius": 3, "force": 500, "lift": 0.5})", "",
         ""},
        {R"({"type": "door", "position": [1, 0, 2], "yaw": 90, "name": "Gate"})", "", ""},
        {R"({"type": "crate", "position": [1, 0, 2]})", ".type", "no prop kind 'crate'"},
        {R"({"position": [1, 0, 2]})", ".type", "missing"},
        {R"({"type": 3, "position": [1, 0, 2]})", ".type", "must be a string"},
        {R"({"type": "barrel"})", ".position", "missing"},
        {R"({"type": "barrel", "position": [1, 0]})", ".position", "3 numbers"},
        {R"({"type": "barrel", "position": [1, 0, 2], "radius": 0})", ".radius", "above 0"},
        {R"({"type": "barrel", "position": [1, 0, 2], "radius": "big"})", ".radius", "a number"},
        {R"({"type": "mine", "position": [1, 0, 2], "force": -1})", ".force", "0 or more"},
        {R"({"type": "door", "position": [1, 0, 2], "name": 7})", ".name", "must be a string"},
        {R"([1, 2])", "", "must be an object"},
    };
    for (const Case& c : cases) {
        // The smallest level the reader accepts around the entry, so an error can only come from
        // the prop.
        json doc = json::parse(R"({"levels": [{"level": 2, "time": 60, "reward": [1, 10],
            "start": {"position": [0, 0, 0]},
            "enemy_waves": [{"enemies": [{"position": [0, 0, 5]}]}]}]})");
        doc["levels"][0]["props"] = json::array({json::parse(c.entry)});
        auto res = parse_level_file(doc.dump(), "props.json", "PropTestEnvi");
        // An empty message marks a sound entry. The field can't serve for this, because an entry
        // that isn't an object is refused under the bare path.
        if (*c.message == 0) {
            EXPECT_TRUE(res) << c.entry << " -> " << res.error.text();
            // A failed expectation doesn't stop the test, so this guards the read of a file that
            // wasn't made.
            if (res) {
                EXPECT_EQ(res.file->levels[0].props.size(), 1u);
            }
            continue;
        }
        // The fatal form is needed here, as the lines below read the error; a wrongly accepted
        // entry ends the test.
        ASSERT_FALSE(res) << c.entry;
        EXPECT_EQ(res.error.field, std::string("levels[0].props[0]") + c.field) << c.entry;
        // Only a part of the message is compared, so its wording may change around that part.
        EXPECT_NE(res.error.message.find(c.message), std::string::npos)
            << c.entry << " -> " << res.error.message;
    }
}

}  // namespace
}  // namespace game
