// Squad battles: one frame of N against N agents fighting across a field of low walls, and the
// outcome of the shipped 4-against-8 squad level (the human player standing by) over 20 seeds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/navigation.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "game/content/LevelFile.h"
#include "game/level/GameManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/squad/AIproperties.h"
#include "game/squad/SquadPrefab.h"
#include "game/squad/UIcontrol.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "game/tactics/AgentHealth.h"
#include "game/tactics/Brain.h"
#include "game/tactics/TeamRecord.h"
#include "game/weapons/Poolmanager.h"
#include "support/harness.h"

using namespace eng;
using namespace game;

namespace {

// Measures squad fights in two ways. SquadField builds a walled arena, puts two equal sides in it
// and runs the fight until it is under way, and BM_SquadFrame then times single steps of that
// field. BM_SquadLevelOutcome loads a level from its file instead and plays it once per seed until
// one side is empty or a frame limit is reached, gathering wins and durations. Both report through
// benchmark counters, and each harness owns the scene its agents live in, so agent pointers are
// good only while that harness exists.
struct SquadField {
    test::Harness h;
    std::vector<AIproperties*> agents;
    explicit SquadField(int per_side) {
        begin_run(h.engine());
        GameObject* ground = h.create("Ground");
        ground->transform().set_position({0, -0.5f, 0});
        ground->add_component<BoxCollider>()->size = {160, 1, 160};
        int barrier = Layers::name_to_layer("Barrier");
        // Rows of low walls between the two sides: cover to find and sight lines to test.
        for (int row = -2; row <= 2; ++row)
            for (int col = -5; col <= 5; ++col) {
                GameObject* w = h.create("LowWall");
                w->layer = barrier;
                // In C++ the remainder keeps the sign, so row -1 shifts by -4.5 and row 1 by +4.5,
                // while the even rows stay unshifted.
                w->transform().set_position(
                    {float(col) * 9 + (row % 2) * 4.5f, 0.6f, float(row) * 9});
                w->add_component<BoxCollider>()->size = {3, 1.2f, 0.6f};
            }
        // Baked after the ground and walls are in place and before any agent is, so the agents do
        // not count as obstacles.
        Navigation::bake(h.scene());
        h.create("Pool")->add_component<SquadBattleSetup>();  // the bullet pool (no HUD canvas)
        // With 10 a side this gives 5 columns and 2 ranks; with 50 it gives 12 columns and 5
        // ranks, the last holding 2 agents.
        const int columns = std::max(5, per_side / 4);
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < per_side; ++i) {
                GameObject* o = build_squad_agent(h.scene(), 1 + i % 4);
                float x = (float(i % columns) - float(columns - 1) * 0.5f) * 3.0f;
                // Further ranks stand behind the first, away from the enemy: -16, -19 and so on
                // for side 0, and 16, 19 for side 1.
                float z = (side == 0 ? -16.0f : 16.0f) + float(i / columns) * (side == 0 ? -3 : 3);
                o->transform().set_position({x, 0, z});
                o->transform().set_rotation(euler(0, side == 0 ? 0.0f : 180.0f, 0));
                auto* p = o->get_component<AIproperties>();
                p->AIteamtype =
                    side == 0 ? AIproperties::Teamtype::Playerteam : AIproperties::Teamtype::AIteam;
                p->SetTeamsNow();
                // Nobody dies while the frame is measured: the fight goes on at full size.
                o->get_component<tactics::AgentHealth>()->health = 1e9f;
                agents.push_back(p);
            }
        h.run_for(0.5f);
        // A separate loop, so that both sides are complete before the first agent is told to
        // engage.
        for (auto* a : agents) a->SetEngageNow();
        h.run_for(4.0f);  // contact made, cover taken
    }
};

void BM_SquadFrame(benchmark::State& state) {
    // Built outside the timed loop, so the set-up and its 4.5 simulated seconds are not measured.
    SquadField f(int(state.range(0)));
    for (auto _ : state) f.h.step();
    int fighting = 0;
    for (auto* a : f.agents)
        if (a->_Basescriptref && a->_Basescriptref->Target()) ++fighting;
    state.counters["agents"] = double(f.agents.size());
    state.counters["with_target"] = fighting;
    // Rate and invert together give time divided by agent-frames, in seconds: 2 ms a frame with
    // 100 agents gives 0.00002, or 20 microseconds.
    state.counters["us_per_agent"] = benchmark::Counter(
        double(state.iterations()) * double(f.agents.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_SquadFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// The shipped squad level, its human player standing by: who wins and how long it takes.
void BM_SquadLevelOutcome(benchmark::State& state) {
    int player_wins = 0, ai_wins = 0, undecided = 0;
    std::vector<float> times;
    for (auto _ : state) {
        for (int seed = 1; seed <= 20; ++seed) {
            EngineConfig cfg;
            cfg.seed = uint64_t(seed);
            test::Harness h(cfg);
            begin_run(h.engine());
            StaticVariables::set_mi_CurrentLevel(11);
            StaticVariables::set_iHelpDone(1);
            auto file = load_level_file(level_file_path(SceneNames::MilitaryEnvi),
                                        SceneNames::MilitaryEnvi);
            if (!file) {
                state.SkipWithError(file.error.text().c_str());
                return;
            }
            build_level_scene(h.scene(), *file.file);
            h.run_for(1.0f);
            // Taken after the first second has run, so the reported durations leave that second
            // out.
            float start = Time::time();
            // Starts at one each only to let the loop begin; frame 0 replaces both with real
            // counts.
            int alive[2] = {1, 1};
            for (int frame = 0; frame < 300 * 60 && alive[0] && alive[1]; ++frame) {
                h.step();
                // Heads are counted on every 30th frame, so a fight's end can be noticed up to 29
                // frames late.
                if (frame % 30) continue;
                alive[0] = alive[1] = 0;
                for (auto* a : find_objects_of_type<AIproperties>())
                    if (a->_Healthscriptref && !a->_Healthscriptref->Dead())
                        ++alive[int(a->AIteamtype)];
            }
            // Slot 0 is tested first, so a count that finds both sides empty goes to player_wins.
            if (!alive[0])
                ++player_wins;
            else if (!alive[1])
                ++ai_wins;
            else
                ++undecided;
            times.push_back(Time::time() - start);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["player_team_wins"] = player_wins;
    state.counters["ai_team_wins"] = ai_wins;
    state.counters["undecided"] = undecided;
    // With 20 sorted times this is index 10, the upper of the two middle values. Undecided fights
    // are included at their full length.
    state.counters["median_s"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["shortest_s"] = times.empty() ? 0 : times.front();
    state.counters["longest_s"] = times.empty() ? 0 : times.back();
}
// One iteration already plays all 20 seeds, so the library must not choose a larger number.
BENCHMARK(BM_SquadLevelOutcome)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
