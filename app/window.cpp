#include "app/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/desktop.h"
#include "engine/render/offscreen.h"
#include "game/scenes/Run.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/StaticVariables.h"

namespace {
using Clock = std::chrono::steady_clock;
}

int run_windowed(const Options& opt) {
    eng::Desktop::Options dopt;
    dopt.width = opt.width;
    dopt.height = opt.height;
    dopt.touch = opt.touch;
    std::string err;
    auto desktop = eng::Desktop::open(dopt, &err);
    if (!desktop) {
        std::fprintf(stderr, "strikepoint: no window (%s)\n", err.c_str());
        return -1;
    }

    eng::EngineConfig cfg;
    cfg.headless = false;
    cfg.seed = opt.seed;
    cfg.prefs = eng::EngineConfig::PrefsKind::File;
    cfg.prefs_path = opt.prefs;
    put_run_settings(opt, cfg);
    cfg.log_level = eng::LogLevel::Info;
    eng::Engine engine(cfg);
    eng::Screen::set_size(desktop->window().width(), desktop->window().height());
    eng::Application::set_mobile_platform(opt.touch);
    game::begin_run(engine);
    if (opt.level > 0) game::StaticVariables::set_mi_CurrentLevel(opt.level);
    std::string start = opt.scene.empty() ? game::SceneNames::Start : opt.scene;
    if (std::string bad = game::check_scene_content(start); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;  // bad content is bad input, like a bad option
    }
    if (!engine.scenes().load(start)) {
        std::fprintf(stderr, "strikepoint: unknown scene '%s'\n", start.c_str());
        return 2;
    }

    desktop->poll();
    engine.step(0.0f);  // switches to the start scene
    desktop->present();
    eng::Log::info(eng::str("first frame after ", int(eng::process_seconds() * 1000), " ms"));
    // The sound device opens once the window shows (unless the first scene already played
    // something); silent when there is none.
    eng::Log::info(std::string("sound: ") + eng::Audio::backend_name());

    auto last = Clock::now();
    float limit = opt.seconds;  // < 0: until the window closes
    while (!engine.quit_requested() && desktop->poll()) {
        if (desktop->minimized()) {
            // Game time stands still while the window is minimised.
            desktop->wait(100);
            last = Clock::now();
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine.step(std::clamp(dt, 0.0f, 0.1f));
        // Game code may ask for full screen; F11 flips it from the window's side.
        if (eng::Application::full_screen() != desktop->window().fullscreen())
            desktop->window().set_fullscreen(eng::Application::full_screen());
        desktop->present();
        if (limit >= 0 && engine.clock().unscaled_time >= limit) break;
    }
    return 0;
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
