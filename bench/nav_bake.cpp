// Navigation-mesh bake of a 200 m × 200 m level with 300 box obstacles, and path queries on it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Times navigation-mesh bakes at several thread counts, reloads from a cache folder, and path
// queries across the result. All three benchmarks share one lazily built scene, a 200 by 200
// ground slab with 300 randomly sized, placed and turned boxes, and bake from it without changing
// its objects. Fixed random seeds keep the layout and the query endpoints repeatable, so timings
// of separate runs can be compared.
struct Level {
    eng::test::Harness h;
    Level() {
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> xz(-95, 95), u(0, 1);
        GameObject* ground = h.create("ground");
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {200, 1, 200};
        for (int i = 0; i < 300; ++i) {
            GameObject* g = h.create("block");
            Vec3 size{1 + u(rng) * 4, 1 + u(rng) * 3, 1 + u(rng) * 4};
            // Half the height as centre puts the base on the ground's top at y = 0: a box 3 high
            // is centred at 1.5.
            g->transform().set_position({xz(rng), size.y * 0.5f, xz(rng)});
            g->transform().set_euler_angles({0, u(rng) * 90, 0});
            g->add_component<BoxCollider>()->size = size;
        }
    }
};

Level& level() {
    static Level l;
    return l;
}

void BM_NavBake200m300Boxes(benchmark::State& state) {
    Level& l = level();
    int polys = 0;
    NavBakeSettings settings;
    settings.threads = int(state.range(0));
    for (auto _ : state) {
        auto mesh = NavMesh::bake(l.h.scene(), settings);
        // A failed bake shows as -1 polygons, which keeps it apart from an empty mesh.
        polys = mesh ? mesh->polygon_count() : -1;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
    state.SetLabel(settings.threads ? "cell 0.3 m, threads " + std::to_string(settings.threads)
                                    : "cell 0.3 m, threads auto");
}
BENCHMARK(BM_NavBake200m300Boxes)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A level start with the mesh already in the cache folder: read and checked instead of baked.
void BM_NavBake200m300Boxes_Cached(benchmark::State& state) {
    Level& l = level();
    NavBakeSettings settings;
    // The process id keeps benchmarks running at the same time out of each other's cache.
    auto folder =
        std::filesystem::temp_directory_path() / ("sp-nav-bench-" + std::to_string(::getpid()));
    settings.cache_folder = folder.string();
    NavMesh::bake(l.h.scene(), settings);  // fills the cache
    int polys = 0;
    bool cached = true;
    for (auto _ : state) {
        auto mesh = NavMesh::bake(l.h.scene(), settings);
        polys = mesh ? mesh->polygon_count() : -1;
        // One missing or freshly baked mesh turns this false for good, and the run is then
        // reported as an error, not as a cache timing.
        cached &= mesh && mesh->from_cache();
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove_all(folder);
    state.counters["polygons"] = polys;
    if (!cached) state.SkipWithError("the cache was not used");
}
BENCHMARK(BM_NavBake200m300Boxes_Cached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NavPathAcross(benchmark::State& state) {
    Level& l = level();
    auto mesh = NavMesh::bake(l.h.scene());
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> edge(-90, 90);
    std::vector<std::pair<Vec3, Vec3>> q;
    // Starts lie at x = -97 and ends at x = 97, 3 inside the slab's edges, so each query spans 194
    // in x.
    for (int i = 0; i < 64; ++i) q.push_back({{-97, 0, edge(rng)}, {97, 0, edge(rng)}});
    size_t i = 0, corners = 0, found = 0;
    for (auto _ : state) {
        // A fresh path per query keeps earlier corners out of the sum.
        NavPath p;
        auto& [a, b] = q[i++ % q.size()];
        found += mesh->find_path(a, b, p);
        corners += p.corners.size();
    }
    state.counters["corners"] = double(corners) / double(state.iterations());
    state.counters["found"] = double(found) / double(state.iterations());
}
BENCHMARK(BM_NavPathAcross)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
