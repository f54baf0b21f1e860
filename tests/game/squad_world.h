/*
 * Gives a squad test an engine with the squad templates registered, boxes to build with and agents
 * already on a side. A test places its walls, bakes, spawns agents and then steps frames until a
 * condition holds. All of it shares the scene of the one harness, so walls must be in place before
 * the bake.
 */
#pragma once
// A small battlefield for the squad tests: flat ground with a navigation mesh, optional walls,
// and agents made from the real templates with their side set.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/squad/AIproperties.h"
#include "game/squad/SquadPrefab.h"
#include "game/squad/UIcontrol.h"
#include "game/tactics/AgentGun.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/Brain.h"
#include "game/tactics/TeamRecord.h"
#include "support/harness.h"

namespace game::squad_tests {

// Holds plain pointers into the scene and owns nothing. The accessors look the component up
// through obj on every call, so a default-made Agent, whose obj is null, must be filled first.
struct Agent {
    eng::GameObject* obj = nullptr;
    AIproperties* props = nullptr;
    tactics::Brain* brain() const { return obj->get_component<tactics::Brain>(); }
    tactics::AgentGun* gun() const { return obj->get_component<tactics::AgentGun>(); }
    tactics::AgentHealth* health() const { return obj->get_component<tactics::AgentHealth>(); }
    tactics::TeamRecord* record() const { return obj->get_component<tactics::TeamRecord>(); }
    eng::Vec3 position() const { return obj->transform().position(); }
};

class SquadWorld : public ::testing::Test {
protected:
    eng::test::Harness h;

    void SetUp() override {
        register_squad_templates(h.engine());
        // This pointer is static, so without the reset a value left by one test would reach the
        // next.
        UIcontrol::Obj = nullptr;
    }

    eng::GameObject* block(const char* name, eng::Vec3 at, eng::Vec3 size) {
        auto* o = h.create(name);
        o->transform().set_position(at);
        o->add_component<eng::BoxCollider>()->size = size;
        return o;
    }
    // Ground and a bake; call after the walls are placed.
    void bake() {
        block("Ground", {0, -0.5f, 0}, {100, 1, 100});
        // A failed ASSERT_TRUE leaves only this function; the calling test body goes on.
        ASSERT_TRUE(eng::Navigation::bake(h.scene()));
    }

    Agent spawn(AIproperties::Teamtype team, eng::Vec3 at, float yaw = 0, int variant = 1) {
        eng::GameObject* o = build_squad_agent(h.scene(), variant);
        o->transform().set_position(at);
        o->transform().set_rotation(eng::euler(0, yaw, 0));
        auto* p = o->get_component<AIproperties>();
        p->AIteamtype = team;
        // The side must be written first, so that this call finds it in place.
        p->SetTeamsNow();
        return Agent{o, p};
    }

    bool run_until(const std::function<bool()>& done, float seconds) {
        // At 60 steps a second, 0.5 s allows 30 steps, with fractions cut off; the check after the
        // loop covers the last step.
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            h.step();
        }
        return done();
    }
};

}  // namespace game::squad_tests
