// Routines: the scheduler of the coroutines started by components, and their awaiters.
#include <algorithm>
#include <exception>

#include "engine/core/internals.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

// Runs the routine's first stretch inside this call, up to its first suspension or its end. The
// raw pointer stays good when `routines` grows, because the vector moves the owning pointers and
// not the entries.
void Engine::Internals::start_routine(Component* owner, const std::string& name,
                                      Routine::Handle h) {
    auto e = std::make_unique<RoutineEntry>();
    e->owner = owner;
    e->owner_cell = owner->cell();
    e->name = name;
    e->handle = h;
    RoutineEntry* raw = e.get();
    ++routines_by_owner[owner];
    routines.push_back(std::move(e));
    resume(*raw);
}

// Calls nest when a running routine starts or awaits another, so the previous `current_routine` is
// put back afterwards. `running` keeps `resume_routines` from re-entering a handle that is still
// on the stack and `sweep_routines` from destroying it.
void Engine::Internals::resume(RoutineEntry& e) {
    RoutineEntry* prev = current_routine;
    current_routine = &e;
    e.running = true;
    // The old condition has been met; unless a new one is set before the next suspension, the
    // routine resumes on the next pass.
    e.handle.promise().ready = nullptr;
    e.handle.resume();
    e.running = false;
    current_routine = prev;
    if (e.handle.promise().error) {
        try {
            std::rethrow_exception(e.handle.promise().error);
        } catch (const std::exception& ex) {
            Log::error(str("routine '", e.name, "' failed: ", ex.what()));
        } catch (...) {
            Log::error(str("routine '", e.name, "' failed"));
        }
        e.dead = true;
    }
    if (e.handle.done()) {
        e.dead = true;
        *e.finished = true;
    }
}

// Only marks entries, since a routine may stop itself while running; the sweep frees them later.
// An awaited child copies its parent's name, so stopping by name ends both.
void Engine::Internals::stop_routines(const Component* owner, const std::string* name) {
    if (!routines_by_owner.count(owner)) return;
    for (auto& r : routines)
        if (!r->dead && r->owner == owner && (!name || r->name == *name)) {
            r->dead = true;
            *r->finished = true;
        }
}

void Engine::Internals::resume_routines() {
    // Entries added during the pass have already run their first stretch and wait for the next
    // one. A child sits behind its parent in the list, so if it finishes in pass 5, the parent,
    // polled earlier in that pass, goes on in pass 6.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        RoutineEntry& e = *routines[i];
        if (e.dead || e.running) continue;
        if (e.owner_cell.expired() || !*e.owner_cell.lock()) {
            e.dead = true;
            continue;
        }
        auto& ready = e.handle.promise().ready;
        if (ready && !ready()) continue;
        resume(e);
    }
}

void Engine::Internals::sweep_routines() {
    auto it = std::remove_if(routines.begin(), routines.end(),
                             [this](const std::unique_ptr<RoutineEntry>& r) {
                                 if (!r->dead || r->running) return false;
                                 if (r->handle) r->handle.destroy();
                                 r->handle = {};
                                 auto n = routines_by_owner.find(r->owner);
                                 if (n != routines_by_owner.end() && --n->second == 0)
                                     routines_by_owner.erase(n);
                                 return true;
                             });
    routines.erase(it, routines.end());
}

// Starts the child at once under the parent's owner. Returning false lets the parent continue
// without suspending, which happens when the child finishes in its first stretch.
bool Routine::await_suspend(Handle parent) {
    auto& in = Engine::current().internals();
    RoutineEntry* cur = in.current_routine;
    if (!cur) {  // awaited outside the scheduler: run it to completion is impossible; just skip
        return false;
    }
    Component* owner = cur->owner;
    auto child = std::make_unique<RoutineEntry>();
    child->owner = owner;
    child->owner_cell = cur->owner_cell;
    child->name = cur->name;
    child->handle = release();
    RoutineEntry* raw = child.get();
    // Copied out because the child's entry may be swept before the parent polls the flag.
    auto finished = raw->finished;
    ++in.routines_by_owner[owner];
    in.routines.push_back(std::move(child));
    in.resume(*raw);
    if (*finished) return false;
    parent.promise().ready = [finished] { return *finished; };
    return true;
}

// Awaiters

PollAwaiter wait_seconds(float s) {
    // The deadline is fixed here: 0.5 s asked for at time 2.0 ends at 2.5.
    float t = Time::time() + s;
    return PollAwaiter{[t] { return Time::time() >= t - 1e-6f; }};
}
PollAwaiter wait_unscaled(float s) {
    float t = Time::unscaled_time() + s;
    return PollAwaiter{[t] { return Time::unscaled_time() >= t - 1e-6f; }};
}
PollAwaiter next_frame() {
    uint64_t f = Time::frame_count();
    return PollAwaiter{[f] { return Time::frame_count() > f; }};
}
PollAwaiter until(std::function<bool()> pred) {
    return PollAwaiter{std::move(pred)};
}

}  // namespace eng
