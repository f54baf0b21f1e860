#include "app/headless.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "app/window.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input_log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/net/http.h"
#include "engine/prefs/prefs.h"
#include "engine/sdk/ad_house.h"
#include "game/ads/AdManager.h"
#include "game/content/LevelFile.h"
#include "game/hud/PlayAreaManager.h"
#include "game/level/GameManager.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerManager.h"
#include "game/level/TimerScript.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/ServiceInstaller.h"
#include "game/state/Progress.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"
#include "game/weapons/VulcanManager.h"
#include "game/weapons/WeaponManger.h"
#include "tools/autoplay/bot.h"

namespace {

// Wall seconds a run waits at most, in all, for transfers to finish (see settle_transfers).
constexpr double kHeadlessTransferWait = 3.0;

// A level run with no outcome stops here (game seconds).
constexpr float kDefaultCap = 600.0f;

bool is_level_scene(const std::string& s) {
    return game::SceneNames::IsLevelScene(s);
}

bool shown(const eng::Ref<eng::GameObject>& o) {
    return o && o->active_in_hierarchy();
}

}  // namespace

std::string level_outcome_now(std::string& page) {
    auto gm = game::GameManager::myScript.ref();
    auto hud = game::PlayAreaManager::myScript.ref();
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

void fill_level_statistics(RunSummary& s) {
    s.gun_shots = 0;
    for (auto& o : eng::Engine::current().scenes().active().objects())
        if (auto* v = o ? o->get_component<game::VulcanManager>() : nullptr)
            if (auto* w =
                    v->Vulcan_Gun ? v->Vulcan_Gun->get_component<game::WeaponManger>() : nullptr)
                s.gun_shots += w->FiredBullets;
    if (auto gm = game::GameManager::myScript.ref()) {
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
        auto timer = game::TimerScript::myScript.ref();
        bool time_up = timer && timer->TimerTimeInSec <= 0;
        s.reason = time_up ? "Time Up!" : "You Dead!";
    }
    if (auto pm = game::PlayerManager::myScript.ref()) s.health = pm->PlayerHealth;
}

void fill_store_figures(RunSummary& s) {
    using game::Progress;
    s.coins = Progress::Coins();
    // What level selection opens; the game manager's own unlock record lags behind it (levels
    // won by their targets never write it) and is read by nothing.
    s.unlocked_levels = Progress::OpenLevels();
    s.medals = Progress::Medals();
    s.cash = Progress::Cash();
    if (s.level > 0) s.stars = Progress::StarRecord(game::GameManager::StarRecordKey(s.level));
}

namespace {

// Rounds for printing, so the summary reads the same on every run of a seed.
double r3(float v) {
    return std::round(double(v) * 1000.0) / 1000.0;
}

}  // namespace

namespace {

nlohmann::json level_played_json(const RunSummary& l) {
    return {{"scene", l.scene},
            {"level", l.level},
            {"outcome", l.outcome},
            {"reason", l.reason},
            {"page", l.page},
            {"game_time", r3(l.game_time)},
            {"level_time", r3(l.level_time)},
            {"health", r3(l.health)},
            {"kills", l.kills},
            {"head_shots", l.head_shots},
            {"shots_fired", l.shots_fired},
            {"gun_shots", l.gun_shots},
            {"accuracy", r3(l.accuracy)}};
}

}  // namespace

std::string RunSummary::json() const {
    nlohmann::json j;
    if (!start_scene.empty()) {
        j["start_scene"] = start_scene;
        j["levels"] = nlohmann::json::array();
        for (auto& l : levels_played) j["levels"].push_back(level_played_json(l));
    }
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
    j["gun_shots"] = gun_shots;
    j["accuracy"] = r3(accuracy);
    j["coins"] = coins;
    j["unlocked_levels"] = unlocked_levels;
    j["medals"] = medals;
    j["cash"] = cash;
    j["stars"] = stars;
    j["ads_shown"] = ads_shown;
    j["videos_rewarded"] = videos_rewarded;
    j["banners_shown"] = banners_shown;
    j["advert_on_screen"] = advert_on_screen;
    return j.dump();
}

std::string RunSummary::text() const {
    std::string out;
    if (!levels_played.empty()) {
        out = "started in " + start_scene + ", " + std::to_string(levels_played.size()) +
              (levels_played.size() == 1 ? " level" : " levels") + " played\n";
        for (auto& l : levels_played) {
            char line[400];
            std::snprintf(line, sizeof line,
                          "  level %d (%s): %s%s%s, level time %.2f s, kills %d, shots fired %d\n",
                          l.level, l.scene.c_str(), l.outcome.c_str(),
                          l.reason.empty() ? "" : " - ", l.reason.c_str(), l.level_time, l.kills,
                          l.shots_fired);
            out += line;
        }
    }
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "scene %s, level %d, seed %llu%s\n"
                  "outcome: %s%s%s%s%s\n"
                  "level time: %.2f s (game time %.2f s, %lld frames)\n"
                  "health: %.0f\n"
                  "kills: %d, head shots: %d, shots fired: %d, accuracy: %.1f%%\n"
                  "coins: %d, unlocked levels: %d, medals: %d, cash: %d, stars: %s\n"
                  "adverts shown: %d, videos rewarded: %d, banners shown: %d\n",
                  scene.c_str(), level, seed, autoplay ? " (autoplay)" : "", outcome.c_str(),
                  reason.empty() ? "" : " - ", reason.c_str(), page.empty() ? "" : ", page ",
                  page.c_str(), level_time, game_time, frames, health, kills, head_shots,
                  shots_fired, accuracy, coins, unlocked_levels, medals, cash,
                  stars.empty() ? "-" : stars.c_str(), ads_shown, videos_rewarded, banners_shown);
    return out + buf;
}

