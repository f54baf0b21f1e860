// Cost of a level scene load: reading and checking its file, and building it (geometry,
// content, player, HUD) up to the frame that bakes its navigation mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/flat_ground_level.h"
#include "engine/core/scenes.h"
#include "game/content/LevelFile.h"
#include "game/scenes/LevelScene.h"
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

// A flat level whose one wave holds `n` soldiers spread around the start, half of them with a
// patrol route.
static std::string crowded_level(int n) {
    using nlohmann::json;
    json enemies = json::array();
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * 2.399963f;
        const float r = 18.0f + 40.0f * std::sqrt(float(i) / float(n));
        const float x = r * std::sin(a), z = r * std::cos(a);
        json e = {{"type", "soldier"}, {"position", {x, 0, z}}, {"sight_distance", 80}};
        if (i % 2) e["route"] = {{x, 0, z}, {x * 0.9f, 0, z * 0.9f}};
        enemies.push_back(e);
    }
    json doc = flat_ground_level("CrowdEnvi", enemies);
    return doc.dump();
}

// Starting a level with `n` soldiers: the switch, building the scene, and the start-up calls of
// every object; the time per soldier should not grow with their number.
static void BM_LevelStart_Soldiers(benchmark::State& state) {
    const int n = int(state.range(0));
    eng::test::Harness h;
    game::begin_run(h.engine());
    game::StaticVariables::set_iHelpDone(1);
    game::StaticVariables::set_mi_CurrentLevel(1);
    auto file = game::parse_level_file(crowded_level(n), "crowd.json", "CrowdEnvi");
    if (!file) {
        state.SkipWithError(file.error.text().c_str());
        return;
    }
    game::LevelFile level = *file.file;
    eng::Scenes::manager().register_scene(
        "CrowdEnvi", 91, [level](eng::Scene& s) { game::build_level_scene(s, level); });
    for (auto _ : state) {
        eng::Scenes::load("CrowdEnvi");
        h.step(3);  // switch and build, start, the first frame
    }
    state.counters["soldiers"] = n;
    state.counters["us_per_soldier"] = benchmark::Counter(
        double(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStart_Soldiers)
    ->Arg(50)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
