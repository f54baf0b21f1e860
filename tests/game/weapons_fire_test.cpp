/*
 * Exercises weapon hits, aiming, magazines, bullet pooling and self-hiding effects, mostly against
 * fake targets that record the damage they are given. The basic fixture builds a gun, a HUD, a
 * health bar and a crosshair, and its tests call ResolveHit and TrackAim directly with tagged
 * objects, so they need no ray or collider. The magazine fixture adds a camera and a player, and
 * there Firing runs from the ray through to the reload state. Effect templates create empty
 * objects that carry the template's name, so the name of ImpactClone tells which one was chosen.
 * Random damage is checked as membership in a set of allowed amounts.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/camera.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "game/enemies/EnemyStatus.h"
#include "game/hud/PlayAreaManager.h"
#include "game/player/TPS_Controls.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/Crosshair.h"
#include "game/weapons/DestroyAfter.h"
#include "game/weapons/DestroyGameObject.h"
#include "game/weapons/Disableit.h"
#include "game/weapons/EnemyHealthBar.h"
#include "game/weapons/Poolmanager.h"
#include "game/weapons/ShotTargets.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Damage arrives in whole numbers. Each draw is kept in order, so a test can tell the first draw
// of a shot from the second.
struct FakeTank : PanzerTarget {
    std::vector<int> hits;
    void ApplyDamage(int d) override {
        hits.push_back(d);
        Panzer_Health -= float(d);
    }
};

// The second argument is recorded next to the amount because it carries the head-shot flag: 1 for
// a head, 0 for the other body parts.
struct FakeEnemy : EnemyShotTarget {
    std::vector<std::pair<float, int>> hits;
    int mesh = -1;
    void ApplyDamage(float amount, int from) override {
        hits.emplace_back(amount, from);
        currentHealth -= amount;
    }
    void ChangeMeshTo(int v) override { mesh = v; }
};

struct FakeBarrel : BarrelTarget {
    int blasts = 0;
    void Explosion_Call() override { ++blasts; }
};

// Health is reported through SoldierHealth, so a test can make the soldier dead by setting the
// field to 0.
struct FakeHitBox : SquadHitBoxTarget {
    float health = 100;
    std::vector<std::pair<float, bool>> hits;
    float SoldierHealth() const override { return health; }
    void DamageSoldier(float amount, bool shot) override {
        hits.emplace_back(amount, shot);
        health -= amount;
    }
};

// A gun with recognisable effect templates, a HUD, a health bar and a crosshair.
struct WeaponsTest : ::testing::Test {
    eng::test::Harness h;
    WeaponManger* gun = nullptr;
    PlayAreaManager* hud = nullptr;
    EnemyHealthBar* bar = nullptr;
    Crosshair* cross = nullptr;

    // The lambda captures the name by value, so the template stays usable after the argument
    // string is gone.
    static Prefab fx(const std::string& name) {
        return Prefab{name, [name](Scene& s) { return s.create(name); }};
    }

    void SetUp() override {
        StaticVariables::set_iHelpDone(1);  // no help panel freezing time
        GameObject* g = h.create("Gun");
        gun = g->add_component<WeaponManger>();
        gun->Imapact_Iron = fx("Iron");
        gun->Imapact_Concrete = fx("Concrete");
        gun->Imapact_SoftBody = fx("Soft");
        gun->BulletLine = fx("Tracer");
        // Six templates with distinct names let a test tell index 0, used for heads, from index 5,
        // used for the rest of the body.
        for (int i = 0; i < 6; ++i) gun->Impacts_Blood.push_back(fx("Blood" + std::to_string(i)));
        hud = h.create("HUD")->add_component<PlayAreaManager>();
        GameObject* b = h.create("Bar");
        bar = b->add_component<EnemyHealthBar>();
        bar->HealthBar = h.create("Fill")->add_component<Image>();
        bar->HealthBarBG = h.create("BG")->add_component<Image>();
        GameObject* c = h.create("Crosshair");
        cross = c->add_component<Crosshair>();
        cross->parts.push_back({h.create("Part")->add_component<Image>(), {0, 1}});
        // The frame comes last, once the gun, HUD, bar and crosshair all exist and their fields
        // are filled in.
        h.step();
    }

    // The tag decides which rule the gun applies to the object, and the parent lets a body part or
    // turret find its target component higher up.
    GameObject* tagged(const std::string& name, const std::string& tag,
                       Transform* parent = nullptr) {
        GameObject* o = h.create(name, parent);
        o->tag = tag;
        return o;
    }
    // Objects on their way to destruction can still be in the scene's list, so they are left out
    // of the count.
    int count_named(const std::string& name) {
        int n = 0;
        for (auto& o : h.scene().objects())
            if (o->name == name && !o->is_destroying()) ++n;
        return n;
    }
    // Red is the colour that ApplyColor(true) gives the parts, and one part is enough to tell.
    bool marked() const { return cross->parts[0].image->color == Color{1, 0, 0, 1}; }
    void hit(GameObject& o) { gun->ResolveHit(o, {0, 1, 5}, {0, 0, -1}); }
};

TEST_F(WeaponsTest, EnemyBodyRowsDrawTheirPairsAndFlagHeadShots) {
    struct Row {
        const char* tag;
        bool sniper;
        std::set<float> pair;
        int flag;
        const char* blood;
    };
    // The pair holds every amount the tag may deal. A single entry, as for the sniper's head shot,
    // means the damage does not vary.
    const Row rows[] = {
        {"Enemy_Head", false, {90, 100}, 1, "Blood0"},
        {"Enemy_Head", true, {100}, 1, "Blood0"},
        {"Enemy_Spine", false, {30, 50}, 0, "Blood5"},
        {"Enemy_Hip", true, {80, 90}, 0, "Blood5"},
        {"Enemy_LeftLeg", false, {20, 30}, 0, "Blood5"},
        {"Enemy_RightForeArm", true, {80, 90}, 0, "Blood5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + (r.sniper ? " sniper" : " rifle"));
        GameObject* soldier = h.create("Soldier");
        auto* enemy = soldier->add_component<FakeEnemy>();
        // Forty hits of at most 100 take 4000, so the soldier stays alive throughout and each hit
        // is handled as one on a living target.
        enemy->currentHealth = 1e6f;
        GameObject* part = tagged("Part", r.tag, &soldier->transform());
        gun->Is_Sniper = r.sniper;
        std::set<float> seen;
        // Each hit draws one of the listed amounts. With two equally likely amounts, the chance
        // that 40 hits miss one of them is 2 in 2^40, so comparing whole sets is stable, and it
        // also catches an amount that does not belong.
        for (int i = 0; i < 40; ++i) {
            hit(*part);
            EXPECT_EQ(gun->ImpactClone->name, r.blood);
        }
        for (auto& [amount, flag] : enemy->hits) {
            seen.insert(amount);
            EXPECT_EQ(flag, r.flag);
        }
        EXPECT_EQ(seen, r.pair);
        // The maximum is the 1e6 the soldier started with. After 40 sniper head shots, for
        // example, the fill is 996000 / 1e6 = 0.996.
        EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), enemy->currentHealth / 1e6f);
    }
    // The left leg's blood is rolled a quarter turn about its forward axis.
    GameObject* soldier = h.create("Soldier");
    soldier->add_component<FakeEnemy>();
    hit(*tagged("Leg", "Enemy_LeftLeg", &soldier->transform()));
    EXPECT_NEAR(gun->ImpactClone->transform().euler_angles().z, 90.0f, 0.01f);
}

TEST_F(WeaponsTest, HullTakesTwoDrawsTurretOneAndDeadTanksOnlySpark) {
    GameObject* tankObj = tagged("Tank", "Panzer");
    auto* tank = tankObj->add_component<FakeTank>();
    tank->Panzer_Health = 1e6f;
    // The turret has the tag but no target component of its own, so its damage has to reach the
    // tank through the parent.
    GameObject* turret = tagged("Turret", "Panzer", &tankObj->transform());

    gun->Is_Sniper = true;
    for (int i = 0; i < 20; ++i) hit(*tankObj);
    // Twenty shots leave 40 entries because the hull carries the component itself: it is damaged
    // once directly and once more by the search that goes upwards. Even entries are therefore the
    // first draw and odd entries the second, which is why the loop steps by two.
    ASSERT_EQ(tank->hits.size(), 40u);
    for (size_t i = 0; i < tank->hits.size(); i += 2) {
        EXPECT_TRUE(tank->hits[i] == 20 || tank->hits[i] == 30);          // the hull's own pair
        EXPECT_TRUE(tank->hits[i + 1] == 50 || tank->hits[i + 1] == 80);  // the found-upwards pair
    }
    // Each of the two draws leaves its own spark, 20 x 2 = 40. No frame has run since the first
    // shot, so none has had time to disappear.
    EXPECT_EQ(count_named("Iron"), 40);

    tank->hits.clear();
    hit(*turret);
    ASSERT_EQ(tank->hits.size(), 1u);
    EXPECT_TRUE(tank->hits[0] == 50 || tank->hits[0] == 80);
    EXPECT_EQ(gun->ImpactClone->transform().parent(), &turret->transform());  // moves with it

    // The same turret takes 5 or 10 from a rifle, where the sniper dealt 50 or 80.
    gun->Is_Sniper = false;
    tank->hits.clear();
    hit(*turret);
    ASSERT_EQ(tank->hits.size(), 1u);
    EXPECT_TRUE(tank->hits[0] == 5 || tank->hits[0] == 10);

    tank->Panzer_Health = 0;
    tank->hits.clear();
    // Sparks from the earlier shots are still in the scene, so the check is relative: a dead hull
    // adds its usual two and passes no damage on.
    const int sparks = count_named("Iron");
    hit(*tankObj);
    EXPECT_TRUE(tank->hits.empty());
    EXPECT_EQ(count_named("Iron"), sparks + 2);
}

TEST_F(WeaponsTest, SquadHitBoxes) {
    GameObject* head = tagged("Head", "AI_HitBox");
    auto* box = head->add_component<FakeHitBox>();
    box->IsHead = true;
    hit(*head);
    ASSERT_EQ(box->hits.size(), 1u);
    // A hit on a box marked as a head takes 100, which is all of this soldier's health, and adds
    // one to the HUD's head-shot count.
    EXPECT_EQ(box->hits[0], std::make_pair(100.0f, false));
    EXPECT_EQ(hud->_iHeadShotCount, 1);

    GameObject* chest = tagged("Chest", "HitBox");
    auto* body = chest->add_component<FakeHitBox>();
    hit(*chest);
    EXPECT_EQ(body->hits.back().first, 20.0f);

    // A dead soldier's box still bleeds, but takes nothing and counts nothing.
    box->health = 0;
    box->hits.clear();
    // Cleared so that the clone found below must come from this hit and not from the chest hit
    // before it.
    gun->ImpactClone = nullptr;
    hit(*head);
    EXPECT_TRUE(box->hits.empty());
    EXPECT_EQ(hud->_iHeadShotCount, 1);
    ASSERT_TRUE(gun->ImpactClone);
    EXPECT_EQ(gun->ImpactClone->name, "Blood5");
}

TEST_F(WeaponsTest, HazardsAndSurfaces) {
    GameObject* barrelObj = tagged("Barrel", "Barrel_Exp");
    auto* barrel = barrelObj->add_component<FakeBarrel>();
    hit(*barrelObj);
    EXPECT_EQ(barrel->blasts, 1);

    const std::pair<const char*, const char*> surfaces[] = {
        {"Road", "Concrete"}, {"Untagged", "Soft"}, {"Vehicle", "Iron"}};
    for (auto [tag, effect] : surfaces) {
        GameObject* s = tagged("Surface", tag);
        hit(*s);
        EXPECT_EQ(gun->ImpactClone->name, effect) << tag;
        // The clone is parented to the surface it struck, so it follows that object when it moves.
        EXPECT_EQ(gun->ImpactClone->transform().parent(), &s->transform());
    }
    // Without this, the clone from the last surface would still be there and hide the fact that
    // the sky leaves no effect.
    gun->ImpactClone = nullptr;
    hit(*tagged("Sky", "Skybox"));
    EXPECT_FALSE(gun->ImpactClone);
}

TEST_F(WeaponsTest, AimTracking) {
    GameObject* barrelObj = tagged("Barrel", "Barrel_Exp");
    barrelObj->add_component<FakeBarrel>();
    // The bar is preset to a half so that any change made by aiming at the barrel would show. A
    // barrel marks the crosshair without touching the bar.
    bar->ShowBarPercentage(0.5f);
    gun->TrackAim(barrelObj);
    EXPECT_TRUE(marked());
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), 0.5f);  // left as it was

    GameObject* soldier = h.create("Soldier");
    soldier->add_component<FakeEnemy>();
    gun->TrackAim(tagged("Spine", "Enemy_Spine", &soldier->transform()));
    EXPECT_FALSE(marked());
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), 0.0f);
    EXPECT_FALSE(bar->HealthBarBG->enabled());

    GameObject* tankObj = tagged("Tank", "Panzer");
    auto* tank = tankObj->add_component<FakeTank>();
    // The first look takes the tank's current health as its maximum. The later 40 is then measured
    // against that 100 and gives 0.4.
    gun->TrackAim(tankObj);
    tank->Panzer_Health = 40;
    gun->TrackAim(tankObj);
    EXPECT_TRUE(marked());
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), 0.4f);
    EXPECT_TRUE(bar->HealthBarBG->enabled());

    // Aiming at nothing has to undo both effects of the previous target, the red mark and the
    // filled bar.
    gun->TrackAim(nullptr);
    EXPECT_FALSE(marked());
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), 0.0f);
}

// Every bar shows the share of the target's own maximum: one that starts with 150 health is
// full at 150 and no longer full once it is below that.
TEST_F(WeaponsTest, BarsShowTheShareOfTheTargetsOwnMaximum) {
    GameObject* soldierObj = h.create("Soldier");
    auto* soldier = soldierObj->add_component<EnemyStatus>();
    h.step();
    // Set after a frame has run, so these values replace whatever the component gave itself on
    // starting.
    soldier->MaxHealth = soldier->currentHealth = 150;
    GameObject* spine = tagged("Spine", "Enemy_Spine", &soldierObj->transform());
    hit(*spine);  // 30 or 50
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), soldier->currentHealth / 150);
    // The smaller draw leaves 120 / 150 = 0.8 and the larger 100 / 150 = 0.667, so 0.81 lies just
    // above both. A bar measured against a fixed 100 would be full in either case.
    EXPECT_LT(bar->HealthBar->fill_amount(), 0.81f);

    GameObject* chest = tagged("Chest", "HitBox");
    auto* box = chest->add_component<FakeHitBox>();
    box->health = 150;
    // Aiming while the box is unhurt records 150 as its maximum. Two body hits of 20 then leave
    // 110, a share of 0.733.
    gun->TrackAim(chest);
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), 1.0f);
    hit(*chest);
    hit(*chest);
    gun->TrackAim(chest);
    EXPECT_FLOAT_EQ(box->health, 110);
    EXPECT_NEAR(bar->HealthBar->fill_amount(), 110.0f / 150, 1e-5f);

    GameObject* tankObj = tagged("Tank", "Panzer");
    auto* tank = tankObj->add_component<FakeTank>();
    tank->Panzer_Health = 150;
    GameObject* turret = tagged("Turret", "Panzer", &tankObj->transform());
    // The turret has no health itself, so the bar shows that of the tank above it, and the first
    // look again fixes the maximum at 150.
    gun->TrackAim(turret);
    EXPECT_FLOAT_EQ(bar->HealthBar->fill_amount(), 1.0f);
    tank->Panzer_Health = 100;
    gun->TrackAim(turret);
    EXPECT_NEAR(bar->HealthBar->fill_amount(), 2.0f / 3, 1e-5f);
    hit(*turret);  // 5 or 10
    // The hit refreshes the bar without another TrackAim call: from 100 the tank drops to 95 or
    // 90, a share of 0.633 or 0.6.
    EXPECT_NEAR(bar->HealthBar->fill_amount(), tank->Panzer_Health / 150, 1e-5f);
}

// The shot ray runs from the main camera; a wall in front or nothing at all.
struct MagazineTest : WeaponsTest {
    TPS_Controls* player = nullptr;
    void SetUp() override {
        // The base set-up has to run first, because it creates the gun that is handed to the
        // player below.
        WeaponsTest::SetUp();
        GameObject* cam = h.create("Camera");
        cam->tag = "MainCamera";
        cam->add_component<Camera>();
        player = h.create("Player")->add_component<TPS_Controls>();
        player->Guns = {&gun->game_object()};
        player->SelectedGunType = 1;
        // With one round, a single shot empties the magazine and brings the reload into play.
        gun->MagazineSize = 1;
        gun->BulletDelay = 0.1f;
        h.step();
    }
    // Centred at z = 5 and 1 deep, the box has its near face at 4.5, ahead of a camera left at its
    // default place.
    void wall() {
        GameObject* w = h.create("Wall");
        w->transform().set_position({0, 0, 5});
        w->add_component<BoxCollider>()->size = {4, 4, 1};
    }
};

TEST_F(MagazineTest, StrikeThatEmptiesReArmsWhileTheReloadPlays) {
    wall();
    gun->Firing();
    EXPECT_EQ(gun->FiredBullets, 1);
    EXPECT_EQ(player->PlayerState, PlayerStates::Reloading);
    // The wall is never given a tag, and it gets the same soft effect as the untagged surface in
    // the earlier test.
    EXPECT_EQ(gun->ImpactClone->name, "Soft");
    EXPECT_EQ(gun->BulletLineClone->name, "Tracer");
    // This is just past the 0.1 s bullet delay and far short of the 1 s reload, so readiness
    // returns before the magazine is refilled.
    h.run_for(0.15f);
    EXPECT_TRUE(gun->Is_ReadyToFire);
    h.run_for(0.9f);  // the reload's end refills the magazine
    EXPECT_EQ(gun->FiredBullets, 0);
    EXPECT_EQ(player->PlayerState, PlayerStates::Walking);
}

TEST_F(MagazineTest, MissThatEmptiesStaysNotReadyUntilTheRefill) {
    gun->Firing();
    // No wall was built, so the ray strikes nothing and leaves no effect, yet the round is spent
    // and the reload begins.
    EXPECT_FALSE(gun->ImpactClone);
    EXPECT_EQ(player->PlayerState, PlayerStates::Reloading);
    // Many times the 0.1 s bullet delay has passed. After a strike the gun would be ready by now,
    // but a miss with the last round does not re-arm it that way.
    h.run_for(0.9f);
    EXPECT_FALSE(gun->Is_ReadyToFire);
    h.run_for(0.2f);  // refilled at 1 s, ready 1 s after that
    EXPECT_EQ(gun->FiredBullets, 0);
    EXPECT_FALSE(gun->Is_ReadyToFire);
    // The total is 0.9 + 0.2 + 1.0 = 2.1 s, past the refill at 1 s and the further second.
    h.run_for(1.0f);
    EXPECT_TRUE(gun->Is_ReadyToFire);
}

TEST_F(MagazineTest, EmptyTriggerAsksForTheReloadOfTheStance) {
    // Firing and CrouchReloading map to themselves: from those states an empty trigger starts no
    // new reload.
    const std::tuple<PlayerStates, PlayerStates> cases[] = {
        {PlayerStates::Idle, PlayerStates::Reloading},
        {PlayerStates::Walking, PlayerStates::Reloading},
        {PlayerStates::Crouch, PlayerStates::CrouchReloading},
        {PlayerStates::Firing, PlayerStates::Firing},
        {PlayerStates::CrouchReloading, PlayerStates::CrouchReloading},
    };
    for (auto [before, after] : cases) {
        // Every row sets its state afresh, because the previous call left the gun not ready and
        // may have changed the stance. No frame runs between rows, so no reload can finish and
        // refill the magazine.
        gun->FiredBullets = gun->MagazineSize;
        gun->Is_ReadyToFire = true;
        player->PlayerState = before;
        gun->Firing();
        EXPECT_EQ(player->PlayerState, after) << int(before);
        EXPECT_FALSE(gun->Is_ReadyToFire);
        EXPECT_EQ(gun->FiredBullets, gun->MagazineSize);
    }
}

TEST_F(MagazineTest, CrouchedTriggerFiresAQuarterSecondLate) {
    // Ten rounds keep the reload out of this test. The trigger makes the gun not ready at once,
    // but the round is counted only after 0.25 s: none at 0.2 s, one at 0.3 s.
    gun->MagazineSize = 10;
    player->PlayerState = PlayerStates::CrouchFiring;
    gun->Firing();
    EXPECT_FALSE(gun->Is_ReadyToFire);
    h.run_for(0.2f);
    EXPECT_EQ(gun->FiredBullets, 0);
    h.run_for(0.1f);
    EXPECT_EQ(gun->FiredBullets, 1);
}

TEST(Poolmanager, CreatesUpToTheMaximumThenReusesInactiveOnes) {
    eng::test::Harness h;
    auto* pool = h.create("Pool")->add_component<Poolmanager>();
    TypeofBullets kind;
    kind.Objecttoinstantiate = Prefab{"Bullet", [](Scene& s) { return s.create("Bullet"); }};
    pool->Allbulletobjects.push_back(kind);
    std::vector<GameObject*> got;
    // Objects are handed out active, and an active object counts as in use. Ten calls therefore
    // give ten different objects, and the eleventh finds none free.
    for (int i = 0; i < 10; ++i) got.push_back(pool->GetPoolobject(0));
    EXPECT_EQ(std::set<GameObject*>(got.begin(), got.end()).size(), 10u);
    EXPECT_EQ(pool->GetPoolobject(0), nullptr);  // all in use
    // Deactivating an object is what gives it back. The next request finds it, activates it again
    // and leaves the pool at its size of 10.
    got[3]->set_active(false);
    GameObject* again = pool->GetPoolobject(0);
    EXPECT_EQ(again, got[3]);
    EXPECT_TRUE(again->active_self());
    EXPECT_EQ(pool->Allbulletobjects[0].Objectpool.size(), 10u);
    // Only index 0 is registered, so an index past the end and a negative one both give null.
    EXPECT_EQ(pool->GetPoolobject(7), nullptr);  // unknown kind
    EXPECT_EQ(pool->GetPoolobject(-1), nullptr);
}

}  // namespace

namespace {

TEST(SelfHiding, EffectsHideThemselvesEachTimeTheyAreShown) {
    eng::test::Harness h;
    GameObject* a = h.create("A");
    a->add_component<DestroyAfter>();
    GameObject* b = nullptr;
    {
        ConstructionBatch batch;  // fields set before the object wakes, as a builder does
        b = h.create("B");
        b->add_component<Disableit>()->Timedelay = 0.5f;
    }
    // At 0.2 s A's shorter delay has run out while B still has 0.3 s to go. At 0.6 s B's delay of
    // 0.5 s is over as well.
    h.run_for(0.2f);
    EXPECT_FALSE(a->active_self());
    EXPECT_TRUE(b->active_self());
    h.run_for(0.4f);
    EXPECT_FALSE(b->active_self());
    a->set_active(true);  // shown again: hidden again
    h.run_for(0.2f);
    EXPECT_FALSE(a->active_self());

    GameObject* doomed = h.create("Doomed");
    GameObject* remover = h.create("Remover");
    // Switched off before any frame runs, so the list can be filled in first and the removal waits
    // until the object is activated.
    remover->set_active(false);
    auto* d = remover->add_component<DestroyGameObject>();
    d->DelObj = {doomed};
    // The Ref turns false once its object is destroyed, whereas the raw pointer could no longer be
    // used to ask.
    Ref<GameObject> watch = doomed;
    h.step();
    EXPECT_TRUE(watch);
    remover->set_active(true);
    h.step();
    EXPECT_FALSE(watch);
    EXPECT_EQ(DestroyGameObject::myScript.get(), d);
}

}  // namespace
