// Renderer costs on the software renderer: a 1280x720 frame of 500 primitives under a full HUD
// canvas, and the time from process start to the first presented frame of the windowed game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/mesh.h"
#include "engine/fx/particle_burst.h"
#include "engine/render/gl.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Turns its object a little every frame, so transforms change as in play.
struct Spin : Component {
    void update() override { transform().rotate({0, 30.0f * 0.016f, 0}); }
};

void build_scene(int primitives) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 1);
    auto* cam = create_object("Camera");
    cam->tag = "MainCamera";
    cam->transform().set_position({0, 6, -18});
    cam->transform().look_at(Vec3{0, 0, 10});
    cam->add_component<Camera>();
    auto* ground = create_object("Ground");
    auto* gm = ground->add_component<MeshRenderer>();
    gm->shape = Shape::Plane;
    gm->size = {120, 1, 120};
    gm->color = {0.35f, 0.5f, 0.25f, 1};
    const Shape shapes[] = {Shape::Box, Shape::Sphere, Shape::Capsule, Shape::Cylinder, Shape::Box};
    for (int i = 0; i < primitives - 1; ++i) {
        auto* o = create_object("Prop");
        o->transform().set_position({u(rng) * 60 - 30, u(rng) * 3, u(rng) * 60 - 5});
        auto* mr = o->add_component<MeshRenderer>();
        mr->shape = shapes[i % 5];
        mr->size = Vec3{0.5f + u(rng) * 2, 0.5f + u(rng) * 3, 0.5f + u(rng) * 2};
        mr->color = {u(rng), u(rng), u(rng), i % 10 == 0 ? 0.5f : 1.0f};
        if (i % 4 == 0) o->add_component<Spin>();
    }
    for (int i = 0; i < 4; ++i) {
        auto* fx = create_object("Smoke");
        fx->transform().set_position({float(i) * 4 - 6, 1, 5});
        auto* b = fx->add_component<ParticleBurst>();
        b->count = 0;
        b->rate = 40;
        b->lifetime = 2;
        b->speed = 1;
    }
}

// A play-area HUD: sticks, pads, buttons with labels, bars, counters, a radial reload ring.
void build_hud() {
    auto* root = create_object("HUD");
    auto* canvas = root->add_component<Canvas>();
    canvas->scale_with_screen = true;
    root->add_component<RectTransform>();
    auto element = [&](Vec2 anchor, Vec2 pos, Vec2 size, const char* sprite, Color c) {
        auto* o = create_object("Element", &root->transform());
        auto* rt = o->add_component<RectTransform>();
        rt->anchor_min = rt->anchor_max = rt->pivot = anchor;
        rt->set_anchored_position(pos);
        rt->size_delta = size;
        auto* img = o->add_component<Image>();
        img->sprite = sprite;
        img->color = c;
        return o;
    };
    auto label = [&](GameObject* parent, const char* text, int size) {
        auto* o = create_object("Label", &parent->transform());
        o->add_component<RectTransform>()->fill_parent();
        auto* t = o->add_component<Text>();
        t->text = text;
        t->font_size = size;
    };
    element({0, 0}, {80, 80}, {320, 320}, "circle", {1, 1, 1, 0.3f});
    element({0, 0}, {200, 200}, {120, 120}, "circle", {1, 1, 1, 0.6f});
    element({1, 0}, {-80, 80}, {600, 500}, "", {1, 1, 1, 0.05f});
    const char* buttons[] = {"FIRE",   "RELOAD", "CROUCH", "GRENADE",
                             "BOTTLE", "ZOOM",   "SCOPE",  "PAUSE"};
    for (int i = 0; i < 8; ++i) {
        auto* b = element({1, 0}, {-100.0f - float(i % 4) * 170, 100.0f + float(i / 4) * 170},
                          {150, 150}, "circle", {0.2f, 0.2f, 0.2f, 0.7f});
        label(b, buttons[i], 28);
    }
    auto* health = element({0, 1}, {40, -40}, {500, 40}, "", {0.8f, 0.1f, 0.1f, 1});
    health->get_component<Image>()->type = Image::Type::Filled;
    health->get_component<Image>()->fill_method = Image::FillMethod::Horizontal;
    health->get_component<Image>()->set_fill_amount(0.7f);
    label(element({0.5f, 1}, {0, -40}, {400, 60}, "", {0, 0, 0, 0.4f}), "02:35", 44);
    label(element({1, 1}, {-40, -40}, {360, 60}, "", {0, 0, 0, 0.4f}), "Targets 3 / 10", 36);
    label(element({1, 1}, {-40, -120}, {360, 60}, "", {0, 0, 0, 0.4f}), "Coins 12500", 36);
    label(element({0, 1}, {40, -100}, {300, 50}, "", {0, 0, 0, 0.0f}), "Ammo 30 / 120", 32);
    auto* ring = element({0.5f, 0.5f}, {0, 0}, {160, 160}, "circle", {1, 0.8f, 0.2f, 0.8f});
    ring->get_component<Image>()->type = Image::Type::Filled;
    ring->get_component<Image>()->set_fill_amount(0.6f);
    element({0.5f, 0.5f}, {0, 0}, {8, 40}, "", {1, 1, 1, 1});
    element({0.5f, 0.5f}, {0, 0}, {40, 8}, "", {1, 1, 1, 1});
}

