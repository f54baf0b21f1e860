// The page's entry: the game in a canvas, one frame per animation frame of the browser. The
// page's address gives the options (?autoplay=1&level=1&seed=3 is --autoplay --level 1 --seed 3).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "app/run_session.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/desktop.h"
#include "engine/render/window.h"
#include "game/state/SceneNames.h"

namespace {

// The options the page's query names, as command-line words. A switch is on for "1", "true" or
// no value, off for anything else.
std::vector<std::string> query_words() {
    std::string query = emscripten_run_script_string(
        "typeof location !== 'undefined' ? location.search.slice(1) : ''");
    static const std::set<std::string> switches = {
        "autoplay", "headless", "json", "fixed-scale", "dev-keys", "verbose", "campaign", "demo"};
    std::vector<std::string> words;
    size_t i = 0;
    while (i < query.size()) {
        size_t j = query.find('&', i);
        if (j == std::string::npos) j = query.size();
        std::string pair = query.substr(i, j - i);
        i = j + 1;
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        std::string key = pair.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        std::replace(key.begin(), key.end(), '_', '-');
        if (switches.count(key)) {
            if (value.empty() || value == "1" || value == "true") words.push_back("--" + key);
            continue;
        }
        words.push_back("--" + key);
        words.push_back(value);
    }
    return words;
}

struct WebRun {
    Options opt;
    std::unique_ptr<eng::Desktop> desktop;
    std::unique_ptr<RunSession> session;
    double last = 0;
    bool first = true;
};

void frame(void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    if (run.session->engine().quit_requested() || !run.desktop->poll()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now() / 1000.0;
    float dt = run.first ? 0.0f : float(now - run.last);
    run.last = now;
    run.session->step(std::clamp(dt, 0.0f, 0.1f));
    run.desktop->present();
    if (run.first) {
        run.first = false;
        eng::Log::info(eng::str("first frame after ", int(eng::process_seconds() * 1000), " ms"));
        emscripten_run_script(
            "if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();");
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> words = {argc > 0 ? argv[0] : "strikepoint"};
    // Arguments handed over by the page come first; without any, the address's query.
    if (argc > 1)
        words.assign(argv, argv + argc);
    else
        for (auto& w : query_words()) words.push_back(w);
    std::vector<char*> args;
    for (auto& w : words) args.push_back(w.data());
    args.push_back(nullptr);

    auto* run = new WebRun();  // lives as long as the page
    Options& opt = run->opt;
    std::string err = parse_options(int(words.size()), args.data(), opt);
    if (!err.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", err.c_str());
        return 2;
    }
    eng::Log::set_verbose(opt.verbose);
    // A bot's run needs no picture: it runs to its end and prints its summary.
    if (opt.headless || opt.autoplay || opt.campaign) return run_headless(opt);

    eng::Desktop::Options dopt;
    // The canvas fills the page in CSS pixels; the window asks for the device's pixels.
    dopt.width = opt.size_given ? opt.width : EM_ASM_INT({ return window.innerWidth; });
    dopt.height = opt.size_given ? opt.height : EM_ASM_INT({ return window.innerHeight; });
    dopt.touch = true;
    dopt.adaptive_scale = !opt.fixed_scale;
    dopt.vsync = false;  // the animation frame paces the page
    std::string why;
    run->desktop = eng::Desktop::open(dopt, &why);
    if (!run->desktop) {
        std::fprintf(stderr, "strikepoint: no canvas (%s)\n", why.c_str());
        return 1;
    }
    SessionKind kind;
    kind.headless = false;
    kind.log_level = eng::LogLevel::Info;
    opt.touch = true;
    run->session = std::make_unique<RunSession>(opt, session_config(opt, kind));
    eng::Screen::set_size(run->desktop->window().width(), run->desktop->window().height());
    eng::Application::set_mobile_platform(true);
    Opening opening;
    opening.scene = opt.scene.empty() ? game::SceneNames::Start : opt.scene;
    opening.level = opt.level;
    if (std::string bad = run->session->open(opening); !bad.empty()) {
        std::fprintf(stderr, "strikepoint: %s\n", bad.c_str());
        return 2;
    }
    eng::Log::info(std::string("sound: ") + eng::Audio::backend_name());
    emscripten_set_main_loop_arg(frame, run, 0, false);
    return 0;
}
#endif
