#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "game/enemies/EnemyState.h"
#include "game/soldiers/SoldierBody.h"
#include "game/soldiers/SoldierPose.h"
#include "support/harness.h"
#include "tests/game/enemy_world.h"

namespace game::enemy_tests {
namespace {

using eng::Vec3;

// One soldier body with its animator, posed by hand at 60 pictures a second.
class SoldierPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = h.create("Soldier");
        anim = root->add_component<eng::Animator>();
        posing = root->add_component<SoldierAnimator>();
        body = BuildSoldierBody(h.scene(), root->transform(), "Body", SoldierLook::Enemy(), true);
    }
    void state(EnemyState s) { anim->set_integer("AnimCount", int(s)); }
    // Poses for `seconds`, moving the soldier along its facing at `speed`; the largest change
    // between two pictures.
    float play(float seconds, float speed = 0) {
        float widest = 0;
        for (int i = 0; i < int(seconds * 60); ++i) {
            root->transform().translate({0, 0, speed / 60.0f});
            t += 1.0f / 60.0f;
            eng::Pose before = posing->shown();
            posing->before_draw(t);
            if (i > 0 || t > 1.0f / 30.0f)
                widest = std::max(widest, eng::pose_distance(before, posing->shown()));
        }
        return widest;
    }
    Vec3 part(const char* path) {
        eng::Transform* p = body->transform().find(path);
        EXPECT_NE(p, nullptr) << path;
        return p ? p->position() : Vec3{0, 0, 0};
    }
    float hip_angle() { return posing->shown()[int(SoldierJoint::HipL)].x; }

    eng::test::Harness h;
    eng::GameObject* root = nullptr;
    eng::Animator* anim = nullptr;
    SoldierAnimator* posing = nullptr;
    SoldierBody* body = nullptr;
    float t = 0;
};

// Changing what the soldier does never makes the shown pose jump between two pictures.
TEST_F(SoldierPoseTest, ChangesOfStateBlendWithoutJumps) {
    const EnemyState chain[] = {
        EnemyState::IdleWalk,     EnemyState::StandandFire, EnemyState::Crouch,
        EnemyState::CrouchReload, EnemyState::Run,          EnemyState::G_Throw,
        EnemyState::Hurt,         EnemyState::Alert,        EnemyState::HeadshotDeath};
    play(0.5f);
    for (EnemyState s : chain) {
        SCOPED_TRACE(EnemyStateName(s));
        state(s);
        anim->set_trigger("Fire");
        EXPECT_LT(play(1.5f, s == EnemyState::Run ? 4.0f : 0.0f), 15.0f);
    }
}

// The walk and run cycles follow the ground speed: a still soldier's legs hold still, faster
// steps swing wider, cycles per metre stay about the same, and backing off runs them backwards.
TEST_F(SoldierPoseTest, GaitFollowsGroundSpeed) {
    struct Case {
        float speed;
        float min_swing, max_swing;
    };
    float last_cycles_per_metre = 0;
    for (Case c : {Case{0, 0, 3}, Case{1.4f, 12, 40}, Case{4.5f, 30, 60}}) {
        SCOPED_TRACE(c.speed);
        play(0.5f, c.speed);  // settle into the gait
        float lo = 1e9f, hi = -1e9f, phase0 = posing->clock().phase;
        for (int i = 0; i < 120; ++i) {
            play(1.0f / 60.0f, c.speed);
            lo = std::min(lo, hip_angle());
            hi = std::max(hi, hip_angle());
        }
        float swing = (hi - lo) * 0.5f;
        EXPECT_GE(swing, c.min_swing);
        EXPECT_LE(swing, c.max_swing);
        if (c.speed > 0) {
            float per_metre = (posing->clock().phase - phase0) / (c.speed * 2.0f);
            EXPECT_GT(per_metre, 0.2f);
            EXPECT_LT(per_metre, 0.8f);
            if (last_cycles_per_metre > 0) {
                EXPECT_LT(per_metre, last_cycles_per_metre);
            }
            last_cycles_per_metre = per_metre;
        }
    }
    float phase = posing->clock().phase;
    play(1.0f, -1.2f);
    EXPECT_TRUE(posing->state().backwards);
    EXPECT_LT(posing->clock().phase, phase);
}

