/*
 * Turns command-line options into an engine configuration, opens the first scene, steps the engine
 * and collects the run's figures. For a replay, replay_options first checks the recorded header
 * and lays it over the options and configuration, and RunSession::replay then puts the recorded
 * store and screen size into the engine. run_header writes the keys that replay_options demands,
 * so the two have to change together. A session copies its options and configuration when it is
 * built, so whatever alters them has to run earlier. The input log, the screen size and the custom
 * level are reached through static or free functions and are shared by the whole process.
 */
#include "app/run_session.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/camera.h"
#include "engine/core/scenes.h"
#include "engine/nav/nav_mesh.h"
#include "engine/net/http.h"
#include "engine/render/offscreen.h"
#include "engine/sdk/ad_house.h"
#include "game/ads/AdManager.h"
#include "game/content/LevelFile.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/services/ServiceInstaller.h"
#include "game/state/RunSettings.h"
#include "game/state/StaticVariables.h"

eng::EngineConfig session_config(const Options& opt, const SessionKind& kind) {
    eng::EngineConfig cfg;
    cfg.headless = kind.headless;
    cfg.seed = opt.seed;
    cfg.prefs = kind.memory_store ? eng::EngineConfig::PrefsKind::Memory
                                  : eng::EngineConfig::PrefsKind::File;
    cfg.prefs_path = opt.prefs;
    if (kind.nav_cache) cfg.nav_cache_folder = eng::default_nav_cache_folder();
    if (kind.run_settings) put_run_settings(opt, cfg);
    // Assigned after put_run_settings, so the bot gets touch controls whatever the options put
    // under this key.
    if (kind.bot_controls) cfg.settings[game::run_settings::Touch] = "1";
    cfg.log_level = kind.log_level;
    return cfg;
}

// The store rows and the screen size are read from the live engine at the moment of the call, so
// they describe the start of a run only if no frame has changed them yet. "width" and "height" are
// the requested size, "screen" the actual one.
nlohmann::json run_header(const Options& opt, const eng::EngineConfig& cfg, eng::Engine& engine) {
    nlohmann::json store = eng::InputLog::store_rows(engine);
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

// Works in two passes: the named fields are all checked before anything is written, then copied
// over. Store rows are checked only while they are being copied, so after any error text the
// caller has to discard opt, cfg and start together.
std::string replay_options(const nlohmann::json& run, Options& opt, eng::EngineConfig& cfg,
                           RecordedStart& start) {
    auto need = [&](const char* key, bool ok) -> std::string {
        return ok ? std::string() : std::string("run.") + key + ": missing or out of range";
    };
    // contains() has to come first: operator[] on a const json object requires the key to exist.
    // It also answers false when `run` is not an object, so such input ends as a missing field.
    auto has = [&](const char* key, auto check) { return run.contains(key) && check(run[key]); };
    std::string bad;
    // Keeps the first failure. Later checks still run but cannot replace the text, so the error
    // names the earliest bad field in the order below.
    auto fail_if = [&](const char* key, bool ok) {
        if (bad.empty()) bad = need(key, ok);
    };
    fail_if("scene", has("scene", [](auto& v) { return v.is_string() && !v.empty(); }));
    // Read as 64 bits before the range test, so a large number cannot wrap into range: 4294967297
    // would become 1 in a 32-bit int, but here it is above 15 and refused.
    fail_if("level", has("level", [](auto& v) {
                return v.is_number_integer() && v.template get<int64_t>() >= 0 &&
                       v.template get<int64_t>() <= 15;
            }));
    // A whole number parsed without a minus sign counts as unsigned, which lets the full 64-bit
    // range through; -1 and 1.5 are refused.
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
                // Conversion to a map of strings further down throws on any other value type, so
                // each value is tested here.
                for (auto& a : v)
                    if (!a.is_string()) return false;
                return true;
            }));
    fail_if("store", has("store", [](auto& v) { return v.is_array(); }));
    // Up to this point opt, cfg and start are untouched.
    if (!bad.empty()) return bad;
    opt.scene = run["scene"].get<std::string>();
    opt.level = run["level"].get<int>();
    opt.seed = run["seed"].get<uint64_t>();
    opt.autoplay = run["autoplay"].get<bool>();
    opt.touch = run["touch"].get<bool>();
    opt.dev_keys = run["dev_keys"].get<bool>();
    opt.seconds = run["seconds"].get<float>();
    // A size given on the command line wins over the recorded one, but only for opt. start.screen
    // is still taken from the recording, so the replayed input meets the screen size it was made
    // on.
    if (!opt.size_given) {
        opt.width = run["width"].get<int>();
        opt.height = run["height"].get<int>();
    }
    // The header carries no demo key, so the caller's value is cleared rather than carried into
    // the replay.
    opt.demo = false;
    cfg.headless = run["headless"].get<bool>();
    // Replaces the whole map; settings put there earlier do not survive.
    cfg.settings = run["settings"].get<std::map<std::string, std::string>>();
    start.screen[0] = run["screen"][0].get<int>();
    start.screen[1] = run["screen"][1].get<int>();
    for (auto& row : run["store"]) {
        if (!row.is_array() || row.size() != 3 || !row[0].is_string() || !row[1].is_string())
            return "run.store: each entry is [key, type, value]";
        eng::PrefsBackend::Value v;
        std::string type = row[1].get<std::string>();
        // Tag and value have to agree: "int" with 5 passes, "int" with 5.5 is refused, and "float"
        // with 2 passes and is stored as 2.0.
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
        // Rows are appended, so `start` should come in with an empty store.
        start.store.emplace_back(row[0].get<std::string>(), std::move(v));
    }
    return {};
}

