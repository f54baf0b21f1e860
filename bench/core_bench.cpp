// Engine core costs: update dispatch, timed-call scheduling, preference writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "support/harness.h"

using namespace eng;

namespace {

struct Trivial : Component {
    int n = 0;
    void update() override { benchmark::DoNotOptimize(++n); }
};

struct Plain {
    virtual ~Plain() = default;
    virtual void update() = 0;
};
struct PlainTrivial : Plain {
    int n = 0;
    void update() override { benchmark::DoNotOptimize(++n); }
};

constexpr int kCount = 10000;

// One frame of the engine with 10,000 components; the frame's other phases are near empty.
void BM_UpdateDispatch_Engine(benchmark::State& state) {
    eng::test::Harness h;
    for (int i = 0; i < kCount; ++i) h.create("o")->add_component<Trivial>();
    h.step();
    for (auto _ : state) h.step();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateDispatch_Engine);

// A real indirect call per element, as the engine makes: no speculative inlining of the one
// implementation the compiler can see in this file.
__attribute__((optimize("no-devirtualize-speculatively", "no-devirtualize"))) void
BM_UpdateDispatch_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Plain>> v;
    for (int i = 0; i < kCount; ++i) v.push_back(std::make_unique<PlainTrivial>());
    for (auto _ : state)
        for (auto& p : v) p->update();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateDispatch_PlainVirtualLoop);

// Component look-ups on an object of eight components (four classes, two levels deep): one that
// is found last, one through a base class, one that is not there. Argument 1 asks with a checked
// cast per component instead, for the ratio.
struct LookA : Component {};
struct LookB : Component {};
struct LookBase : Component {};
struct LookDerived : LookBase {};
struct LookMissing : Component {};
template <class T>
T* checked_lookup(const GameObject& o) {
    for (auto& c : o.components())
        if (!c->is_destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
void BM_GetComponent(benchmark::State& state) {
    const bool checked = state.range(0) == 1;
    eng::test::Harness h;
    GameObject* o = h.create("o");
    for (int i = 0; i < 3; ++i) {
        o->add_component<LookA>();
        o->add_component<LookB>();
    }
    o->add_component<Trivial>();
    o->add_component<LookDerived>();
    for (auto _ : state) {
        if (checked) {
            benchmark::DoNotOptimize(checked_lookup<LookDerived>(*o));
            benchmark::DoNotOptimize(checked_lookup<LookBase>(*o));
            benchmark::DoNotOptimize(checked_lookup<LookMissing>(*o));
        } else {
            benchmark::DoNotOptimize(o->get_component<LookDerived>());
            benchmark::DoNotOptimize(o->get_component<LookBase>());
            benchmark::DoNotOptimize(o->get_component<LookMissing>());
        }
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_GetComponent)->Arg(0)->Arg(1);

// 10,000 pending calls, none due: the cost of one frame's scheduling work.
void BM_TimedCalls_10000Pending(benchmark::State& state) {
    eng::test::Harness h;
    auto* c = h.create("o")->add_component<Trivial>();
    for (int i = 0; i < kCount; ++i) c->invoke("Call" + std::to_string(i), 1000.0f + i, [] {});
    h.step();
    for (auto _ : state) h.step();
}
BENCHMARK(BM_TimedCalls_10000Pending);

// 10,000 repeating calls spread over a second: a steady share falls due every frame.
void BM_TimedCalls_10000Repeating(benchmark::State& state) {
    eng::test::Harness h;
    auto* c = h.create("o")->add_component<Trivial>();
    for (int i = 0; i < kCount; ++i) c->invoke_repeating("R", 0.01f * float(i % 100), 1.0f, [] {});
    h.step();
    for (auto _ : state) h.step();
}
BENCHMARK(BM_TimedCalls_10000Repeating);

void BM_EmptyFrame(benchmark::State& state) {
    eng::test::Harness h;
    for (auto _ : state) h.step();
}
BENCHMARK(BM_EmptyFrame);

// Sets one after another, or (bursts) a few per frame with the rest of a frame between them, as
// a game makes them. A frame waits for the slowest set, not the average one.
void prefs_set_bench(benchmark::State& state, bool bursts) {
    auto dir = std::filesystem::temp_directory_path() /
               ("sp-bench-prefs-" + std::to_string(::getpid()));  // benches of other checkouts
    std::filesystem::remove_all(dir);
    EngineConfig cfg;
    cfg.prefs = EngineConfig::PrefsKind::File;
    cfg.prefs_path = (dir / "prefs.sqlite3").string();
    // What the machine's load alone does to a loop that only reads the clock, for as long as
    // the sets take: the floor under `worst_us`.
    auto idle_gap = [](std::chrono::steady_clock::duration span) {
        double worst = 0;
        auto last = std::chrono::steady_clock::now(), end = last + span;
        while (last < end) {
            auto now = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::micro>(now - last).count());
            last = now;
        }
        return worst;
    };
    {
        eng::test::Harness h(cfg);
        int i = 0;
        const auto began = std::chrono::steady_clock::now();
        std::vector<double> each;
        each.reserve(size_t(state.max_iterations));
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            Prefs::set_int("TotalCoinsA", ++i);
            each.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
            if (bursts && i % 8 == 0) {
                state.PauseTiming();
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                state.ResumeTiming();
            }
        }
        const auto took = std::chrono::steady_clock::now() - began;
        std::sort(each.begin(), each.end());
        if (!each.empty()) {
            state.counters["worst_us"] = each.back();
            state.counters["median_us"] = each[each.size() / 2];
            state.counters["load_gap_us"] = idle_gap(
                std::min<std::chrono::steady_clock::duration>(took, std::chrono::seconds(2)));
            state.counters["p999_us"] = each[std::min(each.size() - 1, each.size() * 999 / 1000)];
        }
        // The store's journal: records not yet applied, and applied ones in a file not yet
        // handed back.
        double journal = 0;
        for (const char* suffix : {"-sets1", "-sets2"}) {
            std::error_code ec;
            auto n = std::filesystem::file_size(cfg.prefs_path + suffix, ec);
            if (!ec) journal += double(n);
        }
        state.counters["journal_kb"] = journal / 1024.0;
    }
    std::filesystem::remove_all(dir);
}
void BM_PrefsSetInt_Sqlite(benchmark::State& state) {
    prefs_set_bench(state, false);
}
BENCHMARK(BM_PrefsSetInt_Sqlite)->Unit(benchmark::kMicrosecond);
void BM_PrefsSetInt_Sqlite_Bursts(benchmark::State& state) {
    prefs_set_bench(state, true);
}
BENCHMARK(BM_PrefsSetInt_Sqlite_Bursts)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace

namespace {
void BM_UpdateDispatch_EngineObjectsFirst(benchmark::State& state) {
    eng::test::Harness h;
    std::vector<eng::GameObject*> objs;
    for (int i = 0; i < kCount; ++i) objs.push_back(h.create("o"));
    for (auto* o : objs) o->add_component<Trivial>();
    h.step();
    for (auto _ : state) h.step();
}
BENCHMARK(BM_UpdateDispatch_EngineObjectsFirst);
}  // namespace
BENCHMARK_MAIN();
