#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace eng::sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
const char* to_string(DependencyStatus s);

// Stand-in for a phone analytics and crash-reporting service. The dependency check runs on a
// background thread and only publishes its result (atomics); the caller polls it from the main
// thread. Accepted events are appended as JSON lines to a local file and kept in memory.
class Analytics : public Subsystem {
public:
    struct Settings {
        DependencyStatus outcome = DependencyStatus::Available;  // what the check will report
        int check_delay_ms = 0;
        // Events file; empty: <user data dir>/events.jsonl for engines with a preference file,
        // none for in-memory (test) engines.
        std::string events_path;
    };
    struct Event {
        std::string name;
        std::map<std::string, std::string> params;
        bool error = false;  // a recorded non-fatal error (name holds its message)
    };

    Analytics();
    ~Analytics() override;
    Settings& settings() { return settings_; }

    // Starts the check (once); later calls do nothing.
    void check_and_fix_dependencies();
    bool check_done() const { return done_.load(std::memory_order_acquire); }
    DependencyStatus check_result() const {
        return DependencyStatus(status_.load(std::memory_order_acquire));
    }

    void set_analytics_collection_enabled(bool on) { analytics_on_ = on; }
    void set_crash_collection_enabled(bool on) { crash_on_ = on; }
    // Returns "" when logged, else why the event was refused (bad name, collection off).
    std::string log_event(const std::string& name,
                          const std::map<std::string, std::string>& params);
    std::string record_exception(const std::string& message);
    const std::vector<Event>& events() const { return events_; }
    std::string events_file() const;

private:
    std::string append(const Event& e);
    Settings settings_;
    std::atomic<bool> done_{false};
    std::atomic<int> status_{int(DependencyStatus::UnavailableOther)};
    bool started_ = false, analytics_on_ = false, crash_on_ = false;
    std::thread checker_;
    std::vector<Event> events_;
    uint64_t seq_ = 0;
};

// The analytics service of the current engine.
Analytics& analytics();

}  // namespace eng::sdk
