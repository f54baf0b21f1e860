#include "app/headless.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/window.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/scenes/LevelFile.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/MyGamePrefs.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "tools/autoplay/bot.h"

namespace {

// A level run with no outcome stops here (game seconds).
constexpr float kDefaultCap = 600.0f;

bool is_level_scene(const std::string& s) {
    return game::SceneNames::IsLevelScene(s);
}

bool shown(const eng::Ref<eng::GameObject>& o) {
    return o && o->active_in_hierarchy();
}

// "win" once a level-complete screen is up, "fail" once a level-fail screen is; else empty.
std::string outcome_now(std::string& page) {
    auto gm = game::GameManager::myScript;
    auto hud = game::PlayAreaManager::myScript;
    const eng::Ref<eng::GameObject> wins[] = {
        gm ? gm->LevelComplete_Obj : eng::Ref<eng::GameObject>{},
        hud ? hud->Obj_LC : eng::Ref<eng::GameObject>{}};
    const eng::Ref<eng::GameObject> fails[] = {gm ? gm->LevelFail_Obj : eng::Ref<eng::GameObject>{},
                                               hud ? hud->Obj_LF : eng::Ref<eng::GameObject>{}};
    for (auto& o : wins)
        if (shown(o)) {
            page = o->name;
            return "win";
        }
    for (auto& o : fails)
        if (shown(o)) {
            page = o->name;
            return "fail";
        }
    return {};
}

void fill_statistics(RunSummary& s) {
    if (auto gm = game::GameManager::myScript) {
        s.kills = gm->TotalKills;
        s.head_shots = gm->HeadShotCount;
        s.shots_fired = gm->ShootedBulletCount;
        s.accuracy = gm->Accuracy;
        if (s.outcome == "fail" && gm->LevelFail_Obj) {
            // The game-manager fail screen carries the reason line.
            if (auto* line = gm->LevelFail_Obj->find_child("Text_LF"))
                if (auto* t = line->get_component<eng::Text>()) s.reason = t->text;
        }
    }
    if (s.outcome == "fail" && s.reason.empty()) {
        auto timer = game::TimerScript::myScript;
        bool time_up = timer && timer->TimerTimeInSec <= 0;
        s.reason = time_up ? "Time Up!" : "You Dead!";
    }
    if (auto pm = game::PlayerManager::myScript) s.health = pm->PlayerHealth;
}

void fill_store(RunSummary& s) {
    using game::MyGamePrefs;
    s.coins = game::StaticVariables::mi_TotalCoins();
    s.unlocked_levels = eng::Prefs::get_int(MyGamePrefs::UnlockedLevels, 0);
    s.unlocked_levels_menu = game::StaticVariables::mi_UnlockedLevels();
    s.medals = eng::Prefs::get_int(MyGamePrefs::TotalBadge, 0);
    s.cash = eng::Prefs::get_int(MyGamePrefs::TotalCash, 0);
    if (s.level > 0)
        s.stars = eng::Prefs::get_string(game::GameManager::StarRecordKey(s.level), "");
}

// Rounds for printing, so the summary reads the same on every run of a seed.
double r3(float v) {
    return std::round(double(v) * 1000.0) / 1000.0;
}

}  // namespace

std::string RunSummary::json() const {
    nlohmann::json j;
    j["scene"] = scene;
    j["level"] = level;
    j["seed"] = seed;
    j["autoplay"] = autoplay;
    j["outcome"] = outcome;
    j["reason"] = reason;
    j["page"] = page;
    j["game_time"] = r3(game_time);
    j["level_time"] = r3(level_time);
    j["frames"] = frames;
    j["health"] = r3(health);
    j["kills"] = kills;
    j["head_shots"] = head_shots;
    j["shots_fired"] = shots_fired;
    j["accuracy"] = r3(accuracy);
    j["coins"] = coins;
    j["unlocked_levels"] = unlocked_levels;
    j["unlocked_levels_menu"] = unlocked_levels_menu;
    j["medals"] = medals;
    j["cash"] = cash;
    j["stars"] = stars;
    return j.dump();
}

