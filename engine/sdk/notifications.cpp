/*
 * Keeps a list of scheduled local notifications and mirrors it to a JSON file. send and cancel_all
 * change the list in memory and then call save, which rewrites the whole file; read_file is the
 * reverse path, parsing a file into a list the caller supplies. It does not deliver anything
 * itself. The file location comes from the settings or sits beside the preference file, and an
 * engine without file preferences keeps the list in memory only unless a path is set.
 */
#include "engine/sdk/notifications.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace eng::sdk {

namespace notifications_detail {

namespace fs = std::filesystem;

// Reminders further out than this are a mistake, not a plan.
constexpr double kMaxDelayHours = 24.0 * 366.0;
// 1,048,576 bytes; read_file checks this before loading the text into memory.
constexpr size_t kMaxFileBytes = 1 << 20;

// Wall-clock time rather than a steady clock, so the value still means something to another
// process or after a restart.
double epoch_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json to_json(const LocalNotification& n) {
    return {{"id", n.id},
            {"delay_hours", n.delay_hours},
            {"title", n.title},
            {"message", n.message},
            {"sound", n.sound},
            {"vibrate", n.vibrate},
            {"lights", n.lights},
            {"small_icon", n.small_icon},
            {"ticker", n.ticker},
            {"small_icon_color",
             {n.small_icon_color[0], n.small_icon_color[1], n.small_icon_color[2],
              n.small_icon_color[3]}},
            {"large_icon", n.large_icon},
            {"scheduled_at", n.scheduled_at}};
}

}  // namespace notifications_detail

namespace ntd = notifications_detail;

// Swaps the file name and keeps the directory: "saves/prefs.json" gives
// "saves/notifications.json", and a bare "prefs.json" gives "notifications.json" in the working
// directory.
std::string Notifications::file_beside(const std::string& prefs_path) {
    const std::string prefs = prefs_path.empty() ? default_prefs_path() : prefs_path;
    ntd::fs::path dir = ntd::fs::path(prefs).parent_path();
    return (dir / "notifications.json").string();
}

// An empty result tells save to skip the file.
std::string Notifications::schedule_file() const {
    if (!settings_.schedule_path.empty()) return settings_.schedule_path;
    const auto& cfg = Engine::current().config();
    if (cfg.prefs != EngineConfig::PrefsKind::File) return {};
    return file_beside(cfg.prefs_path);
}

void Notifications::cancel_all() {
    // The file is rewritten with an empty list rather than deleted, so readers still find a valid
    // schedule.
    scheduled_.clear();
    save();
}

std::string Notifications::send(LocalNotification n) {
    // The finite test is needed because NaN fails both comparisons and would slip through. Both
    // ends are allowed: 0 and 8784 (24 * 366) pass, 8785 does not.
    if (!std::isfinite(n.delay_hours) || n.delay_hours < 0 || n.delay_hours > ntd::kMaxDelayHours)
        return "a notification delay must be 0 to " + std::to_string(int(ntd::kMaxDelayHours)) +
               " hours";
    if (n.id < 0) return "a notification identifier must not be negative";
    // Overwrites whatever the caller put there, so the delay counts from this call.
    n.scheduled_at = ntd::epoch_seconds();
    // The same identifier replaces the earlier notification, as on a phone.
    std::erase_if(scheduled_, [&n](const LocalNotification& o) { return o.id == n.id; });
    scheduled_.push_back(std::move(n));
    save();
    // An empty string means the input was accepted; a write failure is left in error_ and the log
    // by save.
    return {};
}

void Notifications::save() {
    // Cleared on each save, so error_ describes the latest attempt only.
    error_.clear();
    const std::string path = schedule_file();
    if (path.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (auto& n : scheduled_) list.push_back(ntd::to_json(n));
    nlohmann::json doc = {{"notifications", list}};
    // Written beside and renamed over, so a reader never sees half a schedule.
    const std::string tmp = path + ".tmp";
    {
        // The inner scope closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(tmp, std::ios::trunc);
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushing first brings buffered write errors to light, so the check below also catches a
        // full disk. A failed open is caught there too.
        out.flush();
        if (!out) error_ = "cannot write " + tmp;
    }
    // Stays clear when the rename is skipped, so the write error recorded above is not
    // overwritten.
    std::error_code ec;
    if (error_.empty()) ntd::fs::rename(tmp, path, ec);
    if (ec) error_ = "cannot write " + path + ": " + ec.message();
    if (!error_.empty()) {
        // Drops the leftover temporary file. The code is reused and ignored, because the message
        // has already been built.
        ntd::fs::remove(tmp, ec);
        Log::warning("notifications: " + error_);
    }
}

// Fills `out` only on success; on failure it returns false with `error` set and leaves the
// caller's list as it was.
bool Notifications::read_file(const std::string& path, std::vector<LocalNotification>& out,
                              std::string& error) {
    std::error_code ec;
    auto size = ntd::fs::file_size(path, ec);
    if (ec) {
        error = path + ": " + ec.message();
        return false;
    }
    if (size > ntd::kMaxFileBytes) {
        error = path + ": larger than a schedule can be";
        return false;
    }
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // treats like a wrong layout.
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("notifications") ||
        !doc["notifications"].is_array()) {
        error = path + ": not a notification schedule";
        return false;
    }
    std::vector<LocalNotification> list;
    try {
        for (auto& j : doc["notifications"]) {
            // Entries that are not objects are skipped, while a field of the wrong type rejects
            // the whole file.
            if (!j.is_object()) continue;
            LocalNotification n;
            // value() returns the default for a missing key but throws when the type does not fit:
            // no "sound" means true, whereas "sound": "yes" lands in the catch below.
            n.id = j.value("id", 0);
            n.delay_hours = j.value("delay_hours", 0.0);
            n.title = j.value("title", "");
            n.message = j.value("message", "");
            n.ticker = j.value("ticker", "");
            n.small_icon = j.value("small_icon", "");
            n.large_icon = j.value("large_icon", "");
            n.sound = j.value("sound", true);
            n.vibrate = j.value("vibrate", true);
            n.lights = j.value("lights", true);
            n.scheduled_at = j.value("scheduled_at", 0.0);
            list.push_back(std::move(n));
        }
    } catch (const nlohmann::json::exception&) {
        error = path + ": a notification entry has a field of the wrong kind";
        return false;
    }
    out = std::move(list);
    return true;
}

Notifications& notifications() {
    return Engine::current().subsystem<Notifications>();
}

}  // namespace eng::sdk
