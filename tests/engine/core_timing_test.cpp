/*
 * Steps an engine by hand and counts what its clock releases: delayed and repeating calls,
 * coroutine routines and fixed updates. The fixture owns the Harness and one component, `d`, on
 * which most calls are scheduled; callbacks write into locals of the test, which are compared
 * after a known stretch of simulated time. Time scale is changed midway in some tests to separate
 * scene time from unscaled time. The parameterised suite repeats the pace checks at several frame
 * rates.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "support/harness.h"

using namespace eng;

namespace {
struct Dummy : Component {};
struct TimingTest : ::testing::Test {
    eng::test::Harness h;
    // Members are initialised in order of declaration, so `h` has to stay above `d`, which is
    // created through it.
    Dummy* d = h.create("d")->add_component<Dummy>();
};
}  // namespace

TEST_F(TimingTest, InvokeRunsOnSceneTimeAndFreezesAtTimeScaleZero) {
    int n = 0;
    d->invoke("Go", 1.0f, [&] { ++n; });
    h.run_for(0.5f);
    Time::set_time_scale(0);
    h.run_for(2.0f);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(d->is_invoking("Go"));
    Time::set_time_scale(1);
    // Scene time reaches 0.5 + 0.55 = 1.05 s, just past the delay of 1 s; the 2 s spent at scale
    // zero add nothing.
    h.run_for(0.55f);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(d->is_invoking("Go"));
}

TEST_F(TimingTest, SameMomentCallsRunInSchedulingOrderAndZeroDelayRunsThisFrame) {
    std::string order;
    d->invoke("B", 0.1f, [&] { order += "B"; });
    // Scheduled after "B" for the same moment, so the expected order differs from the alphabetical
    // one.
    d->invoke("A", 0.1f, [&] { order += "A"; });
    d->invoke("Now", 0.0f, [&] { order += "0"; });
    h.step();
    EXPECT_EQ(order, "0");
    h.run_for(0.1f);
    EXPECT_EQ(order, "0BA");
}

TEST_F(TimingTest, CancelByNameAndRepeating) {
    int a = 0, b = 0;
    d->invoke_repeating("A", 0.0f, 0.1f, [&] { ++a; });
    d->invoke("B", 0.2f, [&] { ++b; });
    h.run_for(0.35f);
    // Runs fall due near 0, 0.1, 0.2 and 0.3 s; asking for three leaves room for frame rounding at
    // the end.
    EXPECT_GE(a, 3);
    int before = a;
    d->cancel_invoke("A");
    EXPECT_FALSE(d->is_invoking("A"));
    EXPECT_EQ(b, 1);
    h.run_for(0.5f);
    EXPECT_EQ(a, before);
    // A call may cancel its own repetition.
    int c = 0;
    d->invoke_repeating("C", 0.0f, 0.05f, [&] {
        if (++c == 2) d->cancel_invoke("C");
    });
    h.run_for(1.0f);
    EXPECT_EQ(c, 2);
}

TEST_F(TimingTest, CallsGoOnWhileInactiveAndEndWithDestruction) {
    int n = 0;
    d->invoke_repeating("Tick", 0.1f, 0.1f, [&] { ++n; });
    d->game_object().set_active(false);
    h.run_for(0.25f);
    // Due at 0.1 and 0.2 s; the third run, at 0.3 s, lies beyond the 0.25 s simulated.
    EXPECT_EQ(n, 2);
    destroy(&d->game_object());
    h.step();
    h.run_for(0.5f);
    EXPECT_EQ(n, 2);
}

namespace {
// The reference is kept across every suspension, so the caller's vector must outlive the routine.
// Each completed wait adds one stamp, which makes the vector's size tell how far the routine got.
Routine waits(std::vector<float>& stamps) {
    stamps.push_back(Time::time());
    co_await wait_seconds(0.5f);
    stamps.push_back(Time::time());
    co_await next_frame();
    stamps.push_back(Time::time());
    co_await wait_unscaled(0.2f);
    stamps.push_back(Time::time());
}
Routine child(int& n) {
    co_await wait_seconds(0.1f);
    ++n;
}
// The two children run one after the other, so `done` is set after about 0.2 s, inside the 0.3 s
// the test allows.
Routine parent(int& n, bool& done) {
    co_await child(n);
    co_await child(n);
    done = true;
}
}  // namespace

TEST_F(TimingTest, RoutineRunsAtOnceThenResumesOnItsWaits) {
    std::vector<float> s;
    h.run_for(0.1f);
    d->start_routine("W", waits(s));
    ASSERT_EQ(s.size(), 1u);  // ran up to its first wait
    // 0.49 s stops just short of the 0.5 s wait and the next 0.02 s carries it over.
    h.run_for(0.49f);
    EXPECT_EQ(s.size(), 1u);
    h.run_for(0.02f);
    ASSERT_EQ(s.size(), 2u);
    // A wait ends on a frame boundary, so it may overshoot by up to one frame of 1/60 s, plus
    // float error.
    EXPECT_NEAR(s[1] - s[0], 0.5f, 1.0f / 60 + 1e-4);
    h.step();
    EXPECT_EQ(s.size(), 3u);
    Time::set_time_scale(0);  // unscaled waits go on during a pause
    h.run_for(0.25f);
    EXPECT_EQ(s.size(), 4u);
    Time::set_time_scale(1);
    EXPECT_FALSE(d->is_routine_running("W"));
}

TEST_F(TimingTest, NestedRoutinesAndStopping) {
    int n = 0;
    bool done = false;
    d->start_routine("P", parent(n, done));
    h.run_for(0.3f);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(done);

    std::vector<float> s;
    d->start_routine("W", waits(s));
    d->stop_routine("W");
    h.run_for(1.0f);
    // Only the stamp pushed at the start: the stopped routine never gets past its first wait.
    EXPECT_EQ(s.size(), 1u);

    d->start_routine("W", waits(s));
    d->game_object().set_active(false);  // deactivation stops routines
    h.run_for(1.0f);
    // The vector is not cleared between starts: one stamp from the stopped routine plus one from
    // this start.
    EXPECT_EQ(s.size(), 2u);
    d->game_object().set_active(true);
    d->start_routine("X", waits(s));
    d->start_routine("Y", waits(s));
    d->stop_all_routines();
    h.run_for(1.0f);
    // "X" and "Y" each add their first stamp to the two already there.
    EXPECT_EQ(s.size(), 4u);
}

TEST_F(TimingTest, TimeCountsFramesAndFixedSteps) {
    struct Fixed : Component {
        int n = 0;
        float seen_dt = 0;
        void fixed_update() override {
            ++n;
            seen_dt = Time::delta();
        }
    };
    auto* f = h.create("f")->add_component<Fixed>();
    h.step();  // start
    // Baseline taken after the starting frame, so only the fixed steps of the next second count: 1
    // / 0.02 = 50.
    int base = f->n;
    h.run_for(1.0f);
    EXPECT_NEAR(f->n - base, 50, 1);
    EXPECT_FLOAT_EQ(f->seen_dt, 0.02f);
    // The starting frame plus 60 frames for one second.
    EXPECT_EQ(Time::frame_count(), 61u);
    EXPECT_FLOAT_EQ(Time::fixed_delta(), 0.02f);
}

namespace {
// Counts runs of a repetition and of a one-shot that reschedules itself, over `seconds` of
// frames `frame` long.
struct Paces {
    int repeating = 0, chained = 0;
};
// Calls itself again through invoke() after every run. `n` starts null and go() writes through it,
// so it must be set before the first call comes due.
struct Chain : Component {
    int* n = nullptr;
    float delay = 0;
    void go() {
        ++*n;
        invoke("Next", delay, [this] { go(); });
    }
};
}  // namespace

class RepetitionPaceTest : public TimingTest, public ::testing::WithParamInterface<int> {
protected:
    void run(float seconds) {
        const float frame = 1.0f / float(GetParam());
        // Adding 0.5 rounds to the nearest frame count; plain truncation could lose a frame when
        // the division lands just under a whole number.
        for (int i = 0; i < int(seconds / frame + 0.5f); ++i) h.engine().step(frame);
    }
};

TEST_P(RepetitionPaceTest, RepetitionsShorterThanAFrameKeepTheirPace) {
    const int fps = GetParam();
    int every_hundredth = 0, chained = 0;
    d->invoke_repeating("Fast", 0.01f, 0.01f, [&] { ++every_hundredth; });
    auto* c = h.create("c")->add_component<Chain>();
    c->n = &chained;
    c->delay = 0.025f;
    c->invoke("Next", 0.025f, [c] { c->go(); });
    run(2.0f);
    // Within one frame's worth of runs of the 200 and 80 that 2 s hold.
    EXPECT_NEAR(every_hundredth, 200, 100.0 / fps + 1);
    EXPECT_NEAR(chained, 80, 40.0 / fps + 1);
}

// At 30 fps a frame of 33 ms is longer than both intervals, at 60 fps it exceeds only the 10 ms
// one, and at 144 fps neither.
INSTANTIATE_TEST_SUITE_P(Fps, RepetitionPaceTest, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(TimingTest, CaughtUpRunsGoInTimeOrderAndALongStallRunsAtMostSixteen) {
    std::string order;
    d->invoke_repeating("A", 0.01f, 0.01f, [&] { order += "A"; });
    d->invoke_repeating("B", 0.025f, 0.025f, [&] { order += "B"; });
    h.engine().step(0.04f);
    // One 0.04 s frame holds A at 0.01, 0.02, 0.03 and 0.04 and B at 0.025, so B falls between the
    // second and third A.
    EXPECT_EQ(order, "AABAA");

    d->cancel_invoke();
    int fast = 0, chained = 0;
    d->invoke_repeating("Fast", 0.01f, 0.01f, [&] { ++fast; });
    auto* c = h.create("c")->add_component<Chain>();
    c->n = &chained;
    c->delay = 0.01f;
    c->invoke("Next", 0.01f, [c] { c->go(); });
    h.engine().step(5.0f);  // 500 steps due: the bound runs 16 and drops the rest
    EXPECT_EQ(fast, 16);
    EXPECT_EQ(chained, 16);
    fast = chained = 0;
    h.engine().step(0.05f);  // back to its pace from here, no catching up
    EXPECT_NEAR(fast, 5, 1);
    EXPECT_NEAR(chained, 5, 1);
}

TEST_F(TimingTest, ACallReschedulingItselfWithoutDelayRunsOncePerFrame) {
    int n = 0;
    auto* c = h.create("c")->add_component<Chain>();
    c->n = &n;
    // `delay` stays 0, so go() reschedules for the same moment. Running that again within the
    // frame would push the count past one per step.
    c->invoke("Next", 0.0f, [c] { c->go(); });
    h.step(3);
    EXPECT_EQ(n, 3);
}
