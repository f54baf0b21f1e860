// Pictures of level 1 at 1280x720 on the offscreen renderer (the software rasteriser where no GPU
// is found): its busiest wave fighting, per quality level, with a histogram of frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/scenes.h"
#include "engine/render/gl.h"
#include "engine/render/offscreen.h"
#include "engine/render/renderer.h"
#include "game/enemies/EnemyStatus.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

EngineConfig level_render_config() {
    EngineConfig c;
    c.settings.emplace(game::run_settings::Touch, "1");
    return c;
}

std::vector<EnemyStatus*> level_render_wave() {
    std::vector<EnemyStatus*> out;
    if (auto w = Level_Info::myScript.ref())
        for (auto& e : w->Enemies_in_Wave)
            if (e)
                if (auto* s = e->get_component<EnemyStatus>()) out.push_back(s);
    return out;
}

// Level 1 with its last wave (four soldiers firing and running) fighting, the player in view
// of them: the game's step and the picture of each frame, at quality range(0).
void BM_Level1Picture_1280x720(benchmark::State& st) {
    eng::test::Harness h{level_render_config()};
    OffscreenRenderer off;
    std::string err;
    if (!off.open(1280, 720, &err)) {
        st.SkipWithError(("no GL context: " + err).c_str());
        return;
    }
    StaticVariables::set_mi_CurrentLevel(1);
    StaticVariables::set_iHelpDone(1);
    begin_run(h.engine());
    Scenes::load("1_Mud_Envi");
    h.step(3);
    for (int guard = 0; guard < 10 && Level_Info::myScript && Level_Info::myScript->CurrentWave < 2;
         ++guard) {
        for (EnemyStatus* s : level_render_wave()) s->ApplyDamage(1000, 0);
        h.step(2);
    }
    h.run_for(4);
    if (Level_Info::myScript) Level_Info::myScript->MakingAlertEnemy();
    h.run_for(2);
    Quality::set_level(int(st.range(0)));
    off.render();

    std::vector<double> ms;
    for (auto _ : st) {
        auto t0 = std::chrono::steady_clock::now();
        if (auto pm = PlayerManager::myScript.ref()) pm->PlayerHealth = 100;
        h.step();
        off.render_only();
        gl::glFinish();  // the frame is done, as a swap would wait for it
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    const auto& stats = off.renderer().stats();
    st.counters["fps"] = benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["meshes"] = stats.meshes;
    st.counters["draw_calls"] = stats.draw_calls;
    st.counters["shadow_casters"] = stats.shadow_casters;
    st.counters["soldiers"] = double(level_render_wave().size());
    if (!ms.empty()) {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        auto pct = [&](double p) { return sorted[size_t(p * double(sorted.size() - 1))]; };
        st.counters["p50_ms"] = pct(0.5);
        st.counters["p90_ms"] = pct(0.9);
        st.counters["p99_ms"] = pct(0.99);
        st.counters["max_ms"] = sorted.back();
        // Frame-time histogram: the share of frames in each band.
        const double edges[] = {8, 12, 16.7, 25, 33.4};
        const char* names[] = {"h_lt8", "h_8_12", "h_12_16", "h_16_25", "h_25_33", "h_gt33"};
        int counts[6] = {};
        for (double v : ms) {
            int b = 0;
            while (b < 5 && v >= edges[b]) ++b;
            ++counts[b];
        }
        for (int b = 0; b < 6; ++b) st.counters[names[b]] = double(counts[b]) / double(ms.size());
    }
    Quality::set_level(3);
}
BENCHMARK(BM_Level1Picture_1280x720)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
