#include <cstdio>
#include <cstdlib>

#include "app/options.h"
#include "app/window.h"
#include "engine/app/engine.h"
#include "engine/core/camera.h"
#include "game/scenes/SceneRegistry.h"
#include "game/state/StaticVariables.h"

int main(int argc, char** argv) {
    Options opt;
    std::string err = parse_options(argc, argv, opt);
    if (!err.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(options_help(), stdout);
        return 0;
    }
    if (!opt.headless && opt.screenshot.empty()) {
        int rc = run_windowed(opt);
        if (rc >= 0) return rc;
        std::fputs("strikepoint: running headless instead\n", stderr);
    }
    opt.headless = true;
    eng::EngineConfig cfg;
    cfg.headless = opt.headless;
    cfg.seed = opt.seed;
    cfg.prefs = eng::EngineConfig::PrefsKind::File;
    cfg.prefs_path = opt.prefs;
    cfg.args = opt.raw;
    eng::Engine engine(cfg);
    // A screenshot run lays out its canvases for the picture's size from the first frame.
    if (!opt.screenshot.empty()) eng::Screen::set_size(opt.width, opt.height);
    game::register_scenes(engine.scenes());
    if (opt.level > 0) game::StaticVariables::set_mi_CurrentLevel(opt.level);
    std::string start = opt.scene.empty() ? "Start" : opt.scene;
    if (std::string bad = game::check_scene_content(start); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 1;
    }
    if (!engine.scenes().load(start)) {
        std::fprintf(stderr, "strikepoint: unknown scene '%s'\n", start.c_str());
        return 2;
    }
    engine.step();  // switches to the start scene
    float seconds = opt.seconds >= 0 ? opt.seconds : (opt.demo ? 10.0f : 5.0f);
    engine.run_for(seconds);
    if (!opt.screenshot.empty()) {
        int rc = write_screenshot(opt);
        if (rc != 0) return rc;
    }
    std::printf("ran %.2f s of game time in scene %s\n", eng::Engine::current().clock().time,
                engine.scenes().active_name().c_str());
    return 0;
}
