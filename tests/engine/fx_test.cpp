/*
 * Runs particle bursts and trails on simulated frames and checks how many particles or points are
 * alive, where they are and how faded. Each test creates an object, sets the effect's public
 * fields before the first step, then advances time through the Harness. Expected counts follow
 * from rate, duration and lifetime, with a tolerance for frame rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/fx/particle_burst.h"
#include "engine/fx/trail.h"
#include "support/harness.h"

namespace {

class FxTest : public ::testing::Test {
protected:
    eng::test::Harness h;
};

TEST_F(FxTest, BurstEmitsOnEnableAndFadesAway) {
    auto* o = h.create("Burst");
    auto* b = o->add_component<eng::ParticleBurst>();
    b->count = 12;
    b->lifetime = 0.2f;
    b->speed = 2;
    b->spread = 0;  // straight along forward
    b->destroy_when_done = true;
    h.step(2);
    ASSERT_EQ(b->particles().size(), 12u);
    for (const auto& p : b->particles()) {
        EXPECT_GT(p.position.z, 0.0f);
        EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
    }
    const auto& p = b->particles()[0];
    EXPECT_LT(b->color_of(p).a, 1.0f);
    // A Ref turns false when its object is destroyed, which a raw pointer could not show.
    eng::Ref<eng::GameObject> ref(o);
    h.run_for(0.5f);
    EXPECT_FALSE(ref);  // destroyed itself once every particle died
}

TEST_F(FxTest, PausedTimeFreezesEffects) {
    auto* o = h.create("Smoke");
    auto* b = o->add_component<eng::ParticleBurst>();
    // No initial burst, so the count comes from the rate alone: 100 per second for 0.5 s gives
    // about 50.
    b->count = 0;
    b->rate = 100;
    b->lifetime = 10;
    h.run_for(0.5f);
    size_t n = b->particles().size();
    EXPECT_NEAR(double(n), 50.0, 3.0);
    eng::Time::set_time_scale(0);
    h.run_for(0.5f);
    EXPECT_EQ(b->particles().size(), n);
    eng::Time::set_time_scale(1);
    b->stop();
    h.run_for(0.5f);
    // The lifetime of 10 s outlasts the test, so an unchanged count means that nothing was emitted
    // after stop().
    EXPECT_EQ(b->particles().size(), n);
    EXPECT_TRUE(b->is_alive());
    EXPECT_FALSE(b->is_emitting());
}

TEST_F(FxTest, BurstHonoursDurationAndGravity) {
    auto* o = h.create("Fountain");
    auto* b = o->add_component<eng::ParticleBurst>();
    b->count = 5;
    b->rate = 50;
    b->duration = 0.2f;
    b->lifetime = 5;
    b->speed = 0;
    b->gravity = 1;
    h.run_for(1.0f);
    // 5 at once plus 50 per second for 0.2 s makes 15, and none dies within the second because
    // each lives 5 s.
    EXPECT_NEAR(double(b->particles().size()), 15.0, 2.0);
    // With zero speed, gravity is the only thing that moves them.
    for (const auto& p : b->particles()) EXPECT_LT(p.position.y, 0.0f);
}

TEST_F(FxTest, TrailRecordsMovementAndForgetsOldPoints) {
    auto* o = h.create("Tracer");
    auto* t = o->add_component<eng::Trail>();
    t->time = 0.25f;
    t->min_distance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        // Each move of 1 exceeds min_distance, so every frame has a point to record; ten moves end
        // at z = 10.
        o->transform().translate({0, 0, 1});
        h.step();
    }
    ASSERT_FALSE(t->points().empty());
    EXPECT_LE(t->points().size(), 16u);
    EXPECT_FLOAT_EQ(t->points().back().position.z, 10.0f);
    EXPECT_GT(t->freshness(t->points().back()), t->freshness(t->points().front()));
    // Standing still adds nothing; after `time` every point has aged out.
    h.run_for(0.5f);
    EXPECT_LE(t->points().size(), 1u);
}

}  // namespace
