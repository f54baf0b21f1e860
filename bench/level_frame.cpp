// Frames of whole level scenes, headless: level 1 with one of its waves fighting, a stress scene
// of many fighting soldiers built the same way, and a whole level-1 run played by the bot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/flat_ground_level.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "game/content/LevelFile.h"
#include "game/content/LevelSpawners.h"
#include "game/enemies/EnemyStatus.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/Level_Info.h"
#include "game/level/PlayerManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Run.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "support/harness.h"
#include "tools/autoplay/bot.h"

using namespace eng;
using namespace game;

namespace {

EngineConfig touch_config() {
    EngineConfig c;
    c.settings.emplace(game::run_settings::Touch, "1");
    return c;
}

struct Level {
    eng::test::Harness h{touch_config()};
    explicit Level(const std::string& scene, bool help_done = true) {
        StaticVariables::set_mi_CurrentLevel(1);
        if (help_done) StaticVariables::set_iHelpDone(1);
        begin_run(h.engine());
        Scenes::load(scene);
        h.step(3);
    }
    static std::vector<EnemyStatus*> wave() {
        std::vector<EnemyStatus*> out;
        if (auto w = Level_Info::myScript.ref())
            for (auto& e : w->Enemies_in_Wave)
                if (e)
                    if (auto* s = e->get_component<EnemyStatus>()) out.push_back(s);
        return out;
    }
    // Kills waves until wave `n` (0-based) is the current one.
    void go_to_wave(int n) {
        for (int guard = 0; guard < 10 && Level_Info::myScript->CurrentWave < n; ++guard) {
            for (EnemyStatus* s : wave()) s->ApplyDamage(1000, 0);
            h.step(2);
        }
        h.run_for(4);  // the dead fade away
    }
    // The current wave fights: alerted, past its alert pause, in its combat patterns.
    void fight() {
        Level_Info::myScript->MakingAlertEnemy();
        h.run_for(3);
    }
    void frame() {
        PlayerManager::myScript->PlayerHealth = 100;  // the soldiers keep shooting
        h.step();
    }
};

// Level 1 with wave `range(0)` fighting (0: three riflemen, 1: four soldiers in cover,
// 2: four soldiers firing and running).
void BM_Level1Frame_WaveFighting(benchmark::State& st) {
    Level l("1_Mud_Envi");
    l.go_to_wave(int(st.range(0)));
    l.fight();
    const int soldiers = int(Level::wave().size());
    for (auto _ : st) l.frame();
    st.counters["soldiers"] = soldiers;
}
BENCHMARK(BM_Level1Frame_WaveFighting)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The same scene with the current wave switched off: what the soldiers add is the difference.
void BM_Level1Frame_NoSoldiers(benchmark::State& st) {
    Level l("1_Mud_Envi");
    l.go_to_wave(2);
    for (EnemyStatus* s : Level::wave()) s->game_object().set_active(false);
    l.h.step(2);
    for (auto _ : st) l.frame();
}
BENCHMARK(BM_Level1Frame_NoSoldiers)->Unit(benchmark::kMicrosecond);

// A level file with `n` soldiers around the player on open, walkable ground, in level 1's three
// patterns by turns: stand and fire, run to cover and fire crouched, fire and run.
std::string stress_level(int n) {
    using nlohmann::json;
    json enemies = json::array();
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * 2.399963f;  // golden angle: an even spread
        const float r = 18.0f + 40.0f * std::sqrt(float(i) / float(std::max(n, 1)));
        const float x = r * std::sin(a), z = r * std::cos(a);
        json e = {{"type", "soldier"},
                  {"position", {x, 0, z}},
                  {"yaw", a * 57.29578f + 180.0f},
                  {"route", {{x, 0, z}, {x * 0.9f, 0, z * 0.9f}}},
                  {"sight_distance", 80}};
        switch (i % 3) {
            case 0:
                e["next_state"] = "StandandFire";
                break;
            case 1:
                e["next_state"] = "Run";
                e["cover"] = {{x * 0.85f, 0, z * 0.85f}};
                break;
            default:
                e["next_state"] = "FiretoRun";
                e["route"] = {{x, 0, z}, {x * 0.9f + 3, 0, z * 0.9f}, {x * 0.8f, 0, z * 0.8f - 3}};
                break;
        }
        enemies.push_back(e);
    }
    json doc = flat_ground_level("StressEnvi", enemies);
    if (n == 0)  // an inert marker holds the wave open, so the level keeps running
        doc["levels"][0]["enemy_waves"][0]["enemies"] = {
            {{"type", "marker"}, {"position", {0, 0, 500}}}};
    return doc.dump();
}

