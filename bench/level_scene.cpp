// Cost of a level scene load: reading and checking its file, and building it (geometry,
// content, player, HUD) up to the frame that bakes its navigation mesh.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/core/scenes.h"
#include "game/content/LevelFile.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

static void BM_ParseLevelFile(benchmark::State& state) {
    std::string path = game::level_file_path("2_Military_Envi");
    std::ifstream in(path);
    std::stringstream buf;
    buf << in.rdbuf();
    std::string text = buf.str();
    for (auto _ : state) {
        auto res = game::parse_level_file(text, path, "2_Military_Envi");
        if (!res) state.SkipWithError(res.error.text().c_str());
        benchmark::DoNotOptimize(res);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseLevelFile)->Unit(benchmark::kMicrosecond);

static void BM_LoadLevelScene(benchmark::State& state) {
    eng::test::Harness h;
    game::begin_run(h.engine());
    game::StaticVariables::set_iHelpDone(1);
    game::StaticVariables::set_mi_CurrentLevel(1);
    for (auto _ : state) {
        eng::Scenes::load("1_Mud_Envi");
        h.step(2);  // switch and build, then start (level set-up and navigation bake)
    }
}
BENCHMARK(BM_LoadLevelScene)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
