/*
 * Keeps accepted events and error messages in memory and, when a file path applies, appends each
 * as one JSON line. Nothing is accepted until the dependency check has finished with Available and
 * the matching collection switch is on, so a caller starts the check, polls it, then logs. Outside
 * Emscripten the check runs on a worker thread that hands over its result through two atomics.
 */
#include "engine/sdk/analytics.h"

#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"

namespace eng::sdk {

const char* to_string(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        default:
            return "UnavailableOther";
    }
}

Analytics::Analytics() = default;

Analytics::~Analytics() {
    // Destroying a joinable std::thread terminates the program, and the worker still writes
    // through `this`, so destruction waits out whatever is left of the check delay.
    if (checker_.joinable()) checker_.join();
}

void Analytics::check_and_fix_dependencies() {
    if (started_) return;
    started_ = true;
    DependencyStatus outcome = settings_.outcome;
    int delay = settings_.check_delay_ms;
#ifdef __EMSCRIPTEN__
    // The page has one thread: the check answers at once (a set delay is not waited for).
    (void)delay;
    status_.store(int(outcome), std::memory_order_release);
    done_.store(true, std::memory_order_release);
    return;
#endif
    checker_ = std::thread([this, outcome, delay] {
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        // Status goes in before done_: a reader whose acquire load sees done_ true then also sees
        // this outcome, not the initial UnavailableOther.
        status_.store(int(outcome), std::memory_order_release);
        done_.store(true, std::memory_order_release);
    });
}

std::string Analytics::events_file() const {
    if (!settings_.events_path.empty()) return settings_.events_path;
    if (Engine::current().config().prefs != EngineConfig::PrefsKind::File) return {};
    return user_data_dir() + "/events.jsonl";
}

namespace {
// Names like the phone service accepts: a letter, then letters, digits or '_', at most 40.
std::string check_name(const std::string& n) {
    if (n.empty()) return "the event name is empty";
    if (n.size() > 40) return "the event name '" + n + "' is longer than 40 characters";
    // isalpha is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast.
    if (!std::isalpha(static_cast<unsigned char>(n[0])))
        return "the event name '" + n + "' must start with a letter";
    for (unsigned char c : n)
        if (!std::isalnum(c) && c != '_')
            return "the event name '" + n + "' has a character other than A-Z, 0-9, _";
    return {};
}
}  // namespace

std::string Analytics::append(const Event& e) {
    // Stored before the file is tried, so a returned write error still leaves the event in
    // events(). Without a path, seq_ does not advance.
    events_.push_back(e);
    std::string path = events_file();
    if (path.empty()) return {};
    nlohmann::json j;
    j["seq"] = seq_++;
    j["time"] = Time::unscaled_time();
    j[e.error ? "error" : "event"] = e.name;
    if (!e.error) j["params"] = e.params;
    // Appended through a descriptor that is known to be a file: a FIFO in its place would
    // stall the frame.
    std::string why;
    int fd = open_regular_for_write(path, true, why);
    if (fd < 0) return path + " " + why;
    // Compact output escapes newlines inside strings, so one event stays on one line; the replace
    // handler substitutes invalid UTF-8 where the default would throw.
    const std::string line =
        j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const bool ok = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    ::close(fd);
    if (!ok) return "cannot write " + path;
    return {};
}

std::string Analytics::log_event(const std::string& name,
                                 const std::map<std::string, std::string>& params) {
    if (!check_done() || check_result() != DependencyStatus::Available)
        return "the service has not started";
    if (!analytics_on_) return "analytics collection is off";
    if (auto why = check_name(name); !why.empty()) return why;
    std::map<std::string, std::string> kept;
    for (auto& [k, v] : params)
        if (!k.empty()) kept[k] = v;  // nameless parameters carry nothing
    return append(Event{name, std::move(kept), false});
}

std::string Analytics::record_exception(const std::string& message) {
    if (!check_done() || check_result() != DependencyStatus::Available)
        return "the service has not started";
    if (!crash_on_) return "crash collection is off";
    // The message is free text, so it skips check_name and is written under "error" without
    // params.
    return append(Event{message, {}, true});
}

Analytics& analytics() {
    return Engine::current().subsystem<Analytics>();
}

}  // namespace eng::sdk
