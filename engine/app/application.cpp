/*
 * Answers questions about the running program, opens outside addresses and holds the screen,
 * sleep, quality and graphics memory settings. The settings live in one record per engine, fetched
 * through state(), so separate engines do not see each other's values; the setters here only
 * store. An address has to pass check_open_url before it is recorded and, outside headless runs,
 * handed to the platform's opener.
 */
#include "engine/app/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"

#ifndef __EMSCRIPTEN__
// Passed to posix_spawnp below so that the opener inherits this process's environment, which it
// needs to find the desktop session.
extern char** environ;
#endif

namespace eng {

namespace {

struct ApplicationState : Subsystem {
    std::string last_url;
    std::vector<std::string> urls;
    int sleep_timeout = Application::kSystemSleep;
    bool full_screen = false;
    bool mobile = false;
    // An index into Quality::names(), so 3 is "High".
    int quality = 3;
    int graphics_memory = 2048;
};

ApplicationState& state() {
    return Engine::current().subsystem<ApplicationState>();
}

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

#ifdef __EMSCRIPTEN__
// The page opens the address in a new tab (the address was checked before it gets here).
void spawn_opener(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
}
#else
// Starts the opener without waiting for it. The argument list needs writable strings, hence the
// local copies; they have to live until posix_spawnp returns.
void spawn_opener(const std::string& url) {
    std::vector<char*> argv;
    std::string prog = "xdg-open";
    argv.push_back(prog.data());
    std::string arg = url;
    argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself instead of setting errno.
    if (rc != 0) {
        Log::warning(str("could not start the address opener (error ", rc, ")"));
        return;
    }
    // Someone has to wait for the child or it stays behind as a zombie once it exits. A detached
    // thread does so without holding up the frame, and takes the pid by value because this
    // function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}
#endif

}  // namespace

PlatformKind Application::platform() {
    return Engine::current().config().headless ? PlatformKind::Headless : PlatformKind::Desktop;
}
bool Application::is_mobile_platform() {
    return state().mobile;
}
void Application::set_mobile_platform(bool on) {
    state().mobile = on;
}
std::string Application::identifier() {
    return "com.strikepoint.game";
}
std::string Application::version() {
    return "1.0.0";
}
std::string Application::product_name() {
    return "Strikepoint";
}
std::string Application::store_url() {
    return "market://details?id=" + identifier();
}

std::string Application::content_dir() {
    // A variable that is set but empty counts as unset and falls through to the source tree's
    // folder.
    if (const char* d = std::getenv("SP_CONTENT_DIR"); d && *d) return d;
    return std::string(SP_SOURCE_DIR) + "/content";
}

std::string Application::check_open_url(const std::string& url) {
    if (url.empty()) return "the address is empty";
    if (url.size() > 4096) return "the address is too long";
    // Read as unsigned char, bytes above 0x7f (UTF-8 text) stay positive and pass; as negative
    // chars they would be refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return "the address contains spaces or control characters";
    auto sep = url.find("://");
    if (sep == std::string::npos) return "the address has no scheme";
    std::string scheme = lower(url.substr(0, sep));
    std::string rest = url.substr(sep + 3);
    if (scheme == "https" || scheme == "http") {
        std::string host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty() || host.front() == '@' || host.front() == ':')
            return "the address has no host";
        return {};
    }
    if (scheme == "market") {
        if (rest.empty()) return "the store address is empty";
        return {};
    }
    return "scheme '" + scheme + "' may not be opened (only https, http and market)";
}

bool Application::open_url(const std::string& url) {
    std::string why = check_open_url(url);
    if (!why.empty()) {
        Log::error(str("open address refused: ", why));
        return false;
    }
    // The address is recorded before the opener starts, so true means accepted, not that a browser
    // appeared.
    auto& s = state();
    s.last_url = url;
    s.urls.push_back(url);
    if (!Engine::current().config().headless) spawn_opener(url);
    return true;
}

// The reference points into the engine's state: the next accepted address changes the text behind
// it.
const std::string& Application::last_opened_url() {
    return state().last_url;
}
const std::vector<std::string>& Application::opened_urls() {
    return state().urls;
}

void Application::quit() {
    Engine::current().request_quit();
}

int Application::sleep_timeout() {
    return state().sleep_timeout;
}
void Application::set_sleep_timeout(int t) {
    state().sleep_timeout = t;
}
bool Application::full_screen() {
    return state().full_screen;
}
void Application::set_full_screen(bool on) {
    state().full_screen = on;
}

const std::vector<std::string>& Quality::names() {
    static const std::vector<std::string> n = {"Very Low", "Low",       "Medium",
                                               "High",     "Very High", "Ultra"};
    return n;
}
int Quality::level() {
    return state().quality;
}
void Quality::set_level(int index) {
    // The clamp lets level_name() index the names without a check: -1 is stored as 0, 9 as 5.
    state().quality = std::clamp(index, 0, int(names().size()) - 1);
}
std::string Quality::level_name() {
    return names()[size_t(level())];
}

int SystemInfo::graphics_memory_size() {
    return state().graphics_memory;
}
void SystemInfo::set_graphics_memory_size(int mb) {
    state().graphics_memory = std::max(0, mb);
}

}  // namespace eng
