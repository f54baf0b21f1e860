// The frame in which a field of barrels goes off: 20 barrels, each within reach of the next,
// among 40 enemy soldiers from the real template. One shot sets off the first; the frame holds
// every blast of the chain, the soldiers' damage and deaths, the effects made and the barrels
// removed at its end. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/enemies/EnemyStatus.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/player/TPS_Controls.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/BarrelManager.h"
#include "game/weapons/Blast.h"
#include "game/weapons/ExplosivesPrefab.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

struct BarrelField {
    eng::test::Harness h;
    BarrelManager* first = nullptr;

    BarrelField(int barrels, int soldiers) {
        begin_run(h.engine());
        StaticVariables::set_mi_CurrentLevel(2);
        GameObject* ground = h.create("Ground");
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {120, 1, 120};
        Navigation::bake(h.scene());
        GameObject* managers = h.create("GameManager");
        managers->add_component<GameManager>();
        auto* waves = managers->add_component<Level_Info>();
        waves->Total_Waves.push_back({"Wave", {}});
        waves->Total_Waves.push_back({"Next", {}});
        GameObject* player = h.create("Player");
        player->tag = "Player";
        player->transform().set_position({0, 0, -40});
        auto* cap = player->add_component<CapsuleCollider>();
        cap->center = {0, 0.9f, 0};
        cap->height = 1.8f;
        cap->radius = 0.35f;
        player->add_component<PlayerManager>();
        player->add_component<TPS_Controls>();

        // Barrels 3 m apart in a 5 x 4 block; soldiers between them, 8 to a row.
        for (int i = 0; i < barrels; ++i) {
            GameObject* b = BuildBarrel(h.scene(), {float(i % 5) * 3.0f, 0, float(i / 5) * 3.0f});
            if (i == 0) first = b->get_component<BarrelManager>();
        }
        for (int i = 0; i < soldiers; ++i) {
            ConstructionBatch batch;
            Vec3 at{float(i % 8) * 1.7f - 0.5f, 0, float(i / 8) * 2.2f + 1.5f};
            GameObject* s = build_enemy_soldier(h.scene());
            s->transform().set_position(at);
            s->get_component<EnemyStatus>()->MaxHealth = 100;
            auto* patrol = s->get_component<EnemyPatrol>();
            for (Vec3 p : {at, at + Vec3{0.5f, 0, 0}}) {
                GameObject* o = h.create("Route");
                o->transform().set_position(p);
                patrol->PatrolBetweenPoints.push_back(o);
            }
            waves->Total_Waves[0].Enemies.push_back(s);
        }
        h.step(3);
    }
};

void BM_BarrelChainFrame(benchmark::State& st) {
    const int barrels = int(st.range(0)), soldiers = int(st.range(1));
    int exploded = 0;
    double blast_us = 0, rest_us = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto field = std::make_unique<BarrelField>(barrels, soldiers);
        st.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        field->first->Explosion_Call();
        const auto t1 = std::chrono::steady_clock::now();
        field->h.step();
        const auto t2 = std::chrono::steady_clock::now();
        st.PauseTiming();
        blast_us += std::chrono::duration<double, std::micro>(t1 - t0).count();
        rest_us += std::chrono::duration<double, std::micro>(t2 - t1).count();
        exploded = barrels - int(find_objects_of_type<BarrelManager>().size());
        field.reset();
        st.ResumeTiming();
    }
    st.counters["exploded"] = exploded;
    // The chain's blasts themselves, and the rest of the frame (effects, deaths, removal).
    st.counters["blasts_us"] = blast_us / double(st.iterations());
    st.counters["rest_us"] = rest_us / double(st.iterations());
}

BENCHMARK(BM_BarrelChainFrame)->Args({20, 40})->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
