#pragma once
// A small battlefield for the enemy soldier tests: flat ground with a navigation mesh, a player
// (tag "Player", collider on the "Guns" layer, health and controller), the game manager and the
// enemy-wave tracker, and soldiers made from the real template.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "game/content/LevelSpawners.h"
#include "game/enemies/EnemyPatrol.h"
#include "game/enemies/EnemyPrefab.h"
#include "game/enemies/EnemyShooting.h"
#include "game/enemies/EnemyStatus.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/player/TPS_Controls.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"

// The tests describe soldiers with designated initializers; GCC warns about every member left
// to its default there.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game::enemy_tests {

struct Soldier {
    eng::GameObject* obj = nullptr;
    EnemyStatus* status = nullptr;
    EnemyPatrol* patrol = nullptr;
    EnemyShooting* shooting = nullptr;
    EnemyState state() const { return status->CurrentEnemyState; }
    eng::Vec3 position() const { return obj->transform().position(); }
};

struct SoldierSetup {
    eng::Vec3 position{0, 0, 0};
    float yaw = 0;  // 0 faces +z
    EnemyState start = EnemyState::IdleWalk;
    EnemyState next = EnemyState::StandandFire;
    std::vector<eng::Vec3> route;  // default: two points beside the soldier
    std::vector<eng::Vec3> cover;
    float sight = 30;
    std::function<void(Soldier&)> tune;
};

class EnemyWorld : public ::testing::Test {
protected:
    eng::test::Harness h;
    eng::GameObject* player = nullptr;
    PlayerManager* pm = nullptr;
    TPS_Controls* pc = nullptr;
    GameManager* gm = nullptr;
    Level_Info* waves = nullptr;

    void SetUp() override {
        // Level 1 caps every hit on the player at 2; the tests measure the soldiers' own values.
        StaticVariables::set_mi_CurrentLevel(2);
        box("Ground", {0, -0.5f, 0}, {80, 1, 80});
        ASSERT_TRUE(eng::Navigation::bake(h.scene()));

        eng::GameObject* managers = h.create("GameManager");
        gm = managers->add_component<GameManager>();
        waves = managers->add_component<Level_Info>();
        waves->Total_Waves.push_back({"Wave 1", {}});

        player = h.create("Player");
        player->tag = "Player";
        player->layer = eng::Layers::name_to_layer("Guns");
        auto* cap = player->add_component<eng::CapsuleCollider>();
        cap->radius = 0.35f;
        cap->height = 1.8f;
        cap->center = {0, 0.9f, 0};
        pm = player->add_component<PlayerManager>();
        pc = player->add_component<TPS_Controls>();
        place_player({0, 0, 20});
    }

    eng::GameObject* box(const std::string& name, eng::Vec3 pos, eng::Vec3 size,
                         const char* layer = "Default") {
        eng::GameObject* g = h.create(name);
        g->layer = std::max(0, eng::Layers::name_to_layer(layer));
        g->transform().set_position(pos);
        g->add_component<eng::BoxCollider>()->size = size;
        return g;
    }

    void place_player(eng::Vec3 p) {
        player->transform().set_position(p);
        eng::Physics::sync_transforms();
    }

    // A soldier listed in `wave` (0: the starting wave) with quiet defaults: no sight of the
    // player unless the test turns towards it, short pauses, a fixed shot interval.
    Soldier soldier(SoldierSetup setup, int wave = 0) {
        Soldier s;
        {
            eng::ConstructionBatch batch;
            s.obj = build_enemy_soldier(h.scene());
            s.obj->transform().set_position(setup.position);
            s.obj->transform().set_rotation(eng::euler(0, setup.yaw, 0));
            s.status = s.obj->get_component<EnemyStatus>();
            s.patrol = s.obj->get_component<EnemyPatrol>();
            s.shooting = s.obj->get_component<EnemyShooting>();
            s.status->CurrentEnemyState = setup.start;
            s.status->NextEnemyState = setup.next;
            if (setup.route.empty())
                setup.route = {setup.position, setup.position + eng::Vec3{4, 0, 0}};
            for (size_t i = 0; i < setup.route.size(); ++i)
                s.patrol->PatrolBetweenPoints.push_back(point("Route", setup.route[i]));
            for (auto& c : setup.cover) s.patrol->CrouchPoints.push_back(point("Cover", c));
            s.patrol->EnemyWaitTime = 1.0f;
            s.shooting->Sight_Distance = setup.sight;
            s.shooting->AlertTime = 0.5f;
            s.shooting->ShootInitialDelay = 0.2f;
            s.shooting->Time_Btwn_Shots_Minval = 0.5f;
            s.shooting->Time_Btwn_Shots_Maxval = 0.5f;
            s.shooting->Player_Offset = 0;
            s.shooting->HurtValue = 4;
            s.shooting->DamageHighRange = 5;
            s.shooting->ReloadTime = 1.5f;
            if (setup.tune) setup.tune(s);
        }
        while (int(waves->Total_Waves.size()) <= wave) waves->Total_Waves.push_back({"Wave", {}});
        waves->Total_Waves[size_t(wave)].Enemies.push_back(s.obj);
        return s;
    }

    eng::GameObject* point(const std::string& name, eng::Vec3 p) {
        eng::GameObject* g = h.create(name);
        g->transform().set_position(p);
        return g;
    }

    // Steps until `done` holds or `seconds` pass; true when it held.
    bool run_until(const std::function<bool()>& done, float seconds) {
        int frames = int(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            h.step();
        }
        return done();
    }
};

}  // namespace game::enemy_tests
