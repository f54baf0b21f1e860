/*
 * Runs tweens on objects in a harness world for fixed stretches of time and compares the outcome
 * with values worked out by hand. Each test starts tweens, lets the harness advance frames, then
 * reads a transform, a captured variable or the number of live tweens. The callbacks capture test
 * locals by reference, so a tween must not run on after those locals are gone.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "support/harness.h"

using namespace eng;
namespace tw = eng::tween;

namespace {

// The harness is declared before the object because members are initialised in declaration order
// and obj is created through h.
struct TweenTest : ::testing::Test {
    eng::test::Harness h;
    GameObject* obj = h.create("obj");
};

}  // namespace

TEST_F(TweenTest, EveryEaseEndsOnItsTargetAtItsTime) {
    // Relies on the Ease values running from 0 without gaps, with Count last.
    for (int i = 0; i < int(tw::Ease::Count); ++i) {
        auto e = tw::Ease(i);
        SCOPED_TRACE(tw::ease_name(e));
        EXPECT_EQ(tw::evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(tw::evaluate(e, 1.0f), 1.0f);
        obj->transform().set_position({0, 0, 0});
        bool done = false;
        tw::move_to(*obj, {3, 1, -2},
                    {.time = 0.5f, .ease = e, .on_complete = [&] { done = true; }});
        // Stops one 1/60 s frame short of the end, so the single step after it has to be the one
        // that completes the tween: neither early nor a frame late.
        h.run_for(0.5f - 1.0f / 60);
        EXPECT_FALSE(done);
        h.step();
        EXPECT_TRUE(done);
        EXPECT_EQ(obj->transform().position(), (Vec3{3, 1, -2}));
        // A finished tween must be gone here, since its callback refers to this iteration's done
        // and the next ease moves the same object.
        EXPECT_EQ(tw::count(*obj), 0);
    }
}

TEST_F(TweenTest, LinearIsHalfWayAtHalfTime) {
    // -1 lies outside 10..20, so a setter that is never called can't pass for a result.
    float v = -1;
    tw::value_to(*obj, 10.0f, 20.0f, [&](float x) { v = x; }, {.time = 1.0f});
    h.run_for(0.5f);
    EXPECT_NEAR(v, 15.0f, 1e-3f);
    h.run_for(0.5f);
    EXPECT_EQ(v, 20.0f);
}

TEST_F(TweenTest, LoopAndPingPongKeepRunning) {
    float loop_v = -1, pp_v = -1;
    int passes = 0;
    tw::value_to(*obj, 0.0f, 1.0f, [&](float x) { loop_v = x; },
                 {.time = 1.0f, .loop = tw::Loop::Loop, .on_complete = [&] { ++passes; }});
    tw::value_to(*obj, 0.0f, 1.0f, [&](float x) { pp_v = x; },
                 {.time = 1.0f, .loop = tw::Loop::PingPong});
    // At 1.25 s the loop has wrapped to 0.25, while the ping-pong has turned at 1 and come back to
    // 1 - 0.25 = 0.75. At 2.25 s the ping-pong has turned again at 0 and is rising through 0.25,
    // level with the loop. on_complete fires at the end of each loop pass, not just once.
    h.run_for(1.25f);
    EXPECT_NEAR(loop_v, 0.25f, 1e-3f);  // started over
    EXPECT_NEAR(pp_v, 0.75f, 1e-3f);    // on its way back
    EXPECT_EQ(passes, 1);
    h.run_for(1.0f);
    EXPECT_NEAR(pp_v, 0.25f, 1e-3f);
    EXPECT_NEAR(loop_v, 0.25f, 1e-3f);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(tw::count(*obj), 2);
}

TEST_F(TweenTest, DelayedTweenWaitsThenStarts) {
    bool started = false;
    tw::scale_to(*obj, {2, 2, 2},
                 {.time = 0.5f, .delay = 0.5f, .on_start = [&] { started = true; }});
    h.run_for(0.4f);
    EXPECT_FALSE(started);
    EXPECT_EQ(obj->transform().local_scale(), (Vec3{1, 1, 1}));
    // 0.4 + 0.6 s covers the delay and the duration, 0.5 s each: the delay comes on top of the
    // time.
    h.run_for(0.6f);
    EXPECT_TRUE(started);
    EXPECT_EQ(obj->transform().local_scale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    tw::value_to(*obj, 0.0f, 1.0f, [&](float x) { scaled = x; }, {.time = 0.5f});
    tw::value_to(*obj, 0.0f, 1.0f, [&](float x) { unscaled = x; },
                 {.time = 0.5f, .ignore_time_scale = true});
    Time::set_time_scale(0);
    h.run_for(0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    // The time scale is global, so it is put back for whatever runs next. The checks above are
    // EXPECTs, which carry on after a failure and so still reach this line.
    Time::set_time_scale(1);
}

TEST_F(TweenTest, TweenDiesWithItsObjectWithoutCallbacks) {
    bool completed = false;
    int updates = 0;
    tw::move_to(*obj, {5, 0, 0},
                {.time = 1.0f,
                 .on_update = [&](float) { ++updates; },
                 .on_complete = [&] { completed = true; }});
    h.step(5);
    int before = updates;
    destroy(obj);
    h.run_for(2.0f);
    EXPECT_FALSE(completed);
    // At most one more update is accepted after destroy(). The count below spans all objects
    // because obj must not be dereferenced any more.
    EXPECT_LE(updates, before + 1);
    EXPECT_EQ(tw::count_all(), 0);
}

TEST_F(TweenTest, StopRemovesWithoutCompleting) {
    bool completed = false;
    GameObject* other = h.create("other");
    // Without a time the default duration applies. It has to outlast the three frames below, and
    // end within the 1.5 s after them for the other object's scale to arrive.
    tw::move_to(*obj, {5, 0, 0}, {.on_complete = [&] { completed = true; }});
    tw::scale_to(*obj, {2, 2, 2}, {.name = "grow"});
    tw::scale_to(*other, {2, 2, 2});
    h.step(3);
    // A name removes just the tween that carries it, leaving the move; without a name the rest of
    // this object's tweens go, but not those of other objects.
    tw::stop(*obj, "grow");
    EXPECT_EQ(tw::count(*obj), 1);
    tw::stop(*obj);
    EXPECT_EQ(tw::count(*obj), 0);
    EXPECT_EQ(tw::count(*other), 1);
    h.run_for(1.5f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(other->transform().local_scale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, FromTweensJumpAtOnceAndReturn) {
    obj->transform().set_local_scale({2, 2, 2});
    // The start value is applied inside the call, even though the tween itself waits 0.25 s. The
    // mask leaves z alone, so {0, 0, 1} gives {0, 0, 2}, and the scale held before the call
    // becomes the target.
    tw::scale_from(*obj, {0, 0, 1}, {.time = 0.5f, .delay = 0.25f, .axes = tw::XY});
    EXPECT_EQ(obj->transform().local_scale(), (Vec3{0, 0, 2}));
    h.run_for(0.75f);
    EXPECT_EQ(obj->transform().local_scale(), (Vec3{2, 2, 2}));

    obj->transform().set_position({1, 2, 3});
    tw::move_from(*obj, {1, 12, 3}, {.time = 0.5f});
    EXPECT_EQ(obj->transform().position(), (Vec3{1, 12, 3}));
    h.run_for(0.5f);
    EXPECT_EQ(obj->transform().position(), (Vec3{1, 2, 3}));
}

TEST_F(TweenTest, AxisMaskAndLocalMoves) {
    GameObject* child = h.create("child", &obj->transform());
    obj->transform().set_position({10, 0, 0});
    child->transform().set_local_position({1, 1, 1});
    // The parent's offset of 10 sets local and world positions apart. Only y is in the mask, so
    // the zeros given for x and z must not overwrite the child's 1s.
    tw::move_to(*child, {0, 163, 0}, {.time = 0.5f, .local = true, .axes = tw::Y});
    h.run_for(0.5f);
    EXPECT_EQ(child->transform().local_position(), (Vec3{1, 163, 1}));
}

TEST_F(TweenTest, RectTransformMovesAnchoredPosition) {
    auto* rt = obj->add_component<RectTransform>();
    rt->set_anchored_position({-740, 20});
    // With a RectTransform the move drives the two-dimensional anchored position, and the 99 for z
    // is dropped.
    tw::move_to(*obj, {0, 20, 99}, {.time = 0.5f});
    h.run_for(0.5f);
    EXPECT_EQ(rt->anchored_position(), (Vec2{0, 20}));
    EXPECT_EQ(obj->transform().local_position().z, 0.0f);
}

TEST_F(TweenTest, RotateAndPunch) {
    tw::rotate_to(*obj, {0, 0, 280}, {.time = 0.5f});
    h.run_for(0.5f);
    EXPECT_NEAR(obj->transform().euler_angles().z, 280.0f, 1e-3f);

    Vec3 peak{1, 1, 1};
    // A punch ends where it began, so the final scale alone would also pass if nothing had moved.
    // The peak is therefore sampled on each update.
    tw::punch_scale(*obj, {0.1f, 0.1f, 0.1f}, {.time = 0.5f, .on_update = [&](float) {
                                                   peak = glm::max(peak,
                                                                   obj->transform().local_scale());
                                               }});
    h.run_for(0.5f);
    EXPECT_GT(peak.x, 1.03f);
    EXPECT_EQ(obj->transform().local_scale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, TweenMadeInACallbackStartsNextFrame) {
    float second = -1;
    // With zero time it completes in the first step. The tween made by its callback has to wait
    // for the second, so second still holds -1 in between.
    tw::value_to(*obj, 0.0f, 1.0f, nullptr,
                 {.time = 0.0f, .on_complete = [&] {
                      tw::value_to(*obj, 5.0f, 6.0f, [&](float v) { second = v; }, {.time = 0.0f});
                  }});
    h.step();
    EXPECT_EQ(second, -1.0f);
    h.step();
    EXPECT_EQ(second, 6.0f);
}
