// Cost of reading a replay file: a long session at the bounds (an hour of frames with a pointer
// move in each), and a crafted file of tiny steps far past them, which is refused part-way.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/input_log.h"

namespace {

// A file in a folder of its own, removed when the program ends.
struct BenchReplayFile {
    std::string dir, path;
    BenchReplayFile(const std::string& name, const std::string& text) {
        const char* base = getenv("TMPDIR");
        dir = std::string(base && *base ? base : "/tmp") + "/sp-bench-XXXXXX";
        if (!mkdtemp(dir.data())) return;
        path = dir + "/" + name;
        std::ofstream(path) << text;
    }
    ~BenchReplayFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

std::string hour_of_play() {
    const int frames = 60 * 3600;
    std::string steps, events;
    for (int f = 1; f <= frames; ++f) {
        steps += (f > 1 ? "," : "") + std::string("0.0166666675");
        events += (f > 1 ? "," : "") + std::string(R"({"f":)") + std::to_string(f) +
                  R"(,"k":"move","id":0,"x":640.5,"y":360.25})";
    }
    return R"({"version":1,"run":{},"steps":[)" + steps + R"(],"events":[)" + events + "]}";
}

std::string past_the_bounds() {
    std::string steps;
    for (size_t i = 0; steps.size() < (size_t(60) << 20); ++i) steps += i ? ",0" : "0";
    return R"({"version":1,"run":{},"steps":[)" + steps + R"(],"events":[]})";
}

void bench_load(benchmark::State& state, const std::string& path, bool expect_ok) {
    for (auto _ : state) {
        eng::ReplayFile f;
        std::string err;
        const bool ok = eng::InputLog::load(path, f, &err);
        if (ok != expect_ok) state.SkipWithError(err.c_str());
        benchmark::DoNotOptimize(f);
    }
}

}  // namespace

static void BM_LoadAnHourOfPlay(benchmark::State& state) {
    static const BenchReplayFile file("hour.json", hour_of_play());
    bench_load(state, file.path, true);
}
BENCHMARK(BM_LoadAnHourOfPlay)->Unit(benchmark::kMillisecond);

static void BM_RefuseAFilePastTheBounds(benchmark::State& state) {
    static const BenchReplayFile file("past.json", past_the_bounds());
    bench_load(state, file.path, false);
}
BENCHMARK(BM_RefuseAFilePastTheBounds)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
