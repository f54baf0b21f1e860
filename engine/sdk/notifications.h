#pragma once
// Stand-in for a phone's local notification service: what the program schedules is kept as a
// schedule (in memory, and as a JSON file beside the preference file when the run has one), so
// a player or a test can see which reminders would appear and when.
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace eng::sdk {

struct LocalNotification {
    int id = 0;
    double delay_hours = 0;  // from the moment it was scheduled
    std::string title, message;
    bool sound = true, vibrate = true, lights = true;
    std::string small_icon = "icon_bell";
    std::string ticker;
    float small_icon_color[4] = {1, 1, 1, 1};
    std::string large_icon;
    double scheduled_at = 0;  // seconds since the epoch (filled when sent)
};

class Notifications : public Subsystem {
public:
    struct Settings {
        // Schedule file; empty: notifications.json beside the preference file for engines with
        // one, none for in-memory (test) engines.
        std::string schedule_path;
    };
    Settings& settings() { return settings_; }

    void cancel_all();
    // "" when scheduled, else why not (a negative or unbounded delay, a negative identifier).
    std::string send(LocalNotification n);
    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    std::string schedule_file() const;
    // Changes reach the schedule file once, at the end of the frame they were made in (a launch
    // clears the schedule and sends a reminder a day for two weeks: one write, not fifteen), or
    // when flushed or the engine ends.
    void flush();
    // "" when saved (or there is no file), else why the file could not be written.
    const std::string& last_error() const { return error_; }
    ~Notifications() override;
    void run(Phase p, float dt) override;

    // Reads a schedule file written by a run; false with the reason in `error`.
    static bool read_file(const std::string& path, std::vector<LocalNotification>& out,
                          std::string& error);
    // The schedule file of a run whose preference file is `prefs_path` ("" for the default).
    static std::string file_beside(const std::string& prefs_path);

private:
    void changed();
    void save(const std::string& path);
    Settings settings_;
    std::string dirty_path_;  // the file the unsaved changes go to; "" when none wait
    std::vector<LocalNotification> scheduled_;
    std::string error_;
};

// The local notification service of the current engine.
Notifications& notifications();

}  // namespace eng::sdk