// Crouching lowers the head by well over a foot; aiming and carrying keep both hands on the gun.
TEST_F(SoldierPoseTest, CrouchLowersTheBodyAndTheHandsHoldTheGun) {
    state(EnemyState::StandandFire);
    play(1.0f);
    const float standing = part("Pelvis/Spine/Chest/Head/Face").y;
    EXPECT_NEAR(standing, 1.65f, 0.1f);
    for (EnemyState s : {EnemyState::StandandFire, EnemyState::IdleWalk, EnemyState::CrouchFire}) {
        SCOPED_TRACE(EnemyStateName(s));
        state(s);
        play(1.0f);
        for (const char* side : {"L", "R"}) {
            Vec3 hand =
                part((std::string("Pelvis/Spine/Chest/Shoulder") + side + "/Elbow" + side + "/Hand")
                         .c_str());
            Vec3 grip = part((std::string("Pelvis/Spine/Chest/GunAnchor/Grip") + side).c_str());
            EXPECT_LT(glm::distance(hand, grip), 0.07f) << side;
        }
    }
    EXPECT_LT(part("Pelvis/Spine/Chest/Head/Face").y, standing - 0.4f);
}

// Each of the four deaths ends with the whole body on the ground, each falling its own way.
TEST_F(SoldierPoseTest, DeathsEndWithTheBodyOnTheGround) {
    struct Case {
        EnemyState before, death;
        Vec3 head_towards;  // in the soldier's space
    };
    const Case cases[] = {{EnemyState::StandandFire, EnemyState::NormalDeath, {0, 0, 1}},
                          {EnemyState::StandandFire, EnemyState::HeadshotDeath, {0, 0, -1}},
                          {EnemyState::CrouchFire, EnemyState::CrouchDeath, {-1, 0, 0}},
                          {EnemyState::CrouchFire, EnemyState::CrouchHeadshot, {0, 0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnemyStateName(c.death));
        TearDown();
        eng::destroy(root);
        h.step();
        SetUp();
        t = 0;
        state(c.before);
        play(1.0f);
        state(c.death);
        play(2.0f);
        for (const auto& m : body->parts) {
            ASSERT_TRUE(m);
            float y = m->transform().position().y;
            EXPECT_GT(y, -0.12f) << m->game_object().name;
            EXPECT_LT(y, 0.6f) << m->game_object().name;
        }
        Vec3 head = part("Pelvis/Spine/Chest/Head/Face");
        EXPECT_GT(glm::dot(head, c.head_towards), 1.0f);
    }
}

// The real soldier template: only the body that shows is built; a headless run never poses it
// (its cost must not grow), and a drawn frame poses just that body.
class SoldierPoseHeadlessTest : public EnemyWorld {};

TEST_F(SoldierPoseHeadlessTest, OnlyDrawnFramesPoseAndOnlyTheVisibleBodyIsBuilt) {
    place_player({0, 0, 15});
    Soldier s = soldier({.position = {0, 0, 0}, .start = EnemyState::StandandFire});
    h.run_for(2.0f);
    auto bodies = s.obj->get_components_in_children<SoldierBody>(true);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]->transform().parent()->game_object().name, "Mesh_Normal");
    EXPECT_EQ(bodies[0]->poses_applied, 0);
    eng::run_draw_hooks();
    EXPECT_EQ(bodies[0]->poses_applied, 1);

    // The dead body is built when it is first shown, and takes up the pose from there.
    s.status->ApplyDamage(500, 0);
    h.step();
    bodies = s.obj->get_components_in_children<SoldierBody>(true);
    ASSERT_EQ(bodies.size(), 2u);
    eng::run_draw_hooks();
    EXPECT_EQ(bodies[0]->poses_applied, 1);
    EXPECT_EQ(bodies[1]->poses_applied, 1);
    EXPECT_EQ(bodies[1]->transform().parent()->game_object().name, "Mesh_Dead");
}

}  // namespace
}  // namespace game::enemy_tests
