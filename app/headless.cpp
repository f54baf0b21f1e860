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

// The options of a headless run once a recording and the demo have had their say, the engine
// config they make, and what a recording starts from.
struct HeadlessPlan {
    Options opt;
    std::optional<game::CustomLevel> custom;
    bool replay = false;
    eng::ReplayFile doc;
    eng::EngineConfig cfg;
    RecordedStart start;
};

// Fills `plan` from the options; an error text (bad usage) when the recording cannot be played.
std::string plan_run(const Options& given, HeadlessPlan& plan) {
    Options& opt = plan.opt;
    opt = given;
    plan.replay = !opt.replay.empty();
    eng::EngineConfig recorded;
    if (plan.replay) {
        std::string err;
        if (!eng::InputLog::load(opt.replay, plan.doc, &err)) return err;
        if (std::string bad = replay_options(plan.doc.run, opt, recorded, plan.start); !bad.empty())
            return opt.replay + ": " + bad;
    }
    if (std::string bad = plan_level_file(opt, plan.custom); !bad.empty()) return bad;
    if (opt.demo) {
        // The demo: the bot plays level 1; the player's own progress is left alone.
        opt.autoplay = true;
        if (opt.scene.empty()) opt.scene = game::SceneNames::MudEnvi;
        if (opt.level == 0) opt.level = 1;
    }
    SessionKind kind;
    // A replay starts from the store the recording started from, and leaves the player's alone.
    // So does a level file's run unless a store is named: its win is no campaign progress.
    kind.memory_store = plan.replay || ((opt.demo || plan.custom) && opt.prefs.empty());
    kind.run_settings = !plan.replay;
    // The bot plays the phone's on-screen controls.
    kind.bot_controls = !plan.replay && opt.autoplay;
    plan.cfg = session_config(opt, kind);
    if (plan.replay) {
        plan.cfg.headless = recorded.headless;
        plan.cfg.settings = recorded.settings;
    }
    if (opt.scene.empty()) opt.scene = game::SceneNames::Start;
    return {};
}

// The frames of one headless run after its first scene is open, and how it ends.
class HeadlessRun {
public:
    HeadlessRun(const Options& opt, bool replay, RunSession& session, const FrameHook& hook)
        : opt_(opt),
          replay_(replay),
          session_(session),
          engine_(session.engine()),
          hook_(hook),
          fixed_(session.config().fixed_frame_time),
          recorded_frames_(replay ? (long long)eng::InputLog::replay_frames() : -1) {}

    // One frame: the bot or the recording drives the input, then the engine steps.
    void frame() {
        if (bot_) bot_->tick();
        session_.settle_transfers();
        session_.step(replay_ ? eng::InputLog::feed_next_frame(fixed_) : fixed_);
        if (opt_.screenshot_at > 0 && (long long)engine_.clock().frame == opt_.screenshot_at)
            picture_at_frame();
        if (hook_ && !hook_()) stopped_ = true;
    }

    // Menus and utility scenes: a fixed stretch of game time, or the recording's frames. Levels
    // entered on the way (a window session goes from the menu into a level) are followed as
    // they are played.
    void play_menus(RunSummary& s) {
        const float seconds = opt_.seconds >= 0 ? opt_.seconds : (opt_.demo ? 10.0f : 5.0f);
        const long long frames = frames_for(seconds);
        s.start_scene = opt_.scene;
        LevelFollower follow(s);
        long long f = 0;
        session_.run([&] {
            if (f++ >= frames || stopped_) return false;
            frame();
            follow.after_frame(engine_);
            return true;
        });
        follow.finish(engine_);
    }

