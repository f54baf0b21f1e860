/*
 * Exercises two separate pieces: an animator's named parameters, set and read back on a live
 * object, and a curve evaluated straight from a key list with no scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.h"
#include "support/harness.h"

using namespace eng;

TEST(Animator, ParametersByNameWithDefaults) {
    eng::test::Harness h;
    auto* a = h.create("soldier")->add_component<Animator>();
    EXPECT_EQ(a->get_integer("AnimCount"), 0);
    EXPECT_FALSE(a->get_bool("Is_Firing"));
    a->set_integer("AnimCount", 7);
    a->set_float("InputMagnitude", 0.6f);
    a->set_bool("Is_Firing", true);
    a->speed = 0.5f;
    EXPECT_EQ(a->get_integer("AnimCount"), 7);
    EXPECT_FLOAT_EQ(a->get_float("InputMagnitude"), 0.6f);
    EXPECT_TRUE(a->get_bool("Is_Firing"));
    EXPECT_TRUE(a->has_parameter("AnimCount"));
    EXPECT_FALSE(a->has_parameter("Other"));

    a->set_trigger("RunTrigger");
    a->set_trigger("RunTrigger");
    EXPECT_TRUE(a->get_trigger("RunTrigger"));
    EXPECT_EQ(a->trigger_count("RunTrigger"), 2);
    // Consuming clears the pending state at once, even after two sets, while the count of sets
    // stays at 2.
    EXPECT_TRUE(a->consume_trigger("RunTrigger"));
    EXPECT_FALSE(a->get_trigger("RunTrigger"));
    EXPECT_EQ(a->trigger_count("RunTrigger"), 2);
    EXPECT_EQ(a->trigger_count("Idle"), 0);
}

#include "engine/anim/curve.h"

TEST(Curve, PassesThroughItsKeysHoldsItsEndsAndIsSmoothBetween) {
    // Keys are ordered by time and the first one given for a repeated time wins, so 0.1 keeps 2
    // and drops 9.
    Curve c({{0.2f, 1}, {0, 0}, {0.1f, 2}, {0.1f, 9}});  // out of order, a repeated time
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.evaluate(0), 0);
    EXPECT_FLOAT_EQ(c.evaluate(0.1f), 2);
    EXPECT_FLOAT_EQ(c.evaluate(0.2f), 1);
    EXPECT_FLOAT_EQ(c.evaluate(-5), 0);
    EXPECT_FLOAT_EQ(c.evaluate(5), 1);
    // Between two keys the value stays near the straight line and moves without jumps.
    float prev = c.evaluate(0);
    // The 200 steps span times 0 to 0.2. The steepest straight stretch rises 2 over 0.1, or 0.02 a
    // step, so a bound of 0.1 allows smoothing but catches a jump.
    for (int i = 1; i <= 200; ++i) {
        float v = c.evaluate(0.001f * float(i));
        EXPECT_LT(std::fabs(v - prev), 0.1f) << i;
        prev = v;
    }
    EXPECT_FLOAT_EQ(Curve{}.evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(Curve({{0, 3}}).evaluate(0.5f), 3);
}