int write_screenshot(const Options& opt) {
    std::string err;
    if (!eng::save_screenshot(opt.screenshot, opt.width, opt.height, &err)) {
        std::fprintf(stderr, "strikepoint: screenshot failed: %s\n", err.c_str());
        return 1;
    }
    std::printf("screenshot %s (%dx%d)\n", opt.screenshot.c_str(), opt.width, opt.height);
    return 0;
}

RunSession::RunSession(const Options& opt, const eng::EngineConfig& cfg)
    : opt_(opt), cfg_(cfg), engine_(std::make_unique<eng::Engine>(cfg)) {}

// This body runs before engine_ is destroyed, so the log, which outlives the session, is stopped
// while the engine still exists.
RunSession::~RunSession() {
    eng::InputLog::set_saver({});
    eng::InputLog::stop();
}

// Rows are written one by one and none are removed, so the store equals the recorded one only if
// it began empty, as a memory store does. Store and screen are set before the log starts to play,
// so the first replayed frame finds them in place.
bool RunSession::replay(eng::ReplayFile doc, const RecordedStart& start, std::string* err) {
    for (auto& [k, v] : start.store) engine_->prefs().write(k, v);
    eng::Screen::set_size(start.screen[0], start.screen[1]);
    return eng::InputLog::start_replay(std::move(doc), err);
}

// The header is built here, so the screen needs its final size before this call.
void RunSession::record() {
    eng::InputLog::start_recording(run_header(opt_, cfg_, *engine_));
}

// `out` is cleared first, so no earlier level lingers when the option is empty or the read fails;
// in both cases opt stays as it was. Scene and level are copied before res.level is moved away.
std::string plan_level_file(Options& opt, std::optional<game::CustomLevel>& out) {
    out.reset();
    if (opt.level_file.empty()) return {};
    auto res = game::read_custom_level(opt.level_file, opt.level);
    if (!res) return res.error.text();
    opt.scene = res.level->scene;
    opt.level = res.level->level;
    out = std::move(res.level);
    return {};
}

