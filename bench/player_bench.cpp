// Player-side costs: one frame of a shipped level with the soldier, rig, guns and HUD; one shot
// from the camera ray to its damage and effects.
#include <benchmark/benchmark.h>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/physics/collider.h"
#include "game/scenes/Run.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/ShotTargets.h"
#include "game/weapons/WeaponManger.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

struct Dummy : EnemyShotTarget {
    void ApplyDamage(float amount, int) override { currentHealth -= amount; }
    void ChangeMeshTo(int) override {}
};

void BM_LevelFrame_WithPlayer(benchmark::State& state) {
    eng::test::Harness h;
    StaticVariables::set_iHelpDone(1);
    StaticVariables::set_mi_CurrentLevel(2);
    begin_run(h.engine());
    Scenes::load("2_Military_Envi");
    h.step(3);
    for (auto _ : state) h.step();
}
BENCHMARK(BM_LevelFrame_WithPlayer)->Unit(benchmark::kMicrosecond);

// A rifle shot that strikes an enemy's body: ray, damage draw, blood and tracer.
void BM_Shot_StrikesEnemy(benchmark::State& state) {
    eng::test::Harness h;
    GameObject* cam = h.create("Camera");
    cam->tag = "MainCamera";
    cam->add_component<Camera>();
    GameObject* target = h.create("Enemy");
    target->tag = "Enemy_Spine";
    target->transform().set_position({0, 0, 10});
    target->add_component<BoxCollider>();
    auto* enemy = target->add_component<Dummy>();
    auto* gun = h.create("Gun")->add_component<WeaponManger>();
    gun->MagazineSize = 1 << 30;
    Prefab fx{"fx", [](Scene& s) {
                  GameObject* o = s.create("fx");
                  destroy(o, 0.1f);
                  return o;
              }};
    gun->BulletLine = fx;
    for (int i = 0; i < 6; ++i) gun->Impacts_Blood.push_back(fx);
    h.step();
    int n = 0;
    for (auto _ : state) {
        gun->Call_Fire();
        enemy->currentHealth = 100;
        if (++n % 64 == 0) h.step();  // let effects and timed calls drain
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Shot_StrikesEnemy);

}  // namespace

BENCHMARK_MAIN();