namespace {

// Follows the levels a run enters from the menus: where each starts, its outcome, its figures.
class LevelFollower {
public:
    explicit LevelFollower(RunSummary& s) : s_(s) {}

    void after_frame(eng::Engine& engine) {
        const std::string now = engine.scenes().active_name();
        if (in_level_ && now != cur_.scene) close("left the level");
        if (!in_level_ && is_level_scene(now)) {
            in_level_ = true;
            cur_ = RunSummary{};
            cur_.scene = now;
            cur_.level = game::StaticVariables::mi_CurrentLevel();
            cur_.outcome.clear();
            started_ = eng::Time::unscaled_time();
        }
        if (!in_level_ || !cur_.outcome.empty()) return;
        std::string page;
        std::string outcome = level_outcome_now(page);
        cur_.level_time = eng::Time::unscaled_time() - started_;
        cur_.game_time = engine.clock().unscaled_time;
        if (!outcome.empty()) {
            cur_.outcome = outcome;
            cur_.page = page;
        }
        // Kept up to date while the level is up: once it is left, its objects are gone.
        fill_level_statistics(cur_);
    }

    void finish(eng::Engine&) {
        if (in_level_) close("timeout");
        if (s_.levels_played.empty()) return;
        const RunSummary& last = s_.levels_played.back();
        s_.scene = last.scene;
        s_.level = last.level;
        s_.outcome = last.outcome;
        s_.reason = last.reason;
        s_.page = last.page;
        s_.level_time = last.level_time;
        s_.health = last.health;
        s_.kills = last.kills;
        s_.head_shots = last.head_shots;
        s_.shots_fired = last.shots_fired;
        s_.gun_shots = last.gun_shots;
        s_.accuracy = last.accuracy;
    }

private:
    void close(const char* no_outcome) {
        in_level_ = false;
        if (cur_.outcome.empty()) cur_.outcome = no_outcome;
        s_.levels_played.push_back(cur_);
    }

    RunSummary& s_;
    RunSummary cur_;
    bool in_level_ = false;
    float started_ = 0;
};

}  // namespace

nlohmann::json run_header(const Options& opt, const eng::EngineConfig& cfg, eng::Engine& engine) {
    nlohmann::json store = nlohmann::json::array();
    for (auto& [k, v] : engine.prefs().all()) {
        if (v.type == eng::PrefsBackend::Type::Int)
            store.push_back({k, "int", v.i});
        else if (v.type == eng::PrefsBackend::Type::Float)
            store.push_back({k, "float", v.f});
        else
            store.push_back({k, "string", v.s});
    }
    return {{"scene", opt.scene},
            {"level", opt.level},
            {"seed", opt.seed},
            {"autoplay", opt.autoplay},
            {"touch", opt.touch},
            {"dev_keys", opt.dev_keys},
            {"headless", cfg.headless},
            {"seconds", opt.seconds},
            {"width", opt.width},
            {"height", opt.height},
            {"screen", {eng::Screen::width(), eng::Screen::height()}},
            {"settings", cfg.settings},
            {"store", std::move(store)}};
}