    // A level: until its outcome (a windowed recording's replay plays every recorded frame, as
    // the window ran on past it), the cap, or the level being left.
    void play_level(RunSummary& s) {
        const std::string& start = opt_.scene;
        const float cap = opt_.seconds >= 0 ? opt_.seconds : kDefaultCap;
        const long long max_frames = frames_for(cap);
        const float level_start = eng::Time::time();
        const bool stop_at_outcome = !replay_ || session_.config().headless;
        if (opt_.autoplay && !replay_) start_bot();
        s.outcome.clear();  // a run that ends before any outcome is a timeout
        std::string page;
        long long f = 0;
        session_.run([&] {
            if (f++ >= max_frames || stopped_) return false;
            frame();
            if (engine_.scenes().active_name() != start) return false;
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
            s.outcome = engine_.scenes().active_name() == start ? "timeout" : "left the level";
            s.level_time = eng::Time::time() - level_start;
            fill_level_statistics(s);
        }
    }

    // Writes the recording and the pictures, prints the summary; the exit code.
    int finish(const RunSummary& s) {
        if (!session_.save_recording(opt_.record)) return 1;
        if (!shot_error_.empty()) return 1;
        const long long frame = (long long)engine_.clock().frame;
        if (opt_.screenshot_at > 0 && frame < opt_.screenshot_at) {
            std::fprintf(stderr, "strikepoint: the replay ends at frame %lld, before frame %lld\n",
                         frame, opt_.screenshot_at);
            return 1;
        }
        if (!opt_.screenshot.empty() && opt_.screenshot_at <= 0) {
            int rc = write_screenshot(opt_);
            if (rc != 0) return rc;
        }
        std::fputs(opt_.json ? (s.json() + "\n").c_str() : s.text().c_str(), stdout);
        if (!is_level_scene(opt_.scene)) return 0;
        return s.outcome == "win" ? 0 : 1;
    }

private:
    // Frames after the first for `seconds` of game time, or the recording's.
    long long frames_for(float seconds) const {
        if (recorded_frames_ >= 0) return recorded_frames_ - 1;
        return (long long)(seconds / fixed_ + 0.5f);
    }

    void start_bot() {
        // The bot plays as a person of average skill would, so a run says what a player meets.
        autoplay::Bot::Settings bs = autoplay::Bot::average_player();
        if (std::getenv("STRIKEPOINT_BOT_TRACE"))
            bs.trace = [](const std::string& l) { std::fprintf(stderr, "bot %s\n", l.c_str()); };
        bot_ = std::make_unique<autoplay::Bot>(bs);
    }

    void picture_at_frame() {
        Options shot = opt_;
        if (shot.screenshot.empty())
            shot.screenshot = "replay-frame-" + std::to_string(opt_.screenshot_at) + ".png";
        // The picture is taken at the run's own screen size unless asked otherwise, and the run
        // goes on at that size: the layout decides where each recorded touch lands.
        const int sw = eng::Screen::width(), sh = eng::Screen::height();
        if (!opt_.size_given) {
            shot.width = sw;
            shot.height = sh;
        }
        if (write_screenshot(shot) != 0) shot_error_ = shot.screenshot;
        eng::Screen::set_size(sw, sh);
    }

    const Options& opt_;
    const bool replay_;
    RunSession& session_;
    eng::Engine& engine_;
    const FrameHook& hook_;
    const float fixed_;
    const long long recorded_frames_;  // -1 unless a replay
    std::unique_ptr<autoplay::Bot> bot_;
    std::string shot_error_;
    bool stopped_ = false;
};

}  // namespace

int run_headless(const Options& given, const FrameHook& hook) {
    HeadlessPlan plan;
    if (std::string bad = plan_run(given, plan); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }
    const Options& opt = plan.opt;
    RunSession session(opt, plan.cfg);
    if (plan.replay) {
        std::string err;
        if (!session.replay(std::move(plan.doc), plan.start, &err)) {
            std::fprintf(stderr, "strikepoint: %s: %s\n", opt.replay.c_str(), err.c_str());
            return 2;
        }
    } else {
        // A screenshot run lays out its canvases for the picture's size from the first frame.
        if (!opt.screenshot.empty()) eng::Screen::set_size(opt.width, opt.height);
        if (!opt.record.empty()) session.record();
    }
    Opening opening;
    opening.scene = opt.scene;
    opening.level = opt.level;
    opening.level_must_exist = true;
    opening.custom = plan.custom;
    opening.self_closing_adverts = true;  // nobody presses close on a headless run
    if (std::string bad = session.open(opening); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }

    HeadlessRun run(opt, plan.replay, session, hook);
    run.frame();  // switches to the start scene
    RunSummary s;
    s.scene = opt.scene;
    s.seed = opt.seed;
    s.autoplay = opt.autoplay;
    s.level_file = opt.level_file;
    if (is_level_scene(opt.scene)) {
        s.level = game::StaticVariables::mi_CurrentLevel();
        run.play_level(s);
    } else {
        run.play_menus(s);
    }
    session.fill_run_figures(s);
    session.fill_advert_figures(s);
    return run.finish(s);
}
