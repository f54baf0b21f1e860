#pragma once
// Bookkeeping of the object model: timed calls, routines, construction batches, destruction.
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

struct TimedCall {
    double due = 0;
    uint64_t seq = 0;
    float period = -1;  // < 0: one-shot
    std::string name;
    Component* owner = nullptr;  // null: an engine-level call (delayed destruction)
    std::weak_ptr<Object*> owner_cell;
    std::function<void()> fn;
    bool cancelled = false;
    uint64_t not_in_pass = 0;  // a pass of timed calls it must wait out (scheduled in it, no delay)
    uint64_t pass = 0;         // the frame's pass of timed calls that `runs` counts in
    int runs = 0;              // runs of this call (or its chain of one-shots) in that pass
};

struct RoutineEntry {
    Component* owner = nullptr;
    std::weak_ptr<Object*> owner_cell;
    std::string name;
    Routine::Handle handle;
    bool dead = false;
    bool running = false;
    // Shared, so a holder can still read it after the entry is gone.
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);
};

struct Engine::Internals {
    // timed calls: min-heap by (due, seq)
    struct Later {
        bool operator()(const std::shared_ptr<TimedCall>& a,
                        const std::shared_ptr<TimedCall>& b) const {
            // The queue puts its greatest element on top, so "later" counts as less urgent. Of two
            // calls due at 2.0 with seq 3 and 7, number 3 runs first.
            return a->due != b->due ? a->due > b->due : a->seq > b->seq;
        }
    };
    std::priority_queue<std::shared_ptr<TimedCall>, std::vector<std::shared_ptr<TimedCall>>, Later>
        calls;
    std::unordered_map<const Component*, std::vector<std::shared_ptr<TimedCall>>> calls_by_owner;
    uint64_t next_seq = 0;
    // Repetitions of one call that one frame runs at most; the rest of a longer lag is dropped.
    static constexpr int kMaxRunsPerFrame = 16;
    uint64_t call_pass = 0;             // counts the frames' passes of timed calls
    TimedCall* running_call = nullptr;  // the timed call being run, if any
    double running_now = 0;             // the frame time of that pass

    std::vector<std::unique_ptr<RoutineEntry>> routines;
    // Entries in `routines` per owner, so stopping a component's routines (done for every
    // component a scene switch or a deactivation reaches) skips the walk when it has none.
    std::unordered_map<const Component*, int> routines_by_owner;
    RoutineEntry* current_routine = nullptr;

    int batch_depth = 0;
    std::vector<std::pair<std::weak_ptr<Object*>, Component*>> pending_awake;

    std::vector<std::pair<std::weak_ptr<Object*>, GameObject*>> pending_destroy_objects;
    std::vector<std::pair<std::weak_ptr<Object*>, Component*>> pending_destroy_components;

    void schedule(Component* owner, const std::string& name, double due, float period,
                  std::function<void()> fn);
    void cancel(const Component* owner, const std::string* name);
    bool invoking(const Component* owner, const std::string* name) const;
    void run_due_calls(double now);

    void start_routine(Component* owner, const std::string& name, Routine::Handle h);
    void stop_routines(const Component* owner, const std::string* name);
    void resume_routines();
    void resume(RoutineEntry& e);
    void sweep_routines();

    void begin_batch() { ++batch_depth; }
    void end_batch();
};

}  // namespace eng