std::string replay_options(const nlohmann::json& run, Options& opt, eng::EngineConfig& cfg,
                           std::vector<std::pair<std::string, eng::PrefsBackend::Value>>& store,
                           int screen[2]) {
    auto need = [&](const char* key, bool ok) -> std::string {
        return ok ? std::string() : std::string("run.") + key + ": missing or out of range";
    };
    auto has = [&](const char* key, auto check) { return run.contains(key) && check(run[key]); };
    std::string bad;
    auto fail_if = [&](const char* key, bool ok) {
        if (bad.empty()) bad = need(key, ok);
    };
    fail_if("scene", has("scene", [](auto& v) { return v.is_string() && !v.empty(); }));
    fail_if("level", has("level", [](auto& v) {
                return v.is_number_integer() && v.template get<int64_t>() >= 0 &&
                       v.template get<int64_t>() <= 15;
            }));
    fail_if("seed", has("seed", [](auto& v) { return v.is_number_unsigned(); }));
    for (const char* k : {"autoplay", "touch", "dev_keys", "headless"})
        fail_if(k, has(k, [](auto& v) { return v.is_boolean(); }));
    // -1: until the run ends; else game seconds, as --seconds takes them.
    fail_if("seconds", has("seconds", [](auto& v) {
                return v.is_number() && std::isfinite(v.template get<double>()) &&
                       (v.template get<double>() == -1 ||
                        (v.template get<double>() >= 0 && v.template get<double>() <= 1e6));
            }));
    for (const char* k : {"width", "height"})
        fail_if(k, has(k, [](auto& v) {
                    return v.is_number_integer() && v.template get<int64_t>() >= 64 &&
                           v.template get<int64_t>() <= 16384;
                }));
    fail_if("screen", has("screen", [](auto& v) {
                if (!v.is_array() || v.size() != 2) return false;
                for (auto& n : v)
                    if (!n.is_number_integer() || n.template get<int64_t>() < 1 ||
                        n.template get<int64_t>() > 16384)
                        return false;
                return true;
            }));
    fail_if("settings", has("settings", [](auto& v) {
                if (!v.is_object()) return false;
                for (auto& a : v)
                    if (!a.is_string()) return false;
                return true;
            }));
    fail_if("store", has("store", [](auto& v) { return v.is_array(); }));
    if (!bad.empty()) return bad;
    opt.scene = run["scene"].get<std::string>();
    opt.level = run["level"].get<int>();
    opt.seed = run["seed"].get<uint64_t>();
    opt.autoplay = run["autoplay"].get<bool>();
    opt.touch = run["touch"].get<bool>();
    opt.dev_keys = run["dev_keys"].get<bool>();
    opt.seconds = run["seconds"].get<float>();
    if (!opt.size_given) {
        opt.width = run["width"].get<int>();
        opt.height = run["height"].get<int>();
    }
    opt.demo = false;
    cfg.headless = run["headless"].get<bool>();
    cfg.settings = run["settings"].get<std::map<std::string, std::string>>();
    screen[0] = run["screen"][0].get<int>();
    screen[1] = run["screen"][1].get<int>();
    for (auto& row : run["store"]) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string())
            return "run.store: each entry is [key, type, value]";
        eng::PrefsBackend::Value v;
        std::string type = row[1].get<std::string>();
        if (type == "int" && row[2].is_number_integer()) {
            v.type = eng::PrefsBackend::Type::Int;
            v.i = row[2].get<long long>();
        } else if (type == "float" && row[2].is_number() && std::isfinite(row[2].get<double>())) {
            v.type = eng::PrefsBackend::Type::Float;
            v.f = row[2].get<double>();
        } else if (type == "string" && row[2].is_string()) {
            v.type = eng::PrefsBackend::Type::String;
            v.s = row[2].get<std::string>();
        } else {
            return "run.store: '" + row[0].get<std::string>() + "' has a bad value";
        }
        store.emplace_back(row[0].get<std::string>(), std::move(v));
    }
    return {};
}

