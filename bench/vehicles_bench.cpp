// One frame of a field of gun trucks and tanks from the real templates, all in range and firing
// at the player every 5 s: each vehicle's range check and wheel spin, shells in flight testing
// their path and bursting at the player, muzzle flashes and bursts simulating. The goal is
// under 0.5 ms a frame for 10 tanks and 10 gun trucks.
#include <benchmark/benchmark.h>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerManager.h"
#include "game/state/StaticVariables.h"
#include "game/vehicles/VehiclesPrefab.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

struct VehicleField {
    eng::test::Harness h;
    PlayerManager* pm = nullptr;
    explicit VehicleField(int each) {
        StaticVariables::set_iHelpDone(1);
        StaticVariables::set_mi_CurrentLevel(2);
        GameObject* ground = h.create("Ground");
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {300, 1, 300};
        h.create("GameManager")->add_component<GameManager>();
        GameObject* player = h.create("Player");
        player->tag = "Player";
        auto* rb = player->add_component<Rigidbody>();
        rb->is_kinematic = true;
        rb->use_gravity = false;
        GameObject* body = h.create("PlayerCollider", &player->transform());
        auto* cap = body->add_component<CapsuleCollider>();
        cap->center = {0, 0.9f, 0};
        cap->height = 1.8f;
        cap->radius = 0.35f;
        pm = player->add_component<PlayerManager>();
        // Two rows on an arc in front of the player, 25 to 40 m away.
        for (int i = 0; i < each * 2; ++i) {
            const float a = (-60.0f + 120.0f * float(i) / float(each * 2 - 1)) * kDeg2Rad;
            const float r = i % 2 ? 40.0f : 25.0f;
            const Vec3 at{r * std::sin(a), 0, r * std::cos(a)};
            const float yaw = glm::degrees(std::atan2(-at.x, -at.z));
            ConstructionBatch batch;
            if (i % 2) {
                PanzerDef d;
                d.position = at;
                d.yaw = yaw;
                d.health = 1e9f;
                BuildPanzer(h.scene(), d, nullptr);
            } else {
                GunTruckDef d;
                d.position = at;
                d.yaw = yaw;
                d.health = 1e9f;
                BuildGunTruck(h.scene(), d, nullptr);
            }
        }
        // Past the first volley, so shells and bursts are about.
        h.run_for(3);
    }
};

void BM_VehicleFrame_Firing(benchmark::State& st) {
    VehicleField f(int(st.range(0)));
    for (auto _ : st) {
        f.pm->PlayerHealth = 100;  // keeps the vehicles shooting at a living player
        f.h.step();
    }
    st.SetItemsProcessed(st.iterations() * st.range(0) * 2);
    st.SetLabel("vehicle-frames");
}

BENCHMARK(BM_VehicleFrame_Firing)->Arg(10)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