// The checks come before the load, so bad content returns its text without the scene being loaded.
// The current level and the custom level are already set by then.
std::string RunSession::open(const Opening& o) {
    game::begin_run(*engine_);
    if (o.level > 0) game::StaticVariables::set_mi_CurrentLevel(o.level);
    if (o.custom) game::set_custom_level(*o.custom);
    const std::string& start = o.scene;
    // Bad content is bad input, like a bad option.
    for (const std::string& scene : o.checked.empty() ? std::vector<std::string>{start} : o.checked)
        if (std::string bad = game::check_scene_content(scene); !bad.empty()) return bad;
    const bool level = game::SceneNames::IsLevelScene(start);
    // A custom level replaces the scene's own file, so that file need not hold the level. The
    // number is read back from the game rather than from o.level: with o.level 0 and a current
    // level of 4, level 4 is looked up.
    if (level && o.level_must_exist && !o.custom) {
        const int want = game::StaticVariables::mi_CurrentLevel();
        auto file = game::load_level_file(game::level_file_path(start), start);
        if (file && !file.file->find(want))
            return "scene " + start + " has no level " + std::to_string(want);
    }
    if (o.self_closing_adverts) eng::sdk::ad_house().settings().auto_close_after = 1.0f;
    if (level) {
        // A level played on its own still has the first scene's services (the ad runner and
        // its networks, analytics, music and sounds); the menu is not what follows, and the
        // launch is over.
        eng::GameObject* services = game::install_services(engine_->scenes().active());
        if (auto* ads = services->get_component<game::AdManager>()) {
            ads->IsMenuLoaded = true;
            ads->IsShowLaunchAppOpenAdFirstTime = false;
        }
    }
    // Loading comes last, so the scene starts with its level, custom level and services already
    // set.
    if (!engine_->scenes().load(start)) return "unknown scene '" + start + "'";
    return {};
}

// The menu test follows the engine step because that step may change the active scene. The log is
// given the same dt the engine was given.
void RunSession::step(float dt) {
    engine_->step(dt);
    // Back at the menu, the campaign's levels are the campaign's again.
    if (game::custom_level() && engine_->scenes().active_name() == game::SceneNames::Menu)
        game::clear_custom_level();
    eng::InputLog::note_frame(dt);
}

// The quit request is tested before each call, so one made during a frame prevents the next, and
// one made beforehand means `frame` is not called at all.
void RunSession::run(const std::function<bool()>& frame) {
    while (!engine_->quit_requested() && frame()) {
    }
}

// The budget is charged with the time really spent, not the limit passed in: from 3.0 s, waits of
// 1.2 s and 0.5 s leave 1.3 s. A wait can overrun slightly and push it below zero, hence the <=
// test; after that calls return at once.
void RunSession::settle_transfers() {
    if (transfer_wait_ <= 0 || eng::Http::pending() == 0) return;
    const auto from = std::chrono::steady_clock::now();
    eng::Http::settle(transfer_wait_);
    transfer_wait_ -=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// s.level has to be set beforehand, since fill_store_figures uses it to find the star record.
void RunSession::fill_run_figures(RunSummary& s) const {
    s.game_time = engine_->clock().unscaled_time;
    s.frames = (long long)engine_->clock().frame;
    fill_store_figures(s);
}

// Without the house subsystem the fields keep their earlier values. A page that is neither
// rewarded nor app-open is reported as an interstitial.
void RunSession::fill_advert_figures(RunSummary& s) const {
    auto* house = engine_->find_subsystem<eng::sdk::AdHouse>();
    if (!house) return;
    s.ads_shown = house->tally().full_screen_shown;
    s.videos_rewarded = house->tally().rewards_earned;
    s.banners_shown = house->tally().banners_shown;
    using K = eng::sdk::AdHouse::PageKind;
    if (house->page_showing())
        s.advert_on_screen = house->page_kind() == K::Rewarded  ? "rewarded"
                             : house->page_kind() == K::AppOpen ? "app-open"
                                                                : "interstitial";
}

bool RunSession::save_recording(const std::string& path) const {
    if (path.empty()) return true;
    std::string err;
    if (eng::InputLog::save(path, &err)) return true;
    std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
    return false;
}
