#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/view_scale.h"

namespace {

using eng::render::ViewScaler;

// A scaler over [lowest, highest], starting at the top.
ViewScaler scaler(float lowest, float highest) {
    ViewScaler vs;
    vs.set_range(lowest, highest);
    vs.reset();
    return vs;
}

// Frame times of a machine as a function of the view's scale, with a steady wobble of ±15%.
struct Machine {
    std::function<double(float)> cost;
    bool paced = false;  // each frame waits for the next 60 Hz display interval
    uint32_t noise = 12345;
    double frame(float scale) {
        noise = noise * 1664525u + 1013904223u;
        const double wobble = 0.85 + 0.3 * double(noise >> 8) / double(1u << 24);
        const double t = cost(scale) * wobble, interval = ViewScaler::kTargetSeconds;
        return paced ? std::ceil(t / interval - 1e-9) * interval : t;
    }
};

struct ScaleRun {
    float lowest = 1, highest = 0, last = 1;
    int changes = 0, late_changes = 0;  // late: in the second half
};

ScaleRun run(ViewScaler& vs, Machine& m, int frames) {
    ScaleRun r;
    r.last = vs.scale();
    for (int i = 0; i < frames; ++i) {
        const float s = vs.frame(m.frame(vs.scale()));
        r.lowest = std::min(r.lowest, s);
        r.highest = std::max(r.highest, s);
        if (s != r.last) {
            ++r.changes;
            if (i >= frames / 2) ++r.late_changes;
        }
        r.last = s;
    }
    return r;
}

// Pixels cost in proportion to the scale squared, on top of a fixed part.
double pixels(float s, double fixed, double full) {
    return fixed + full * double(s) * double(s);
}

TEST(ViewScale, SettlesWhereFramesFitAndStaysThere) {
    struct Case {
        const char* name;
        std::function<double(float)> cost;
        float settle_min, settle_max;
    } cases[] = {
        // 42 ms at full size: about 0.6 fits.
        {"slow", [](float s) { return pixels(s, 0.002, 0.040); }, 0.5f, 0.65f},
        // Slower than 60 fps at any size: the floor, never under it.
        {"hopeless", [](float) { return 0.1; }, 0.5f, 0.5f},
        // Fast enough at full size: nothing moves.
        {"fast", [](float s) { return pixels(s, 0.002, 0.008); }, 1.0f, 1.0f},
        // Just over at full size: one small step down.
        {"borderline", [](float s) { return pixels(s, 0.001, 0.019); }, 0.85f, 0.95f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ViewScaler vs = scaler(0.5f, 1.0f);
        Machine m{c.cost};
        ScaleRun r = run(vs, m, 3000);
        EXPECT_GE(r.lowest, 0.5f);
        EXPECT_LE(r.highest, 1.0f);
        EXPECT_GE(r.last, c.settle_min);
        EXPECT_LE(r.last, c.settle_max);
        EXPECT_EQ(r.late_changes, 0);  // settled, no flicker
        EXPECT_LE(r.changes, 4);
    }
}

TEST(ViewScale, StepsBackUpWhenThereIsHeadroomButNotPastTheCeiling) {
    ViewScaler vs = scaler(0.5f, 0.85f);
    EXPECT_EQ(vs.scale(), 0.85f);
    Machine slow{[](float s) { return pixels(s, 0.002, 0.060); }};
    ScaleRun down = run(vs, slow, 1500);
    EXPECT_EQ(down.last, 0.5f);
    // The scene got lighter (a quiet part of the level): back to the ceiling.
    Machine light{[](float s) { return pixels(s, 0.002, 0.006); }};
    ScaleRun up = run(vs, light, 1500);
    EXPECT_EQ(up.last, 0.85f);
    EXPECT_LE(up.highest, 0.85f);
    EXPECT_EQ(up.late_changes, 0);
}

// A size that the pixel count says fits but that runs slow all the same (a cache cliff): the
// step up is taken back, and tried again ever more rarely rather than every second.
TEST(ViewScale, AStepUpTakenBackIsTriedLessAndLessOften) {
    ViewScaler vs = scaler(0.5f, 1.0f);
    Machine cliff{[](float s) { return s > 0.76f ? 0.025 : 0.010; }};
    std::vector<int> tries;  // frames at which the slow size was tried
    float last = vs.scale();
    for (int i = 0; i < 6000; ++i) {
        const float s = vs.frame(cliff.frame(vs.scale()));
        EXPECT_GE(s, 0.5f);
        if (s > 0.76f && last <= 0.76f) tries.push_back(i);
        last = s;
    }
    EXPECT_EQ(last, 0.75f);  // the largest size that fits
    ASSERT_GE(tries.size(), 3u);
    EXPECT_LE(tries.size(), 8u);
    for (size_t i = 2; i < tries.size(); ++i)
        EXPECT_GE(tries[i] - tries[i - 1], (tries[i - 1] - tries[i - 2]) * 3 / 2) << i;
}

// Swaps that wait for the display make every quick frame take exactly its interval: that is
// not slow, a missed interval is; and with no headroom to read, sizes up are tried now and
// then, kept when the frames keep the pace.
TEST(ViewScale, FramesPacedByTheDisplay) {
    ViewScaler vs = scaler(0.5f, 1.0f);
    vs.set_paced(true);
    Machine fast{[](float s) { return pixels(s, 0.002, 0.008); }, true};
    ScaleRun r = run(vs, fast, 3000);
    EXPECT_EQ(r.changes, 0);
    Machine heavy{[](float s) { return pixels(s, 0.002, 0.030); }, true};  // misses at 1.0
    r = run(vs, heavy, 1500);
    EXPECT_LE(r.last, 0.75f);
    EXPECT_GE(r.lowest, 0.5f);
    r = run(vs, fast, 12000);  // the heavy part is over: back up, if slowly after misses
    EXPECT_EQ(r.last, 1.0f);
    EXPECT_EQ(r.late_changes, 0);
}

TEST(ViewScale, HitchesAreIgnored) {
    ViewScaler vs = scaler(0.5f, 1.0f);
    for (int i = 0; i < 500; ++i) vs.frame(i % 3 == 0 ? 2.0 : 0.008);  // loads, minimised window
    EXPECT_EQ(vs.scale(), 1.0f);
}

}  // namespace
