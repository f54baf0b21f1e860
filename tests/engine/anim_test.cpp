#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/app/harness.h"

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
    EXPECT_TRUE(a->consume_trigger("RunTrigger"));
    EXPECT_FALSE(a->get_trigger("RunTrigger"));
    EXPECT_EQ(a->trigger_count("RunTrigger"), 2);
    EXPECT_EQ(a->trigger_count("Idle"), 0);
}
