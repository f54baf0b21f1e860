/*
 * Holds the scheduled reminders in memory and mirrors the whole list to a JSON file. Sending or
 * cancelling changes only the list and notes the target path; the write happens at the end of the
 * frame, or on destruction, so several changes in one frame cost one write. Reading a schedule
 * back is separate: it checks each entry against limits and fills the caller's list, leaving the
 * scheduled one alone.
 */
#include "engine/sdk/notifications.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace eng::sdk {

namespace notifications_detail {

namespace fs = std::filesystem;

// Reminders further out than this are a mistake, not a plan.
constexpr double kMaxDelayHours = 24.0 * 366.0;
constexpr size_t kMaxFileBytes = 1 << 20;
// Far enough for any clock, near enough that a due time stays a plain count of seconds.
constexpr double kMaxEpochSeconds = 1e11;

double epoch_seconds() {
    using namespace std::chrono;
    // Wall-clock time, because the value is stored in the file and must still mean something to a
    // later process.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json to_json(const LocalNotification& n) {
    // The outer braces become a JSON object because every element is a pair starting with a
    // string; the four colour numbers become an array.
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

std::string Notifications::file_beside(const std::string& prefs_path) {
    const std::string prefs = prefs_path.empty() ? default_prefs_path() : prefs_path;
    // Only the directory of the preference file is used: "save/prefs.json" gives
    // "save/notifications.json", and a bare file name gives "notifications.json".
    ntd::fs::path dir = ntd::fs::path(prefs).parent_path();
    return (dir / "notifications.json").string();
}

std::string Notifications::schedule_file() const {
    if (!settings_.schedule_path.empty()) return settings_.schedule_path;
    const auto& cfg = Engine::current().config();
    if (cfg.prefs != EngineConfig::PrefsKind::File) return {};
    return file_beside(cfg.prefs_path);
}

void Notifications::cancel_all() {
    scheduled_.clear();
    changed();
}

void Notifications::changed() {
    // A non-empty dirty_path_ is the mark that a write is due. The path is resolved at the first
    // change, so the flush in the destructor need not ask for the current engine. With no schedule
    // file it stays empty and nothing is written.
    if (dirty_path_.empty()) dirty_path_ = schedule_file();
}

void Notifications::flush() {
    if (dirty_path_.empty()) return;
    std::string path = std::move(dirty_path_);
    // A moved-from string has no guaranteed content, so it is cleared explicitly. This happens
    // before the save, so a failed write is tried again only after another change.
    dirty_path_.clear();
    save(path);
}

void Notifications::run(Phase p, float) {
    if (p == Phase::EndFrame) flush();
}

Notifications::~Notifications() {
    flush();
}

std::string Notifications::send(LocalNotification n) {
    // Finiteness is tested first because NaN would pass both comparisons. A refused notification
    // returns before the list is touched, so an earlier one with the same id survives.
    if (!std::isfinite(n.delay_hours) || n.delay_hours < 0 || n.delay_hours > ntd::kMaxDelayHours)
        return "a notification delay must be 0 to " + std::to_string(int(ntd::kMaxDelayHours)) +
               " hours";
    if (n.id < 0) return "a notification identifier must not be negative";
    n.scheduled_at = ntd::epoch_seconds();
    // The same identifier replaces the earlier notification, as on a phone.
    std::erase_if(scheduled_, [&n](const LocalNotification& o) { return o.id == n.id; });
    scheduled_.push_back(std::move(n));
    changed();
    return {};
}

void Notifications::save(const std::string& path) {
    // After each save error_ describes that save alone, and is empty if it succeeded.
    error_.clear();
    nlohmann::json list = nlohmann::json::array();
    for (auto& n : scheduled_) list.push_back(ntd::to_json(n));
    nlohmann::json doc = {{"notifications", list}};
    // Written beside and renamed over, so a reader never sees half a schedule.
    std::string why;
    if (!write_file_atomically(
            path, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", why)) {
        error_ = "cannot write the schedule: " + why;
        Log::warning("notifications: " + error_);
    }
}

namespace notifications_detail {

// A whole number within lo..hi, or a message naming the field.
bool whole(const nlohmann::json& j, const char* key, double lo, double hi, double& out,
           std::string& why) {
    auto it = j.find(key);
    // A missing field counts as success and leaves `out` as it was, so the caller's default
    // stands.
    if (it == j.end()) return true;
    // The type test must come first, since get<double> throws on a non-number. Fractions pass: a
    // delay_hours of 0.5 is accepted here.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
        it->get<double>() > hi) {
        why = std::string(key) + ": must be a number from " + str(lo) + " to " + str(hi);
        return false;
    }
    out = it->get<double>();
    return true;
}

bool text(const nlohmann::json& j, const char* key, std::string& out, std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    // The limit is 4096 bytes, not characters; get_ref measures the string without copying it.
    if (!it->is_string() || it->get_ref<const std::string&>().size() > 4096) {
        why = std::string(key) + ": must be a short text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool flag(const nlohmann::json& j, const char* key, bool& out, std::string& why) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        why = std::string(key) + ": must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace notifications_detail

bool Notifications::read_file(const std::string& path, std::vector<LocalNotification>& out,
                              std::string& error) {
    nlohmann::json doc;
    std::string why;
    if (!read_json_file(path, {ntd::kMaxFileBytes, 8}, doc, why)) {
        error = path + ": " + why;
        return false;
    }
    // The order matters: operator[] throws on a non-object such as a top-level array, and would
    // insert a null for a missing key.
    if (!doc.is_object() || !doc.contains("notifications") || !doc["notifications"].is_array()) {
        error = path + ": not a notification schedule";
        return false;
    }
    std::vector<LocalNotification> list;
    const auto& entries = doc["notifications"];
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& j = entries[i];
        auto bad = [&](const std::string& what) {
            error = path + ": notifications[" + std::to_string(i) + "]" + what;
            return false;
        };
        if (!j.is_object()) return bad(": must be an object");
        LocalNotification n;
        double id = 0;
        // The first failing field ends the chain, and its message is joined to the entry's
        // position: a bad id in the third entry reports "notifications[2].id: must be a number
        // from ...".
        if (!ntd::whole(j, "id", 0, double(INT_MAX), id, why) ||
            !ntd::whole(j, "delay_hours", 0, ntd::kMaxDelayHours, n.delay_hours, why) ||
            !ntd::whole(j, "scheduled_at", 0, ntd::kMaxEpochSeconds, n.scheduled_at, why) ||
            !ntd::text(j, "title", n.title, why) || !ntd::text(j, "message", n.message, why) ||
            !ntd::text(j, "ticker", n.ticker, why) ||
            !ntd::text(j, "small_icon", n.small_icon, why) ||
            !ntd::text(j, "large_icon", n.large_icon, why) ||
            !ntd::flag(j, "sound", n.sound, why) || !ntd::flag(j, "vibrate", n.vibrate, why) ||
            !ntd::flag(j, "lights", n.lights, why))
            return bad("." + why);
        // The range check lets fractions through, so 3.5 is stopped here, as is 3.0, which the
        // parser stores as floating point. A missing id stays 0.
        if (auto it = j.find("id"); it != j.end() && !it->is_number_integer())
            return bad(".id: must be a whole number");
        n.id = int(id);
        list.push_back(std::move(n));
    }
    // Assigned only once every entry has passed, so a failure leaves the caller's list untouched.
    out = std::move(list);
    return true;
}

Notifications& notifications() {
    return Engine::current().subsystem<Notifications>();
}

}  // namespace eng::sdk
