/*
 * Hits soldiers through ApplyDamage and lets simulated time run to check what follows: a flinch
 * that ends by itself, the choice of death state, the kill and head-shot counts, and the removal
 * of the body. The soldiers come from fighter(), which keeps the player out of sight so that only
 * the hits change the state. A second argument of 1 marks a head hit and 0 a body hit. The last
 * test covers the placeholder that creates a soldier for one kind of enemy only.
 */
#include <gtest/gtest.h>

#include "engine/core/mesh.h"
#include "game/enemies/EnemyCreate.h"
#include "tests/game/enemy_world.h"
#include "tests/support/case_name.h"

namespace game::enemy_tests {
namespace {

class EnemyStatusTest : public EnemyWorld {
protected:
    // A soldier already fighting in `state`, out of sight of the player behind it.
    Soldier fighter(EnemyState state) {
        place_player({0, 0, -20});
        Soldier s = soldier({.position = {0, 0, 0}, .start = state});
        h.step();
        return s;
    }
};

TEST_F(EnemyStatusTest, BodyHitFlinchesAndRecoversTheStateItHad) {
    Soldier s = fighter(EnemyState::StandandFire);
    s.status->ApplyDamage(30, 0);
    EXPECT_EQ(s.state(), EnemyState::Hurt);
    EXPECT_FLOAT_EQ(s.status->currentHealth, 70);
    // The two waits bracket the recovery: still flinching at 0.7 s, back in the old state by 0.9
    // s.
    h.run_for(0.7f);
    EXPECT_EQ(s.state(), EnemyState::Hurt);
    h.run_for(0.2f);
    EXPECT_EQ(s.state(), EnemyState::StandandFire);
    EXPECT_EQ(gm->TotalKills, 0);
}

// One fatal hit: the state before it decides between a crouched and a standing death, and
// value_from between a head and a body death.
struct DeathCase {
    EnemyState before;
    int value_from;
    EnemyState after;
    int head_shots;
};

class EnemyDeathTest : public EnemyStatusTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(EnemyDeathTest, FatalHitChoosesCrouchedOrStandingDeathAndCountsOnce) {
    const DeathCase c = GetParam();
    Soldier s = fighter(c.before);
    s.status->ApplyDamage(120, c.value_from);
    EXPECT_EQ(s.state(), c.after);
    EXPECT_EQ(gm->TotalKills, 1);
    EXPECT_EQ(gm->HeadShotCount, c.head_shots);
    EXPECT_LT(s.status->currentHealth, 0);  // keeps the remainder
    // The wave list is updated during a frame. This soldier was the only one in wave 0, so
    // emptying it moves CurrentWave to 1.
    h.step();
    EXPECT_TRUE(waves->Enemies_in_Wave.empty());
    EXPECT_EQ(waves->CurrentWave, 1);  // the last soldier of the wave took the wave with it
}

INSTANTIATE_TEST_SUITE_P(
    Deaths, EnemyDeathTest,
    ::testing::Values(DeathCase{EnemyState::CrouchFire, 1, EnemyState::CrouchHeadshot, 1},
                      DeathCase{EnemyState::CrouchFire, 0, EnemyState::CrouchDeath, 0},
                      DeathCase{EnemyState::CrouchReload, 0, EnemyState::CrouchDeath, 0},
                      DeathCase{EnemyState::StandandFire, 1, EnemyState::HeadshotDeath, 1},
                      DeathCase{EnemyState::IdleWalk, 0, EnemyState::NormalDeath, 0}),
    [](const auto& info) {
        // CrouchFire and StandandFire can occur with either kind of hit, so the suffix keeps the
        // test names unique, as GoogleTest requires.
        return std::string(EnemyStateName(info.param.before)) +
               (info.param.value_from ? "_HeadHit" : "_BodyHit");
    });

TEST_F(EnemyStatusTest, BodyKillThenHeadHitCountsTheHeadShotButNotASecondKill) {
    Soldier s = fighter(EnemyState::StandandFire);
    s.status->ApplyDamage(120, 0);
    EXPECT_EQ(s.state(), EnemyState::NormalDeath);
    h.step();
    s.status->ApplyDamage(90, 1);
    EXPECT_EQ(s.state(), EnemyState::HeadshotDeath);
    // Exactly 0, not the -20 left by the body kill minus 90, so the second hit resets the health.
    EXPECT_FLOAT_EQ(s.status->currentHealth, 0);
    s.status->ApplyDamage(90, 1);
    h.step();
    EXPECT_EQ(gm->TotalKills, 1);
    EXPECT_EQ(gm->HeadShotCount, 1);
}

TEST_F(EnemyStatusTest, FatalHitCancelsThePendingRecovery) {
    Soldier s = fighter(EnemyState::StandandFire);
    s.status->ApplyDamage(30, 0);
    s.status->ApplyDamage(80, 0);
    // 30 + 80 exceeds the 100 health. One second is past the moment when the first hit's recovery
    // would have put StandandFire back.
    h.run_for(1.0f);
    EXPECT_EQ(s.state(), EnemyState::NormalDeath);
}

TEST_F(EnemyStatusTest, DeadBodyStaysThreeSecondsThenFadesAndIsRemoved) {
    Soldier s = fighter(EnemyState::StandandFire);
    // The Ref turns false once the object is destroyed, while the raw pointer in s would be left
    // dangling.
    eng::Ref<eng::GameObject> obj = s.obj;
    s.status->ApplyDamage(120, 0);
    auto& bodies = s.status->EnemyMeshs;
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_FALSE(bodies[0]->active_self());
    EXPECT_TRUE(bodies[2]->active_self());
    auto renderers = bodies[2]->get_components_in_children<eng::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty());

    // The timeline is opaque with the gun shown at 2.9 s, fading with the gun hidden at 3.2 s, and
    // gone by 3.6 s.
    h.run_for(2.9f);
    ASSERT_TRUE(obj);
    EXPECT_FLOAT_EQ(renderers[0]->color.a, 1.0f);
    EXPECT_TRUE(s.status->EnemyGun->active_self());
    h.run_for(0.3f);
    ASSERT_TRUE(obj);
    EXPECT_LT(renderers[0]->color.a, 1.0f);
    EXPECT_FALSE(s.status->EnemyGun->active_self());
    h.run_for(0.4f);
    EXPECT_FALSE(obj);
}

TEST_F(EnemyStatusTest, PlaceholderCreatesASoldierOnlyForHumans) {
    gm->mlist_Humans = {EnemySoldierPrefab()};
    for (e_AIType kind : {e_AIType::Human, e_AIType::Panzer, e_AIType::Helicopter}) {
        eng::GameObject* holder;
        EnemyCreate* create;
        {
            // The placeholder acts on its kind when it starts up. The batch holds that back until
            // position and kind are set, and the checks follow its end without a frame between.
            eng::ConstructionBatch batch;
            holder = h.create("Placeholder");
            holder->transform().set_position({3, 0, 3});
            create = holder->add_component<EnemyCreate>();
            create->m_AIType = kind;
        }
        if (kind == e_AIType::Human) {
            ASSERT_TRUE(create->Obj);
            EXPECT_EQ(create->Obj->transform().parent(), &holder->transform());
            EXPECT_EQ(create->Obj->transform().position(), eng::Vec3(3, 0, 3));
            EXPECT_TRUE(create->Obj->get_component<EnemyStatus>());
        } else {
            EXPECT_FALSE(create->Obj);
            EXPECT_EQ(holder->transform().child_count(), 0);
        }
    }
}

}  // namespace
}  // namespace game::enemy_tests