std::string RunSummary::text() const {
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "scene %s, level %d, seed %llu%s\n"
                  "outcome: %s%s%s%s%s\n"
                  "level time: %.2f s (game time %.2f s, %lld frames)\n"
                  "health: %.0f\n"
                  "kills: %d, head shots: %d, shots fired: %d, accuracy: %.1f%%\n"
                  "coins: %d, unlocked levels: %d (menu %d), medals: %d, cash: %d, stars: %s\n",
                  scene.c_str(), level, seed, autoplay ? " (autoplay)" : "", outcome.c_str(),
                  reason.empty() ? "" : " - ", reason.c_str(), page.empty() ? "" : ", page ",
                  page.c_str(), level_time, game_time, frames, health, kills, head_shots,
                  shots_fired, accuracy, coins, unlocked_levels, unlocked_levels_menu, medals, cash,
                  stars.empty() ? "-" : stars.c_str());
    return buf;
}

int run_headless(const Options& given) {
    Options opt = given;
    if (opt.demo) {
        // The demo: the bot plays level 1; the player's own progress is left alone.
        opt.autoplay = true;
        if (opt.scene.empty()) opt.scene = game::SceneNames::MudEnvi;
        if (opt.level == 0) opt.level = 1;
    }
    eng::EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = opt.seed;
    cfg.prefs = eng::EngineConfig::PrefsKind::File;
    cfg.prefs_path = opt.prefs;
    if (opt.demo && opt.prefs.empty()) cfg.prefs = eng::EngineConfig::PrefsKind::Memory;
    put_run_settings(opt, cfg);
    // The bot plays the phone's on-screen controls.
    if (opt.autoplay) cfg.settings[game::run_settings::Touch] = "1";
    eng::Engine engine(cfg);
    // A screenshot run lays out its canvases for the picture's size from the first frame.
    if (!opt.screenshot.empty()) eng::Screen::set_size(opt.width, opt.height);
    game::begin_run(engine);
    if (opt.level > 0) game::StaticVariables::set_mi_CurrentLevel(opt.level);
    const std::string start = opt.scene.empty() ? game::SceneNames::Start : opt.scene;
    if (std::string bad = game::check_scene_content(start); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;  // bad content is bad input, like a bad option
    }
    if (is_level_scene(start)) {
        const int want = game::StaticVariables::mi_CurrentLevel();
        auto file = game::load_level_file(game::level_file_path(start), start);
        if (file && !file.file->find(want)) {
            std::fprintf(stderr, "strikepoint: scene %s has no level %d\n", start.c_str(), want);
            return 2;
        }
    }
    if (!engine.scenes().load(start)) {
        std::fprintf(stderr, "strikepoint: unknown scene '%s'\n", start.c_str());
        return 2;
    }
    engine.step();  // switches to the start scene

    RunSummary s;
    s.scene = start;
    s.seed = opt.seed;
    s.autoplay = opt.autoplay;
    const bool level = is_level_scene(start);
    if (level) s.level = game::StaticVariables::mi_CurrentLevel();

    if (!level) {
        // Menus and utility scenes: a fixed stretch of game time.
        float seconds = opt.seconds >= 0 ? opt.seconds : (opt.demo ? 10.0f : 5.0f);
        engine.run_for(seconds);
    } else {
        const float cap = opt.seconds >= 0 ? opt.seconds : kDefaultCap;
        const float dt = cfg.fixed_frame_time;
        const long long max_frames = (long long)(cap / dt + 0.5f);
        const float level_start = eng::Time::time();
        std::unique_ptr<autoplay::Bot> bot;
        if (opt.autoplay) {
            autoplay::Bot::Settings bs;
            if (std::getenv("STRIKEPOINT_BOT_TRACE"))
                bs.trace = [](const std::string& l) {
                    std::fprintf(stderr, "bot %s\n", l.c_str());
                };
            bot = std::make_unique<autoplay::Bot>(bs);
        }
        for (long long f = 0; f < max_frames && !engine.quit_requested(); ++f) {
            if (bot) bot->tick();
            engine.step();
            if (engine.scenes().active_name() != start) break;
            s.outcome = outcome_now(s.page);
            if (!s.outcome.empty()) break;
        }
        if (s.outcome.empty())
            s.outcome = engine.scenes().active_name() == start ? "timeout" : "left the level";
        s.level_time = eng::Time::time() - level_start;
        fill_statistics(s);
    }
    s.game_time = engine.clock().unscaled_time;
    s.frames = (long long)engine.clock().frame;
    fill_store(s);

    if (!opt.screenshot.empty()) {
        int rc = write_screenshot(opt);
        if (rc != 0) return rc;
    }
    std::fputs(opt.json ? (s.json() + "\n").c_str() : s.text().c_str(), stdout);
    if (!level) return 0;
    return s.outcome == "win" ? 0 : 1;
}
