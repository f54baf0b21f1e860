// Timed calls by name: a min-heap by (due, sequence), and each component's calls by owner.
#include <algorithm>
#include <cmath>

#include "engine/core/internals.h"

namespace eng {

void Engine::Internals::schedule(Component* owner, const std::string& name, double due,
                                 float period, std::function<void()> fn) {
    auto c = std::make_shared<TimedCall>();
    if (const TimedCall* from = running_call) {
        // A timed call schedules from its own moment, not the frame's, so a call that keeps
        // rescheduling itself keeps its pace however long the frames are.
        const double delay = due - running_now;
        due = from->due + delay;
        if (!(delay > 0)) c->not_in_pass = call_pass;
        if (owner == from->owner && name == from->name) {
            c->pass = from->pass;
            c->runs = from->runs;
            if (c->runs >= kMaxRunsPerFrame) {  // a chain that fell too far behind drops the lag
                due = running_now + delay;
                c->not_in_pass = call_pass;
            }
        }
    }
    c->due = due;
    c->seq = next_seq++;
    c->period = period;
    c->name = name;
    c->owner = owner;
    if (owner) c->owner_cell = owner->cell();
    c->fn = std::move(fn);
    calls.push(c);
    if (owner) calls_by_owner[owner].push_back(c);
}

// A heap cannot drop an entry from its middle, so calls are flagged here and discarded when
// run_due_calls() pops them.
void Engine::Internals::cancel(const Component* owner, const std::string* name) {
    auto it = calls_by_owner.find(owner);
    if (it == calls_by_owner.end()) return;
    auto& v = it->second;
    for (auto& c : v)
        if (!name || c->name == *name) c->cancelled = true;
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& c) { return c->cancelled; }), v.end());
    if (v.empty()) calls_by_owner.erase(it);
}

bool Engine::Internals::invoking(const Component* owner, const std::string* name) const {
    auto it = calls_by_owner.find(owner);
    if (it == calls_by_owner.end()) return false;
    for (auto& c : it->second)
        if (!c->cancelled && (!name || c->name == *name)) return true;
    return false;
}

void Engine::Internals::run_due_calls(double now) {
    ++call_pass;
    // Every repetition that fell due since the last frame runs, in time order, up to
    // kMaxRunsPerFrame of one call; a call scheduled without delay by a timed call waits.
    std::vector<std::shared_ptr<TimedCall>> deferred;
    while (!calls.empty() && calls.top()->due <= now + 1e-7) {
        auto c = calls.top();
        calls.pop();
        if (c->cancelled) continue;
        if (c->not_in_pass == call_pass) {
            deferred.push_back(c);
            continue;
        }
        if (c->owner &&
            (c->owner_cell.expired() || !*c->owner_cell.lock() || c->owner->is_destroyed())) {
            c->cancelled = true;
            cancel(c->owner, nullptr);
            continue;
        }
        if (c->pass != call_pass) {
            c->pass = call_pass;
            c->runs = 0;
        }
        ++c->runs;
        bool repeating = c->period > 0;
        if (!repeating) {
            c->cancelled = true;  // no longer pending
            if (c->owner) {
                auto it = calls_by_owner.find(c->owner);
                if (it != calls_by_owner.end()) {
                    auto& v = it->second;
                    v.erase(std::remove(v.begin(), v.end(), c), v.end());
                    if (v.empty()) calls_by_owner.erase(it);
                }
            }
        }
        auto fn = c->fn;  // the call may cancel itself
        running_call = c.get();
        running_now = now;
        fn();
        running_call = nullptr;
        if (repeating && !c->cancelled) {
            c->due += c->period;
            if (c->runs >= kMaxRunsPerFrame && c->due <= now + 1e-7)  // too far behind
                c->due += (std::floor((now + 1e-7 - c->due) / c->period) + 1) * c->period;
            c->seq = next_seq++;
            calls.push(c);
        }
    }
    for (auto& c : deferred) calls.push(c);
}

}  // namespace eng
