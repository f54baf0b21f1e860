// Ray and sphere queries through eng::Physics against raw Bullet on the same world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <random>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "support/harness.h"

using namespace eng;

namespace {

// Compares ray casts through the engine's physics layer with direct Bullet calls, and also times
// sphere overlaps and a bare physics step. All benchmarks share one world, built on first use from
// a ground slab and 499 random colliders, plus 1000 rays and 1000 sphere centres prepared up front
// so that drawing random numbers is not timed. The separate ray benchmarks give throughput and hit
// share, while the combined one times both kinds in each iteration and reports their ratio.
struct World {
    eng::test::Harness h;
    std::vector<std::pair<Vec3, Vec3>> rays;  // origin, unit direction
    std::vector<Vec3> centres;
    World() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> xz(-100, 100), u(0, 1);
        GameObject* ground = h.create("ground");
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {200, 1, 200};
        // Counting from 1 makes 500 colliders with the ground.
        for (int i = 1; i < 500; ++i) {
            GameObject* g = h.create("c");
            // The same remainder picks the shape below, so the boxes are on layer 9 and the
            // spheres and capsules on layer 0.
            g->layer = i % 3 == 0 ? 9 : 0;
            g->transform().set_position({xz(rng), u(rng) * 4, xz(rng)});
            g->transform().set_euler_angles({0, u(rng) * 360, 0});
            // Boxes draw three random numbers here, spheres one and capsules none, so changing a
            // case shifts every later position and ray.
            switch (i % 3) {
                case 0:
                    g->add_component<BoxCollider>()->size = {1 + u(rng) * 3, 1 + u(rng) * 3,
                                                             1 + u(rng) * 3};
                    break;
                case 1:
                    g->add_component<SphereCollider>()->radius = 0.3f + u(rng);
                    break;
                default:
                    g->add_component<CapsuleCollider>();
                    break;
            }
        }
        h.step(3);
        for (int i = 0; i < 1000; ++i) {
            Vec3 o{xz(rng), 1 + u(rng) * 2, xz(rng)};
            // The vertical part is at most 0.1 against 0.5 for the others before normalising, so
            // most rays run shallow. Unit length matters because the Bullet loops scale the
            // direction by the ray's reach.
            Vec3 d = glm::normalize(Vec3{u(rng) - 0.5f, (u(rng) - 0.5f) * 0.2f, u(rng) - 0.5f});
            rays.emplace_back(o, d);
            centres.emplace_back(xz(rng), 1, xz(rng));
        }
    }
};

World& world() {
    static World w;
    return w;
}

void BM_Raycast_Engine(benchmark::State& state) {
    World& w = world();
    int hits = 0;
    for (auto _ : state)
        for (auto& [o, d] : w.rays) {
            RaycastHit hit;
            hits += Physics::raycast(o, d, 100.0f, Layers::kDefaultRaycast, &hit);
            benchmark::DoNotOptimize(hit);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.rays.size()));
    state.counters["hit_share"] = double(hits) / double(state.iterations() * w.rays.size());
}
BENCHMARK(BM_Raycast_Engine);

void BM_Raycast_Bullet(benchmark::State& state) {
    World& w = world();
    btDiscreteDynamicsWorld* bw = Engine::current().subsystem<PhysicsWorld>().native_world();
    int hits = 0;
    for (auto _ : state)
        for (auto& [o, d] : w.rays) {
            btVector3 a(o.x, o.y, o.z);
            // Bullet takes two end points instead of a direction and a length: from (0, 1, 0)
            // along (0, 0, 1) the ray ends at (0, 1, 100), the same reach as the engine's call.
            Vec3 e = o + d * 100.0f;
            btVector3 b(e.x, e.y, e.z);
            // The callback remembers the closest hit so far, so each ray needs a new one. It keeps
            // Bullet's default filter where the engine call passes a layer mask, so the two hit
            // shares need not agree.
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            bw->rayTest(a, b, cb);
            hits += cb.hasHit();
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.rays.size()));
    state.counters["hit_share"] = double(hits) / double(state.iterations() * w.rays.size());
}
BENCHMARK(BM_Raycast_Bullet);

// Both kinds in the same iteration, so load from other processes hits them alike.
void BM_Raycast_Ratio(benchmark::State& state) {
    World& w = world();
    btDiscreteDynamicsWorld* bw = Engine::current().subsystem<PhysicsWorld>().native_world();
    using clock = std::chrono::steady_clock;
    double engine_ns = 0, bullet_ns = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        for (auto& [o, d] : w.rays) {
            RaycastHit hit;
            benchmark::DoNotOptimize(Physics::raycast(o, d, 100.0f, Layers::kDefaultRaycast, &hit));
        }
        // One reading ends the engine's span and starts Bullet's, leaving no gap between them.
        auto t1 = clock::now();
        for (auto& [o, d] : w.rays) {
            btVector3 a(o.x, o.y, o.z);
            Vec3 e = o + d * 100.0f;
            btVector3 b(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(a, b);
            bw->rayTest(a, b, cb);
            benchmark::DoNotOptimize(cb.m_hitPointWorld);
        }
        auto t2 = clock::now();
        engine_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        bullet_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    // Rays per kind, not both together: 10 iterations of 1000 rays give 10000, so 5,000,000 ns
    // comes to 500 ns per ray.
    double n = double(state.iterations()) * double(w.rays.size());
    state.counters["engine_ns_per_ray"] = engine_ns / n;
    state.counters["bullet_ns_per_ray"] = bullet_ns / n;
    // Above 1 the engine's call is the slower one; 1.5 means half as much time again.
    state.counters["ratio"] = engine_ns / bullet_ns;
}
BENCHMARK(BM_Raycast_Ratio);

void BM_OverlapSphere6(benchmark::State& state) {
    World& w = world();
    size_t found = 0;
    for (auto _ : state)
        for (const Vec3& c : w.centres) {
            // Centres sit at y = 1, so a radius of 6 also reaches the ground slab, whose top is at
            // 0.
            auto list = Physics::overlap_sphere(c, 6.0f);
            found += list.size();
            benchmark::DoNotOptimize(list.data());
        }
    state.SetItemsProcessed(state.iterations() * int64_t(w.centres.size()));
    state.counters["per_query"] = double(found) / double(state.iterations() * w.centres.size());
}
BENCHMARK(BM_OverlapSphere6);

void BM_PhysicsStep(benchmark::State& state) {
    // Fetched only so that the shared world exists before its physics is looked up and stepped.
    World& w = world();
    auto& pw = Engine::current().subsystem<PhysicsWorld>();
    // Steps the physics directly by 0.02 s instead of through the harness, which leaves the rest
    // of a frame out of the timing.
    for (auto _ : state) pw.step(0.02f);
    (void)w;
}
BENCHMARK(BM_PhysicsStep);

}  // namespace

BENCHMARK_MAIN();