int run_headless(const Options& given, const FrameHook& hook) {
    Options opt = given;
    eng::EngineConfig cfg;
    cfg.headless = true;
    std::vector<std::pair<std::string, eng::PrefsBackend::Value>> store;
    int screen[2] = {0, 0};
    const bool replay = !opt.replay.empty();
    eng::ReplayFile doc;
    if (replay) {
        std::string err;
        if (!eng::InputLog::load(opt.replay, doc, &err)) {
            std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
            return 2;
        }
        if (std::string bad = replay_options(doc.run, opt, cfg, store, screen); !bad.empty()) {
            std::fprintf(stderr, "strikepoint: %s: %s\n", opt.replay.c_str(), bad.c_str());
            return 2;
        }
    }
    if (opt.demo) {
        // The demo: the bot plays level 1; the player's own progress is left alone.
        opt.autoplay = true;
        if (opt.scene.empty()) opt.scene = game::SceneNames::MudEnvi;
        if (opt.level == 0) opt.level = 1;
    }
    cfg.seed = opt.seed;
    // A replay starts from the store the recording started from, and leaves the player's alone.
    cfg.prefs = replay ? eng::EngineConfig::PrefsKind::Memory : eng::EngineConfig::PrefsKind::File;
    cfg.prefs_path = opt.prefs;
    cfg.nav_cache_folder = eng::default_nav_cache_folder();
    if (opt.demo && opt.prefs.empty()) cfg.prefs = eng::EngineConfig::PrefsKind::Memory;
    if (!replay) {
        put_run_settings(opt, cfg);
        // The bot plays the phone's on-screen controls.
        if (opt.autoplay) cfg.settings[game::run_settings::Touch] = "1";
    }
    eng::Engine engine(cfg);
    if (replay) {
        for (auto& [k, v] : store) engine.prefs().write(k, v);
        eng::Screen::set_size(screen[0], screen[1]);
    } else if (!opt.screenshot.empty()) {
        // A screenshot run lays out its canvases for the picture's size from the first frame.
        eng::Screen::set_size(opt.width, opt.height);
    }
    if (opt.scene.empty()) opt.scene = game::SceneNames::Start;
    if (replay) {
        std::string err;
        if (!eng::InputLog::start_replay(std::move(doc), &err)) {
            std::fprintf(stderr, "strikepoint: %s: %s\n", opt.replay.c_str(), err.c_str());
            return 2;
        }
    } else if (!opt.record.empty()) {
        eng::InputLog::start_recording(run_header(opt, cfg, engine));
    }
    struct StopLog {
        ~StopLog() { eng::InputLog::stop(); }
    } stop_log;
    game::begin_run(engine);
    if (opt.level > 0) game::StaticVariables::set_mi_CurrentLevel(opt.level);
    const std::string start = opt.scene;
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
    // Nobody presses close on a headless run: the advert pages close themselves.
    eng::sdk::ad_house().settings().auto_close_after = 1.0f;
    if (is_level_scene(start)) {
        // A level played on its own still has the first scene's services (the ad runner and
        // its networks, analytics); the menu is not what follows, and the launch is over.
        eng::GameObject* services = game::install_services(engine.scenes().active());
        if (auto* ads = services->get_component<game::AdManager>()) {
            ads->IsMenuLoaded = true;
            ads->IsShowLaunchAppOpenAdFirstTime = false;
        }
    }
    if (!engine.scenes().load(start)) {
        std::fprintf(stderr, "strikepoint: unknown scene '%s'\n", start.c_str());
        return 2;
    }

    const float fixed = cfg.fixed_frame_time;
    std::unique_ptr<autoplay::Bot> bot;
    std::string shot_error;
    bool stopped = false;
    double transfer_wait = kHeadlessTransferWait;
    // One frame: the bot or the recording drives the input, then the engine steps.
    auto frame = [&] {
        if (bot) bot->tick();
        settle_transfers(transfer_wait);
        float dt = replay ? eng::InputLog::feed_next_frame(fixed) : fixed;
        engine.step(dt);
        eng::InputLog::note_frame(dt);
        if (opt.screenshot_at > 0 && (long long)engine.clock().frame == opt.screenshot_at) {
            Options shot = opt;
            if (shot.screenshot.empty())
                shot.screenshot = "replay-frame-" + std::to_string(opt.screenshot_at) + ".png";
            // The picture is taken at the run's own screen size unless asked otherwise, and the
            // run goes on at that size: the layout decides where each recorded touch lands.
            const int sw = eng::Screen::width(), sh = eng::Screen::height();
            if (!opt.size_given) {
                shot.width = sw;
                shot.height = sh;
            }
            if (write_screenshot(shot) != 0) shot_error = shot.screenshot;
            eng::Screen::set_size(sw, sh);
        }
        if (hook && !hook()) stopped = true;
    };
    const long long recorded = replay ? (long long)eng::InputLog::replay_frames() : -1;
    frame();  // switches to the start scene

    RunSummary s;
    s.scene = start;
    s.seed = opt.seed;
    s.autoplay = opt.autoplay;
    const bool level = is_level_scene(start);
    if (level) s.level = game::StaticVariables::mi_CurrentLevel();
    // A windowed recording ran on past the outcome: its replay plays every recorded frame.
    const bool stop_at_outcome = !replay || cfg.headless;

    if (!level) {
        // Menus and utility scenes: a fixed stretch of game time, or the recording's frames.
        // Levels entered on the way (a window session goes from the menu into a level) are
        // followed as they are played.
        float seconds = opt.seconds >= 0 ? opt.seconds : (opt.demo ? 10.0f : 5.0f);
        long long frames = recorded >= 0 ? recorded - 1 : (long long)(seconds / fixed + 0.5f);
        s.start_scene = start;
        LevelFollower follow(s);
        for (long long f = 0; f < frames && !engine.quit_requested() && !stopped; ++f) {
            frame();
            follow.after_frame(engine);
        }
        follow.finish(engine);
    } else {
        const float cap = opt.seconds >= 0 ? opt.seconds : kDefaultCap;
        const long long max_frames = recorded >= 0 ? recorded - 1 : (long long)(cap / fixed + 0.5f);
        const float level_start = eng::Time::time();
        if (opt.autoplay && !replay) {
            // The bot plays as a person of average skill would, so a run says what a player meets.
            autoplay::Bot::Settings bs = autoplay::Bot::average_player();
            if (std::getenv("STRIKEPOINT_BOT_TRACE"))
                bs.trace = [](const std::string& l) {
                    std::fprintf(stderr, "bot %s\n", l.c_str());
                };
            bot = std::make_unique<autoplay::Bot>(bs);
        }
        s.outcome.clear();  // a run that ends before any outcome is a timeout
        std::string page;
        for (long long f = 0; f < max_frames && !engine.quit_requested() && !stopped; ++f) {
            frame();
            if (engine.scenes().active_name() != start) break;
            std::string now = level_outcome_now(page);
            if (!now.empty() && s.outcome.empty()) {
                s.outcome = now;
                s.page = page;
                s.level_time = eng::Time::time() - level_start;
                fill_level_statistics(s);
                if (stop_at_outcome) break;
            }
        }
        if (s.outcome.empty()) {
            s.outcome = engine.scenes().active_name() == start ? "timeout" : "left the level";
            s.level_time = eng::Time::time() - level_start;
            fill_level_statistics(s);
        }
    }
    s.game_time = engine.clock().unscaled_time;
    s.frames = (long long)engine.clock().frame;
    fill_store_figures(s);
    if (auto* house = engine.find_subsystem<eng::sdk::AdHouse>()) {
        s.ads_shown = house->tally().full_screen_shown;
        s.videos_rewarded = house->tally().rewards_earned;
        s.banners_shown = house->tally().banners_shown;
        using K = eng::sdk::AdHouse::PageKind;
        if (house->page_showing())
            s.advert_on_screen = house->page_kind() == K::Rewarded  ? "rewarded"
                                 : house->page_kind() == K::AppOpen ? "app-open"
                                                                    : "interstitial";
    }

    if (!opt.record.empty()) {
        std::string err;
        if (!eng::InputLog::save(opt.record, &err)) {
            std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
            return 1;
        }
    }
    if (!shot_error.empty()) return 1;
    if (opt.screenshot_at > 0 && (long long)engine.clock().frame < opt.screenshot_at) {
        std::fprintf(stderr, "strikepoint: the replay ends at frame %lld, before frame %lld\n",
                     (long long)engine.clock().frame, opt.screenshot_at);
        return 1;
    }
    if (!opt.screenshot.empty() && opt.screenshot_at <= 0) {
        int rc = write_screenshot(opt);
        if (rc != 0) return rc;
    }
    std::fputs(opt.json ? (s.json() + "\n").c_str() : s.text().c_str(), stdout);
    if (!level) return 0;
    return s.outcome == "win" ? 0 : 1;
}

void settle_transfers(double& budget) {
    if (budget <= 0 || eng::Http::pending() == 0) return;
    const auto from = std::chrono::steady_clock::now();
    eng::Http::settle(budget);
    budget -= std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}
