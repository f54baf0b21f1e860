// One frame of an air attack: 10 drones and 5 helicopters hovering and shooting at the player,
// 3 bombers on their runs dropping bombs that blast the ground around the player, and the HUD
// minimap tracking all of them.
#include <benchmark/benchmark.h>

#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "game/aircraft/AircraftPrefab.h"
#include "game/hud/Minimap.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

struct AirAttack {
    eng::test::Harness h;
    PlayerManager* pm = nullptr;
    explicit AirAttack(float settle) {
        begin_run(h.engine());
        StaticVariables::set_mi_CurrentLevel(2);
        GameObject* ground = h.create("Ground");
        ground->tag = "Road";
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {300, 1, 300};
        GameObject* player = h.create("Player");
        player->tag = "Player";
        pm = player->add_component<PlayerManager>();
        GameObject* body = h.create("PlayerCollider", &player->transform());
        body->tag = "Player";
        auto* cap = body->add_component<CapsuleCollider>();
        cap->center = {0, 0.9f, 0};
        cap->height = 1.8f;
        cap->radius = 0.35f;
        GameObject* map = h.create("Map");
        map->add_component<RectTransform>()->size_delta = {240, 240};
        map->add_component<Minimap>()->FitTo({-150, -150}, {150, 150});

        auto* waves = h.create("Waves")->add_component<Level_Info>();
        waves->Total_Waves.push_back({"Air", {}});
        for (int i = 0; i < 10; ++i) {
            GameObject* d = BuildDrone(h.scene());
            d->transform().set_position({float(i) * 6 - 27, 12, 50 + float(i % 3) * 5});
            waves->Total_Waves[0].Enemies.push_back(d);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* c = BuildHelicopter(h.scene());
            c->transform().set_position({float(i) * 14 - 28, 22, 80});
            waves->Total_Waves[0].Enemies.push_back(c);
        }
        for (int i = 0; i < 3; ++i)
            BuildBomber(h.scene(), {float(i) * 20 - 20, 28, -110}, {float(i) * 20 - 20, 28, 110});
        h.step(2);
        h.run_for(settle);
    }
};

void run(benchmark::State& st, float settle) {
    AirAttack a(settle);
    for (auto _ : st) {
        a.pm->PlayerHealth = 100;  // keeps the shots hurting
        a.h.step();
    }
    st.SetItemsProcessed(st.iterations() * 18);
    st.SetLabel("aircraft-frames");
}

// Drones and helicopters flying in, bombers on their first approach.
void BM_AircraftFrame_Approach(benchmark::State& st) {
    run(st, 0.9f);
}
// Everyone hovering and shooting, bombs falling and going off.
void BM_AircraftFrame_Attack(benchmark::State& st) {
    run(st, 12.0f);
}

// Two seconds of frames, so it stays in the approach.
BENCHMARK(BM_AircraftFrame_Approach)
    ->Iterations(120)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AircraftFrame_Attack)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
