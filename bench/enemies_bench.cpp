// One frame of a battlefield with N enemy soldiers from the real template: patrolling soldiers
// look for the player every frame (view cone and sight line), fighting ones shoot on their
// cadence, and soldiers running to cover check their cover point every 0.01 s.
#include <benchmark/benchmark.h>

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
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

struct Battlefield {
    eng::test::Harness h;
    PlayerManager* pm = nullptr;
    Battlefield(int soldiers, EnemyState state) {
        GameObject* ground = h.create("Ground");
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {120, 1, 120};
        Navigation::bake(h.scene());
        // A wall between the soldiers and the player: every sight check runs its line test and
        // finds the wall, so the wave stays on patrol.
        GameObject* wall = h.create("Wall");
        wall->layer = Layers::name_to_layer("Barrier");
        wall->transform().set_position({0, 1.5f, -10});
        wall->add_component<BoxCollider>()->size = {100, 3, 0.5f};
        GameObject* managers = h.create("GameManager");
        managers->add_component<GameManager>();
        auto* waves = managers->add_component<Level_Info>();
        waves->Total_Waves.push_back({"Wave", {}});
        GameObject* player = h.create("Player");
        player->tag = "Player";
        player->layer = Layers::name_to_layer("Guns");
        player->transform().set_position({0, 0, -20});
        auto* cap = player->add_component<CapsuleCollider>();
        cap->center = {0, 0.9f, 0};
        cap->height = 1.8f;
        cap->radius = 0.35f;
        pm = player->add_component<PlayerManager>();
        player->add_component<TPS_Controls>();
        for (int i = 0; i < soldiers; ++i) {
            ConstructionBatch batch;
            Vec3 at{float(i % 10) * 6 - 27, 0, float(i / 10) * 6};
            GameObject* s = build_enemy_soldier(h.scene());
            s->transform().set_position(at);
            s->transform().set_rotation(euler(0, 180, 0));
            auto* status = s->get_component<EnemyStatus>();
            auto* patrol = s->get_component<EnemyPatrol>();
            status->CurrentEnemyState = state;
            status->NextEnemyState = state;
            for (Vec3 p : {at, at + Vec3{3, 0, 0}}) {
                GameObject* o = h.create("Route");
                o->transform().set_position(p);
                patrol->PatrolBetweenPoints.push_back(o);
            }
            GameObject* c = h.create("Cover");
            c->transform().set_position(at + Vec3{0, 0, 40});  // far: the run never ends
            patrol->CrouchPoints.push_back(c);
            waves->Total_Waves[0].Enemies.push_back(s);
        }
        h.step(2);
        // Fighting states start their cadence or cover run only when entered.
        if (state != EnemyState::IdleWalk) waves->MakingAlertEnemy();
        h.run_for(2);
    }
};

void run(benchmark::State& st, EnemyState state) {
    Battlefield b(int(st.range(0)), state);
    for (auto _ : st) {
        b.pm->PlayerHealth = 100;  // keeps the soldiers shooting
        b.h.step();
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
    st.SetLabel("soldier-frames");
    // Soldiers still in the state they were given when the timing ended.
    int in_state = 0;
    for (auto* s : eng::find_all_with_tag("Enemy"))
        if (auto* status = s->get_component<EnemyStatus>())
            in_state += status->CurrentEnemyState == state ? 1 : 0;
    st.counters["in_state"] = in_state;
}

void BM_EnemyFrame_Patrolling(benchmark::State& st) {
    run(st, EnemyState::IdleWalk);
}
void BM_EnemyFrame_StandAndFire(benchmark::State& st) {
    run(st, EnemyState::StandandFire);
}
void BM_EnemyFrame_RunToCover(benchmark::State& st) {
    run(st, EnemyState::Run);
}

BENCHMARK(BM_EnemyFrame_Patrolling)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyFrame_StandAndFire)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
// A run to cover 40 m away lasts about 11 s: the timed frames (8 s of them) stay inside it.
BENCHMARK(BM_EnemyFrame_RunToCover)
    ->Arg(10)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(480);

}  // namespace

BENCHMARK_MAIN();
