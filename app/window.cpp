#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/headless.h"
#include "app/run_session.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/desktop.h"
#include "engine/sdk/ad_object_network.h"
#include "game/content/LevelWatch.h"
#include "game/state/SceneNames.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window's options. A replay's window takes the recorded run's screen size, so the picture
// matches its layout; false when the recording cannot be read.
bool desktop_options(const Options& opt, eng::Desktop::Options& dopt) {
    dopt.width = opt.width;
    dopt.height = opt.height;
    dopt.touch = opt.touch;
    dopt.adaptive_scale = !opt.fixed_scale;
    if (opt.replay.empty()) return true;
    eng::ReplayFile doc;
    if (!eng::InputLog::load(opt.replay, doc, nullptr)) return false;
    auto screen = doc.run.value("screen", nlohmann::json::array());
    if (screen.size() == 2 && screen[0].is_number_integer() && screen[1].is_number_integer()) {
        dopt.width = std::clamp(screen[0].get<int>(), 64, 16384);
        dopt.height = std::clamp(screen[1].get<int>(), 64, 16384);
    }
    return true;
}

// The recording drives the run at its own pace; the window only shows it.
int present_replay(const Options& opt, eng::Desktop& desktop) {
    auto next = Clock::now();
    return run_headless(opt, [&] {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        const int sw = eng::Screen::width(), sh = eng::Screen::height();
        desktop.present();
        eng::Screen::set_size(sw, sh);
        return desktop.poll();
    });
}

// What the pause page's save button does: the recording so far, into the user's replays folder.
std::string save_replay_in_user_folder() {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(eng::user_data_dir()) / "replays";
    std::error_code ec;
    fs::create_directories(dir, ec);
    auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    std::string path = (dir / ("replay-" + std::to_string(stamp) + ".json")).string();
    std::string err;
    if (!eng::InputLog::save(path, &err)) return "Replay not saved: " + err;
    eng::Log::info("replay saved to " + path);
    return "Replay saved to " + path;
}

void show_first_frame(RunSession& session, eng::Desktop& desktop) {
    desktop.poll();
    session.step(0.0f);  // switches to the start scene
    desktop.present();
    eng::Log::info(eng::str("first frame after ", int(eng::process_seconds() * 1000), " ms"));
    // The sound device opens once the window shows (unless the first scene already played
    // something); silent when there is none.
    eng::Log::info(std::string("sound: ") + eng::Audio::backend_name());
}

// Frames at the wall clock's pace until the window closes, the game quits or `limit` game
// seconds have passed (< 0: no limit).
void play(RunSession& session, eng::Desktop& desktop, float limit, game::LevelFileWatch* watch) {
    auto last = Clock::now();
    const auto began = last;
    bool in_background = false;
    session.run([&] {
        if (!desktop.poll()) return false;
        if (desktop.minimized()) {
            // Minimised is the desktop's background: game time stands still, and the first ad
            // network hears of it (and of the return, when it may show its app-open advert).
            if (!in_background) eng::sdk::ad_object_network().report_app_state(false);
            in_background = true;
            desktop.wait(100);
            last = Clock::now();
            return true;
        }
        if (in_background) eng::sdk::ad_object_network().report_app_state(true);
        in_background = false;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (watch) watch->tick(std::chrono::duration<double>(now - began).count());
        session.step(std::clamp(dt, 0.0f, 0.1f));
        // Game code may ask for full screen; F11 flips it from the window's side.
        if (eng::Application::full_screen() != desktop.window().fullscreen())
            desktop.window().set_fullscreen(eng::Application::full_screen());
        desktop.present();
        return limit < 0 || session.engine().clock().unscaled_time < limit;
    });
}

}  // namespace

int run_windowed(const Options& opt) {
    // A bad level file is refused before a window opens.
    Options run_opt = opt;
    std::optional<game::CustomLevel> custom;
    if (std::string bad = plan_level_file(run_opt, custom); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }
    eng::Desktop::Options dopt;
    if (!desktop_options(opt, dopt)) return run_headless(opt);  // says why
    std::string err;
    auto desktop = eng::Desktop::open(dopt, &err);
    if (!desktop) {
        std::fprintf(stderr, "strikepoint: no window (%s)\n", err.c_str());
        return -1;
    }
    if (!opt.replay.empty()) return present_replay(opt, *desktop);

    SessionKind kind;
    kind.headless = false;
    kind.log_level = eng::LogLevel::Info;
    // A level file's win is no campaign progress unless a store is named.
    kind.memory_store = custom && opt.prefs.empty();
    RunSession session(run_opt, session_config(run_opt, kind));
    eng::Screen::set_size(desktop->window().width(), desktop->window().height());
    eng::Application::set_mobile_platform(opt.touch);
    // Every windowed run is recorded, so its pause page can save a replay; not a level file's,
    // whose recording would play the campaign's level of that number back.
    if (custom) {
        eng::InputLog::set_saver(
            [] { return std::string("Replay not saved: a level file's run is not recorded"); });
    } else {
        session.record();
        eng::InputLog::set_saver(save_replay_in_user_folder);
    }
    Opening opening;
    opening.scene = run_opt.scene.empty() ? game::SceneNames::Start : run_opt.scene;
    opening.level = run_opt.level;
    opening.custom = custom;
    if (std::string bad = session.open(opening); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }
    show_first_frame(session, *desktop);
    std::unique_ptr<game::LevelFileWatch> watch;
    if (opt.watch) watch = std::make_unique<game::LevelFileWatch>(opt.level_file);
    // opt.seconds < 0: until the window closes
    play(session, *desktop, opt.seconds, watch.get());
    return session.save_recording(opt.record) ? 0 : 1;
}