// A 1280x720 offscreen picture (or another size), or the benchmark skipped with the reason.
bool open_view(benchmark::State& state, OffscreenRenderer& off, int width = 1280,
               int height = 720) {
    std::string err;
    if (off.open(width, height, &err)) return true;
    state.SkipWithError(("no GL context: " + err).c_str());
    return false;
}

// The timed frames, each finished as a swap would wait for it, and their rate.
void time_frames(benchmark::State& state, eng::test::Harness& h, OffscreenRenderer& off) {
    for (auto _ : state) {
        h.step();
        off.render_only();
        gl::glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame_500Primitives_FullHud_1280x720(benchmark::State& state) {
    eng::test::Harness h;
    OffscreenRenderer off;
    if (!open_view(state, off)) return;
    build_scene(int(state.range(0)));
    if (state.range(1)) build_hud();
    h.step();
    off.render();
    time_frames(state, h, off);
    auto& st = off.renderer().stats();
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["meshes"] = st.meshes;
    state.counters["ui_quads"] = st.ui_quads;
    state.counters["particles"] = st.particles;
}
BENCHMARK(BM_Frame_500Primitives_FullHud_1280x720)
    ->Args({500, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({500, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The default-quality frame at full size in a 1920x1080 picture.
void BM_Frame_500PrimitivesHud_1920x1080(benchmark::State& state) {
    eng::test::Harness h;
    OffscreenRenderer off;
    if (!open_view(state, off, 1920, 1080)) return;
    build_scene(500);
    build_hud();
    h.step();
    off.render();
    time_frames(state, h, off);
    state.counters["view_width"] = off.renderer().stats().view_width;
}
BENCHMARK(BM_Frame_500PrimitivesHud_1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame at each quality level: what shadows, detail and the view's resolution scale
// cost (the canvases are drawn at full size at every level).
void BM_Frame_500PrimitivesHud_1280x720_AtQuality(benchmark::State& state) {
    eng::test::Harness h;
    OffscreenRenderer off;
    if (!open_view(state, off)) return;
    const int before = Quality::level();
    Quality::set_level(int(state.range(0)));
    build_scene(500);
    build_hud();
    h.step();
    off.render();
    time_frames(state, h, off);
    state.counters["view_width"] = off.renderer().stats().view_width;
    Quality::set_level(before);
}
BENCHMARK(BM_Frame_500PrimitivesHud_1280x720_AtQuality)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One pass of the default-quality frame alone (the others off), and the samples it writes as a
// share of the picture's pixels (its overdraw). Arg: the pass's bit index; -1 draws no pass
// (what is left is gathering, uploads and clears), 7 draws them all.
void BM_Frame_OnePass_1280x720(benchmark::State& state) {
    eng::test::Harness h;
    OffscreenRenderer off;
    if (!open_view(state, off)) return;
    const int bit = int(state.range(0));
    const unsigned mask = bit < 0 ? 0u : bit >= 7 ? unsigned(Renderer::kAllPasses) : 1u << bit;
    build_scene(500);
    build_hud();
    h.step();
    off.render();
    Renderer& r = off.renderer();
    r.set_passes(mask);
    r.set_count_samples(true);
    off.render_only();
    long long samples = 0;
    for (long long n : r.stats().samples) samples += n;
    r.set_count_samples(false);
    time_frames(state, h, off);
    r.set_passes(Renderer::kAllPasses);
    state.counters["overdraw"] = double(samples) / (1280.0 * 720.0);
}
BENCHMARK(BM_Frame_OnePass_1280x720)
    ->DenseRange(-1, 7)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The default-quality frame with the view's scale following the frame time, as in the windowed
// game: it runs a while to settle first, then reports the frame rate at the scale it kept.
void BM_Frame_500PrimitivesHud_1280x720_AdaptiveScale(benchmark::State& state) {
    eng::test::Harness h;
    OffscreenRenderer off;
    if (!open_view(state, off, int(state.range(0)), int(state.range(1)))) return;
    build_scene(500);
    build_hud();
    Renderer& r = off.renderer();
    r.set_adaptive_scale(true);
    for (int i = 0; i < 400; ++i) {
        h.step();
        off.render_only();
        gl::glFinish();
    }
    const float settled = r.stats().view_scale;
    float low = settled, high = settled;
    for (auto _ : state) {
        h.step();
        off.render_only();
        gl::glFinish();
        low = std::min(low, r.stats().view_scale);
        high = std::max(high, r.stats().view_scale);
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["settled_scale"] = settled;
    state.counters["lowest_scale"] = low;
    state.counters["highest_scale"] = high;
}
BENCHMARK(BM_Frame_500PrimitivesHud_1280x720_AdaptiveScale)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Starts the windowed game on the offscreen driver and reads the time it reports for its first
// presented frame (measured from the process's start), and the whole run to exit.
void BM_StartToFirstFrame(benchmark::State& state) {
    auto exe = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "strikepoint";
    if (!std::filesystem::exists(exe)) {
        state.SkipWithError("build/strikepoint is missing");
        return;
    }
    auto prefs = std::filesystem::temp_directory_path() / "bench_render_prefs.sqlite3";
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + exe.string() +
                      "' --seconds 0 --prefs '" + prefs.string() + "' 2>&1";
    double first_ms = 0, seen_ms = 0;
    int runs = 0;
    for (auto _ : state) {
        // The game's own figure counts from its start in clock ticks (10 ms); the time the line
        // arrives here, from just before the start, is finer (and includes starting the shell).
        const auto started = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("could not start the game");
            return;
        }
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            int ms = 0;
            if (const char* at = std::strstr(line, "first frame after ");
                at && std::sscanf(at, "first frame after %d ms", &ms) == 1) {
                first_ms += ms;
                seen_ms += std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - started)
                               .count();
                ++runs;
            }
        }
        pclose(p);
    }
    std::filesystem::remove(prefs);
    std::filesystem::remove(prefs.string() + "-wal");
    std::filesystem::remove(prefs.string() + "-shm");
    std::filesystem::remove(prefs.string() + "-sets1");
    std::filesystem::remove(prefs.string() + "-sets2");
    if (runs) {
        state.counters["first_frame_ms"] = first_ms / runs;
        state.counters["first_frame_seen_ms"] = seen_ms / runs;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
