#include "app/headless.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/run_session.h"
#include "app/run_summary.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input_log.h"
#include "game/state/SceneNames.h"
#include "game/state/StaticVariables.h"
#include "tools/autoplay/bot.h"

namespace {

// A level run with no outcome stops here (game seconds).
constexpr float kDefaultCap = 600.0f;

bool is_level_scene(const std::string& s) {
    return game::SceneNames::IsLevelScene(s);
}

}  // namespace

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

int run_headless(const Options& given, const FrameHook& hook) {
    Options opt = given;
    const bool replay = !opt.replay.empty();
    eng::ReplayFile doc;
    eng::EngineConfig recorded;
    RecordedStart recorded_start;
    if (replay) {
        std::string err;
        if (!eng::InputLog::load(opt.replay, doc, &err)) {
            std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
            return 2;
        }
        if (std::string bad = replay_options(doc.run, opt, recorded, recorded_start);
            !bad.empty()) {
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
    SessionKind kind;
    // A replay starts from the store the recording started from, and leaves the player's alone.
    kind.memory_store = replay || (opt.demo && opt.prefs.empty());
    kind.run_settings = !replay;
    // The bot plays the phone's on-screen controls.
    kind.bot_controls = !replay && opt.autoplay;
    eng::EngineConfig cfg = session_config(opt, kind);
    if (replay) {
        cfg.headless = recorded.headless;
        cfg.settings = recorded.settings;
    }
    if (opt.scene.empty()) opt.scene = game::SceneNames::Start;
    RunSession session(opt, cfg);
    eng::Engine& engine = session.engine();
    if (replay) {
        std::string err;
        if (!session.replay(std::move(doc), recorded_start, &err)) {
            std::fprintf(stderr, "strikepoint: %s: %s\n", opt.replay.c_str(), err.c_str());
            return 2;
        }
    } else {
        // A screenshot run lays out its canvases for the picture's size from the first frame.
        if (!opt.screenshot.empty()) eng::Screen::set_size(opt.width, opt.height);
        if (!opt.record.empty()) session.record();
    }
    const std::string start = opt.scene;
    Opening opening;
    opening.scene = start;
    opening.level = opt.level;
    opening.level_must_exist = true;
    // Nobody presses close on a headless run.
    opening.self_closing_adverts = true;
    if (std::string bad = session.open(opening); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }

    const float fixed = cfg.fixed_frame_time;
    std::unique_ptr<autoplay::Bot> bot;
    std::string shot_error;
    bool stopped = false;
    // One frame: the bot or the recording drives the input, then the engine steps.
    auto frame = [&] {
        if (bot) bot->tick();
        session.settle_transfers();
        session.step(replay ? eng::InputLog::feed_next_frame(fixed) : fixed);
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
    const long long recorded_frames = replay ? (long long)eng::InputLog::replay_frames() : -1;
    frame();  // switches to the start scene

    RunSummary s;
    s.scene = start;
    s.seed = opt.seed;
    s.autoplay = opt.autoplay;
    const bool level = is_level_scene(start);
    if (level) s.level = game::StaticVariables::mi_CurrentLevel();
    // A windowed recording ran on past the outcome: its replay plays every recorded frame.
    const bool stop_at_outcome = !replay || cfg.headless;

    long long f = 0;
    if (!level) {
        // Menus and utility scenes: a fixed stretch of game time, or the recording's frames.
        // Levels entered on the way (a window session goes from the menu into a level) are
        // followed as they are played.
        float seconds = opt.seconds >= 0 ? opt.seconds : (opt.demo ? 10.0f : 5.0f);
        long long frames =
            recorded_frames >= 0 ? recorded_frames - 1 : (long long)(seconds / fixed + 0.5f);
        s.start_scene = start;
        LevelFollower follow(s);
        session.run([&] {
            if (f++ >= frames || stopped) return false;
            frame();
            follow.after_frame(engine);
            return true;
        });
        follow.finish(engine);
    } else {
        const float cap = opt.seconds >= 0 ? opt.seconds : kDefaultCap;
        const long long max_frames =
            recorded_frames >= 0 ? recorded_frames - 1 : (long long)(cap / fixed + 0.5f);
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
        session.run([&] {
            if (f++ >= max_frames || stopped) return false;
            frame();
            if (engine.scenes().active_name() != start) return false;
            std::string now = level_outcome_now(page);
            if (!now.empty() && s.outcome.empty()) {
                s.outcome = now;
                s.page = page;
                s.level_time = eng::Time::time() - level_start;
                fill_level_statistics(s);
                if (stop_at_outcome) return false;
            }
            return true;
        });
        if (s.outcome.empty()) {
            s.outcome = engine.scenes().active_name() == start ? "timeout" : "left the level";
            s.level_time = eng::Time::time() - level_start;
            fill_level_statistics(s);
        }
    }
    session.fill_run_figures(s);
    session.fill_advert_figures(s);

    if (!session.save_recording(opt.record)) return 1;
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