void BM_StressFrame(benchmark::State& st) {
    const int n = int(st.range(0));
    eng::test::Harness h{touch_config()};
    StaticVariables::set_mi_CurrentLevel(1);
    StaticVariables::set_iHelpDone(1);
    begin_run(h.engine());
    LevelSpawners::Current().Enemies["marker"] =
        SpawnerKind{[](LevelReader&, const nlohmann::json&, const std::string&) { return true; },
                    [](Scene& s, const nlohmann::json&, Transform* parent) {
                        GameObject* o = s.create("Marker", parent);
                        o->transform().set_position({0, 0, 500});
                        return o;
                    }};
    auto file = parse_level_file(stress_level(n), "stress.json", "StressEnvi");
    if (!file) {
        st.SkipWithError(file.error.text().c_str());
        return;
    }
    LevelFile level = *file.file;
    Scenes::manager().register_scene("StressEnvi", 90,
                                     [level](Scene& s) { build_level_scene(s, level); });
    Scenes::load("StressEnvi");
    h.step(3);
    if (n > 0) Level_Info::myScript->MakingAlertEnemy();
    h.run_for(3);
    int fighting = 0;
    for (EnemyStatus* s : Level::wave())
        if (s->CurrentEnemyState != EnemyState::Alert && s->CurrentEnemyState != EnemyState::Idle &&
            s->CurrentEnemyState != EnemyState::IdleWalk)
            ++fighting;
    for (auto _ : st) {
        PlayerManager::myScript->PlayerHealth = 100;
        h.step();
    }
    st.counters["soldiers"] = n;
    st.counters["fighting"] = fighting;
    // Frame time per soldier, so sizes compare directly (the frame's fixed part included).
    if (n > 0)
        st.counters["s_per_soldier"] = benchmark::Counter(
            n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StressFrame)
    ->Arg(0)
    ->Arg(12)
    ->Arg(50)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->Unit(benchmark::kMicrosecond);

// A whole level-1 run from a fresh store (help panel included), the bot playing, until the
// level-complete screen: wall time against game time. Argument 1 plays as a player of middling
// skill, to see how long the level takes a person.
void BM_Level1AutoplayRun(benchmark::State& st) {
    const bool average = st.range(0) == 1;
    double game_s = 0, bot_s = 0, frames = 0, health = 0, shots = 0;
    int wins = 0;
    for (auto _ : st) {
        Level l("1_Mud_Envi", false);
        autoplay::Bot bot(average ? autoplay::Bot::average_player() : autoplay::Bot::Settings{});
        const float t0 = Time::unscaled_time();
        for (int f = 0; f < 600 * 60; ++f) {
            auto b0 = std::chrono::steady_clock::now();
            bot.tick();
            bot_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - b0).count();
            l.h.step();
            ++frames;
            auto gm = GameManager::myScript.ref();
            if (gm && gm->LevelComplete_Obj && gm->LevelComplete_Obj->active_in_hierarchy()) {
                ++wins;
                break;
            }
            auto hud = PlayAreaManager::myScript.ref();
            if (hud && hud->Obj_LF && hud->Obj_LF->active_in_hierarchy()) break;
        }
        game_s += Time::unscaled_time() - t0;
        if (auto pm = PlayerManager::myScript.ref()) health += pm->PlayerHealth;
        if (auto gm = GameManager::myScript.ref()) shots += gm->ShootedBulletCount;
    }
    st.counters["game_s"] = benchmark::Counter(game_s, benchmark::Counter::kAvgIterations);
    st.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    st.counters["wins"] = benchmark::Counter(wins, benchmark::Counter::kAvgIterations);
    st.counters["health"] = benchmark::Counter(health, benchmark::Counter::kAvgIterations);
    st.counters["shots"] = benchmark::Counter(shots, benchmark::Counter::kAvgIterations);
    st.counters["bot_us_per_frame"] = frames > 0 ? bot_s / frames * 1e6 : 0;
    // Game seconds per wall second; the iteration time is the wall time of one run.
    st.counters["x_real_time"] = benchmark::Counter(game_s, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Level1AutoplayRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
