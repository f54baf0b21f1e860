/*
 * Runs the frame loop and what hangs on it: clock, scenes, timed calls, coroutines, subsystems and
 * preferences. step() advances the clock, then goes through input, fixed steps, start and update,
 * timed calls, routines, late update and render. Only after that does it free queued objects,
 * close the gaps in the lists and switch scenes, so code running inside a frame merely requests
 * these. Time, Scenes and Prefs reach their data through Engine::current(), which aborts when no
 * engine exists; the random generator and the log belong to the process and need none.
 */
#include "engine/app/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>

#include "engine/app/internals.h"
#include "engine/core/camera.h"
#include "engine/core/random.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"

namespace eng {

namespace {
// The newest engine takes this over. A destructor clears it only if it still points at that
// engine, so a replaced engine can end without unsetting its successor.
Engine* g_current = nullptr;
// Shared by the whole process and reseeded by each new engine, so equal seeds and an equal order
// of draws repeat a run.
std::mt19937_64 g_rng{1};
}  // namespace

// ---------------------------------------------------------------- Engine

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), in_(std::make_unique<Internals>()) {
    if (g_current) Log::warning("a second engine replaces the current one");
    g_current = this;
    Log::set_print_level(config_.log_level);
    g_rng.seed(config_.seed);
    Screen::set_size(1920, 1080);
    if (config_.prefs == EngineConfig::PrefsKind::File)
        prefs_ = make_sqlite_prefs(config_.prefs_path.empty() ? default_prefs_path()
                                                              : config_.prefs_path);
    else
        prefs_ = make_memory_prefs();
}

Engine::~Engine() {
    shutting_down_ = true;
    // Scenes go first so components can still reach subsystems in on_destroy.
    scenes_.active_->clear();
    scenes_.kept_->clear();
    in_->sweep_routines();
    // A coroutine handle does not own its frame, so routines still alive after the sweep must be
    // destroyed by hand before their entries go.
    for (auto& r : in_->routines)
        if (r->handle) r->handle.destroy();
    in_->routines.clear();
    order_.clear();
    subsystems_.clear();
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) {
        std::fprintf(stderr, "no engine is running\n");
        std::abort();
    }
    return *g_current;
}
bool Engine::has_current() {
    return g_current != nullptr;
}

// The size is read again on each turn, so a subsystem appended while the phase runs is still
// reached, and growth cannot invalidate the loop as it would an iterator.
void Engine::run_phase(Phase p, float dt) {
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->run(p, dt);
}

// Rounds to the nearest whole frame: 0.1 s at a frame time of 0.02 gives int(5.5) = 5 steps. Ends
// early once quit is requested.
void Engine::run_for(float seconds) {
    int frames = int(seconds / config_.fixed_frame_time + 0.5f);
    for (int i = 0; i < frames && !quit_; ++i) step();
}

// Walks by index because fn may make the list grow. Null entries are skipped and left in place, so
// indexes stay steady until compact() runs at the end of the frame.
template <class F>
static void for_list(std::vector<Component*>& list, F&& fn) {
    size_t n = list.size();  // components added during the pass wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c) fn(c);
    }
}

// dt is unscaled time. Input, late, render and end-of-frame phases receive it as it is;
// AfterUpdate and Tweens get the scaled delta, and Physics gets the fixed delta.
void Engine::step(float dt) {
    // Kept objects run before those of the active scene. The pointers can be held for the whole
    // step because the active scene is replaced only in its last call.
    Scene* scenes[2] = {scenes_.kept_.get(), scenes_.active_.get()};
    // 0. clock
    clock_.unscaled_delta = dt;
    clock_.unscaled_time += dt;
    clock_.delta = dt * clock_.time_scale;
    clock_.time += clock_.delta;
    ++clock_.frame;

    // 1. input
    run_phase(Phase::Input, dt);

    // 2. fixed steps
    clock_.fixed_accum += clock_.delta;
    int fixed_steps = 0;
    // The small tolerance lets a step count as due despite float rounding. With fixed_delta 0.02
    // and a delta of 0.05, two steps run and about 0.01 carries over to the next frame.
    while (clock_.fixed_accum >= clock_.fixed_delta - 1e-6f && fixed_steps < 10) {
        clock_.fixed_accum -= clock_.fixed_delta;
        ++fixed_steps;
        // Makes Time::delta() return the fixed delta inside fixed_update() and the physics phase.
        clock_.in_fixed = true;
        for (Scene* s : scenes)
            for_list(s->lists_[0], [](Component* c) {
                if (c->started_ && c->enabled_called_) c->fixed_update();
            });
        run_phase(Phase::Physics, clock_.fixed_delta);
        clock_.in_fixed = false;
    }
    // At the cap the backlog is dropped: a 1 s frame at 0.02 simulates 0.2 s and forgets the rest,
    // so one slow frame does not burden the following ones.
    if (fixed_steps == 10) clock_.fixed_accum = 0;

    // 3. start, then update
    for (Scene* s : scenes) {
        if (s->starting_.empty()) continue;
        // Moved out first because start() may create components that join starting_; appending to
        // the list being walked would break the loop.
        auto pending = std::move(s->starting_);
        s->starting_.clear();
        for (Component* c : pending) {
            if (!c || c->destroyed_) continue;
            // Fixed steps have already run, so a component gets its first fixed_update() in a
            // later frame than start(), while its first update() can follow in this one.
            if (c->enabled_called_) {
                c->started_ = true;
                c->start();
            } else {
                s->starting_.push_back(c);  // inactive or disabled: starts when it first runs
            }
        }
    }
    for (Scene* s : scenes)
        for_list(s->lists_[1], [](Component* c) {
            if (c->started_ && c->enabled_called_) c->update();
        });
    run_phase(Phase::AfterUpdate, clock_.delta);

    // 4. timed calls, routines, tweens
    in_->run_due_calls(clock_.time);
    in_->resume_routines();
    run_phase(Phase::Tweens, clock_.delta);

    // 5. late update, UI, render
    for (Scene* s : scenes)
        for_list(s->lists_[2], [](Component* c) {
            if (c->started_ && c->enabled_called_) c->late_update();
        });
    run_phase(Phase::Late, dt);
    run_phase(Phase::Render, dt);

    // 6. end of frame
    destroy_pending();
    in_->sweep_routines();
    for (Scene* s : scenes) compact(*s);
    run_phase(Phase::EndFrame, dt);
    switch_scene_if_requested();
}

// Runs the closing hooks once, on_disable() only if enabled and on_destroy() only if awoken. The
// flag is set first, so a hook that destroys the same component again returns at once. Calls and
// routines are cancelled last, which also catches those the hooks start. Freeing the memory is
// left to the caller.
void Engine::destroy_component_now(Component& c, Internals& in) {
    if (c.is_destroyed()) return;
    c.destroyed_ = true;
    if (c.enabled_called_) {
        c.enabled_called_ = false;
        c.on_disable();
    }
    if (c.awoken_) c.on_destroy();
    in.cancel(&c, nullptr);
    in.stop_routines(&c, nullptr);
}

// Runs hooks from parent to child and frees nothing. Components are walked by index and the
// children are copied, since a hook may add components or change the hierarchy.
void Engine::destroy_tree_hooks(GameObject& o, Internals& in) {
    for (size_t i = 0; i < o.components_.size(); ++i) destroy_component_now(*o.components_[i], in);
    auto kids = o.transform().children();
    for (Transform* k : kids) destroy_tree_hooks(k->game_object(), in);
}

// Frees children before their parent. Each child removes itself from the parent's children_, so
// the loop has to walk a copy.
void Engine::free_tree(GameObject& o) {
    auto kids = o.transform().children();
    for (Transform* k : kids) free_tree(k->game_object());
    Scene& s = o.scene();
    for (auto& c : o.components_) s.delist(c.get());
    if (Transform* p = o.transform().parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o.transform()), sib.end());
    }
    o.transform_.parent_ = nullptr;
    o.transform_.children_.clear();
    for (auto& slot : s.objects_)
        if (slot.get() == &o) {
            // This ends the life of o, which is why the scene reference was fetched earlier. The
            // empty slot stays until compact().
            slot.reset();
            break;
        }
    s.has_holes_ = true;
}

// Hooks run for all queued objects of a round before any of them is freed, so on_destroy() can
// still look at the others. What is queued after the eighth round waits for the next frame.
void Engine::destroy_pending() {
    // Loop: on_destroy hooks may destroy more.
    for (int guard = 0; guard < 8; ++guard) {
        auto comps = std::move(in_->pending_destroy_components);
        in_->pending_destroy_components.clear();
        auto objs = std::move(in_->pending_destroy_objects);
        in_->pending_destroy_objects.clear();
        if (comps.empty() && objs.empty()) return;
        for (auto& [cell, c] : comps) {
            // The cell tells whether the raw pointer beside it may still be used: expired or false
            // means the component is already gone, for example when it was queued twice.
            if (cell.expired() || !*cell.lock()) continue;
            destroy_component_now(*c, *in_);
            GameObject& o = *c->owner_;
            Scene& s = o.scene();
            // Must come before the erase below, which frees the component; otherwise the update
            // lists would keep a dangling pointer.
            s.delist(c);
            auto& list = o.components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [comp = c](auto& p) { return p.get() == comp; }),
                list.end());
            s.has_holes_ = true;
        }
        for (auto& [cell, o] : objs) {
            if (cell.expired() || !*cell.lock()) continue;
            // A child queued together with its parent is visited twice here; destroyed_ keeps its
            // hooks from running again.
            destroy_tree_hooks(*o, *in_);
        }
        for (auto& [cell, o] : objs) {
            // Checked again because an earlier free_tree() in this loop may have freed this object
            // as part of its parent's tree.
            if (cell.expired() || !*cell.lock()) continue;
            free_tree(*o);
        }
    }
}

// Closes the gaps and rewrites slots_, each component's index in the three lists. For [a, null, b]
// the list becomes [a, b] and the slot of b changes from 2 to 1. It must not run while one of the
// lists is being walked.
void Engine::compact(Scene& s) {
    if (!s.has_holes_) return;
    for (int k = 0; k < 3; ++k) {
        auto& l = s.lists_[k];
        l.erase(std::remove(l.begin(), l.end(), nullptr), l.end());
        for (size_t i = 0; i < l.size(); ++i) l[i]->slots_[k] = int(i);
    }
    auto& st = s.starting_;
    st.erase(std::remove(st.begin(), st.end(), nullptr), st.end());
    s.objects_.erase(std::remove(s.objects_.begin(), s.objects_.end(), nullptr), s.objects_.end());
    s.has_holes_ = false;
}

void Engine::switch_scene_if_requested() {
    auto& sm = scenes_;
    // An async load counts down from 4: progress rises by 0.3, up to 0.9, at the first three frame
    // ends, and the fourth does the whole switch at once. A scene requested by load() goes first
    // and pauses the countdown for that frame.
    if (sm.async_ && !sm.async_->done_ && sm.pending_.empty()) {
        if (--sm.async_->frames_left_ > 0) {
            sm.async_->progress_ = std::min(0.9f, sm.async_->progress_ + 0.3f);
            return;
        }
        sm.async_->progress_ = 0.9f;
        sm.pending_ = sm.async_->name_;
    }
    if (sm.pending_.empty()) return;
    // Taken out before anything is built, so a load() called by the builder or a subsystem stays
    // queued for the next frame.
    std::string name = std::move(sm.pending_);
    sm.pending_.clear();
    auto it = sm.entries_.find(name);
    if (it == sm.entries_.end()) return;

    // Subsystems hear of the unload while the old scene still has its objects, and of the load
    // only after the builder has finished.
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->on_scene_unloading(*sm.active_);
    sm.active_->clear();
    sm.active_ = std::make_unique<Scene>(name, it->second.index);
    {
        // Components made by the builder wait in pending_awake until this scope closes, so their
        // awake() can find the whole scene. A scene without a builder simply stays empty.
        ConstructionBatch batch;
        if (it->second.builder) it->second.builder(*sm.active_);
    }
    // A plain load of another scene leaves the async load counting. The caller's shared pointer
    // keeps the result readable after the reset.
    if (sm.async_ && sm.async_->name_ == name) {
        sm.async_->progress_ = 1.0f;
        sm.async_->done_ = true;
        sm.async_.reset();
    }
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->on_scene_loaded(*sm.active_);
}

// ---------------------------------------------------------------- SceneManager

void SceneManager::register_scene(const std::string& name, int build_index, SceneBuilder builder) {
    // Registering a name again replaces its index and builder.
    entries_[name] = Entry{build_index, std::move(builder)};
}
bool SceneManager::has_scene(const std::string& name) const {
    return entries_.count(name) > 0;
}
// Returns an empty name when nothing matches, which load(int) takes as not found. If two scenes
// share an index, the first one met wins.
std::string SceneManager::name_of_index(int index) const {
    for (auto& [n, e] : entries_)
        if (e.index == index) return n;
    return {};
}
// Only records the wish; the switch comes at the end of the step. A second call before then
// replaces the first.
bool SceneManager::load(const std::string& name) {
    if (!has_scene(name)) {
        Log::error(str("scene '", name, "' is not registered"));
        return false;
    }
    pending_ = name;
    return true;
}
bool SceneManager::load(int index) {
    std::string n = name_of_index(index);
    if (n.empty()) {
        Log::error(str("no scene has build index ", index));
        return false;
    }
    return load(n);
}
// A new call replaces a load still under way, and the handle given out earlier stops advancing.
std::shared_ptr<AsyncLoad> SceneManager::load_async(const std::string& name) {
    if (!has_scene(name)) {
        Log::error(str("scene '", name, "' is not registered"));
        return nullptr;
    }
    async_ = std::make_shared<AsyncLoad>();
    async_->name_ = name;
    async_->frames_left_ = 4;
    return async_;
}
void SceneManager::keep_across_loads(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, since a child cannot outlive a parent that is cleared with the active
    // scene.
    Transform& root = obj->transform().root();
    kept_->adopt(&root.game_object());
}

// ---------------------------------------------------------------- Internals: timed calls

void Engine::Internals::schedule(Component* owner, const std::string& name, double due,
                                 float period, std::function<void()> fn) {
    // The queue and the owner's list share one TimedCall. That lets cancel() flag a call it cannot
    // pull from the middle of the queue; run_due_calls() drops it when it reaches the top. Calls
    // without an owner are not listed for cancelling.
    auto c = std::make_shared<TimedCall>();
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

// A null name matches every call of the owner.
void Engine::Internals::cancel(const Component* owner, const std::string* name) {
    auto it = calls_by_owner.find(owner);
    if (it == calls_by_owner.end()) return;
    auto& v = it->second;
    for (auto& c : v)
        if (!name || c->name == *name) c->cancelled = true;
    v.erase(std::remove_if(v.begin(), v.end(), [](auto& c) { return c->cancelled; }), v.end());
    if (v.empty()) calls_by_owner.erase(it);
}

// A one-shot call that is running no longer counts, because it is unlisted before its function is
// invoked; a repeating one still does.
bool Engine::Internals::invoking(const Component* owner, const std::string* name) const {
    auto it = calls_by_owner.find(owner);
    if (it == calls_by_owner.end()) return false;
    for (auto& c : it->second)
        if (!c->cancelled && (!name || c->name == *name)) return true;
    return false;
}

void Engine::Internals::run_due_calls(double now) {
    uint64_t limit = next_seq;  // calls scheduled while running wait for the next frame
    std::vector<std::shared_ptr<TimedCall>> deferred;
    while (!calls.empty() && calls.top()->due <= now + 1e-7) {
        auto c = calls.top();
        // Set aside rather than left in the queue, where it would stay on top and block older
        // calls behind it.
        if (c->seq >= limit) {
            calls.pop();
            deferred.push_back(c);
            continue;
        }
        calls.pop();
        if (c->cancelled) continue;
        // The cell is tested first, because owner may be read only while the cell says it is
        // alive.
        if (c->owner &&
            (c->owner_cell.expired() || !*c->owner_cell.lock() || c->owner->is_destroyed())) {
            c->cancelled = true;
            // Drops the owner's other calls as well; the pointer serves only as a map key here.
            cancel(c->owner, nullptr);
            continue;
        }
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
        fn();
        if (repeating && !c->cancelled) {
            // Repeats keep their rhythm: due at 1.0 with period 0.5 and run at 1.1, the next is
            // due at 1.5. Run at 3.0 instead, 1.5 is already past, so it becomes 3.5 and the
            // missed runs are skipped.
            c->due += c->period;
            if (c->due <= now) c->due = now + c->period;
            c->seq = next_seq++;
            // Put back only after the loop, so a repeating call runs at most once per frame.
            deferred.push_back(c);
        }
    }
    for (auto& c : deferred) calls.push(c);
}

// ---------------------------------------------------------------- Internals: routines

void Engine::Internals::start_routine(Component* owner, const std::string& name,
                                      Routine::Handle h) {
    auto e = std::make_unique<RoutineEntry>();
    e->owner = owner;
    e->owner_cell = owner->cell();
    e->name = name;
    e->handle = h;
    RoutineEntry* raw = e.get();
    routines.push_back(std::move(e));
    // The body runs at once up to its first wait, inside the caller's own call.
    resume(*raw);
}

// Calls nest when a routine starts or awaits another, so the previous current_routine is restored
// afterwards. The running flag keeps the sweep from destroying a frame that is still executing.
void Engine::Internals::resume(RoutineEntry& e) {
    RoutineEntry* prev = current_routine;
    current_routine = &e;
    e.running = true;
    // The old wait condition is spent. If the routine suspends without setting a new one, it is
    // resumed again in the next pass.
    e.handle.promise().ready = nullptr;
    e.handle.resume();
    e.running = false;
    current_routine = prev;
    // An exception ends only this routine; it is rethrown here just to read its text for the log.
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

// Only marks the entries, since a routine may stop itself while running; the sweep frees the
// frames. Setting finished releases a parent that waits on the routine.
void Engine::Internals::stop_routines(const Component* owner, const std::string* name) {
    for (auto& r : routines)
        if (!r->dead && r->owner == owner && (!name || r->name == *name)) {
            r->dead = true;
            *r->finished = true;
        }
}

void Engine::Internals::resume_routines() {
    // Routines added during the pass have already had their first run, so they wait for the next
    // frame.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        // Refers to the heap entry, not the vector slot, so it stays valid when resume() adds
        // routines.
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
    // The test also destroys the frame of each dead routine it removes. One that is still running
    // is kept for a later sweep.
    auto it = std::remove_if(routines.begin(), routines.end(),
                             [](const std::unique_ptr<RoutineEntry>& r) {
                                 if (!r->dead || r->running) return false;
                                 if (r->handle) r->handle.destroy();
                                 r->handle = {};
                                 return true;
                             });
    routines.erase(it, routines.end());
}

// Batches nest and only the outermost end does the work. The list is moved out first because
// awake() may open and close another batch, which would enter here again.
void Engine::Internals::end_batch() {
    if (--batch_depth > 0) return;
    auto list = std::move(pending_awake);
    pending_awake.clear();
    for (auto& [cell, c] : list) {
        if (cell.expired() || !*cell.lock() || c->is_destroyed()) continue;
        if (!c->owner_->active_in_hierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // The cell is read again because awake() may have ended the component's life.
        if (!cell.expired() && *cell.lock()) c->refresh_enabled_state();
    }
}

// Makes the awaited routine an entry of its own and runs it to its first wait. Returning false
// lets the parent continue at once, which happens when the child finished without waiting.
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
    // Sharing the parent's name and owner means that stop_routines() ends both together.
    child->name = cur->name;
    child->handle = release();
    RoutineEntry* raw = child.get();
    auto finished = raw->finished;
    in.routines.push_back(std::move(child));
    in.resume(*raw);
    if (*finished) return false;
    // The flag is captured by copy because the child's entry may be swept before the parent looks.
    // The child sits behind its parent in the list, so when it ends during a pass the parent
    // continues in the next frame.
    parent.promise().ready = [finished] { return *finished; };
    return true;
}

// ---------------------------------------------------------------- awaiters

PollAwaiter wait_seconds(float s) {
    // The end time is fixed when this is called, in scaled time: 0.5 requested at 2.0 ends in the
    // first frame at or after 2.5, and a time scale of 0 holds it.
    float t = Time::time() + s;
    return PollAwaiter{[t] { return Time::time() >= t - 1e-6f; }};
}
PollAwaiter wait_unscaled(float s) {
    float t = Time::unscaled_time() + s;
    return PollAwaiter{[t] { return Time::unscaled_time() >= t - 1e-6f; }};
}
PollAwaiter next_frame() {
    // Comparing frame numbers keeps a routine started in update() from being resumed by the
    // routine pass of that same frame.
    uint64_t f = Time::frame_count();
    return PollAwaiter{[f] { return Time::frame_count() > f; }};
}
PollAwaiter until(std::function<bool()> pred) {
    // Whatever pred refers to must live until the wait ends.
    return PollAwaiter{std::move(pred)};
}

// ---------------------------------------------------------------- facades

float Time::delta() {
    auto& c = Engine::current().clock();
    return c.in_fixed ? c.fixed_delta : c.delta;
}
float Time::unscaled_delta() {
    return Engine::current().clock().unscaled_delta;
}
float Time::time() {
    return Engine::current().clock().time;
}
float Time::unscaled_time() {
    return Engine::current().clock().unscaled_time;
}
float Time::fixed_delta() {
    return Engine::current().clock().fixed_delta;
}
float Time::time_scale() {
    return Engine::current().clock().time_scale;
}
// Negative scales become 0, which stops scaled time while unscaled time goes on.
void Time::set_time_scale(float s) {
    Engine::current().clock().time_scale = std::max(0.0f, s);
}
uint64_t Time::frame_count() {
    return Engine::current().clock().frame;
}

// hi is excluded: range(0, 3) gives 0, 1 or 2. An empty or reversed range returns lo without
// drawing, so the random sequence does not move.
int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(g_rng);
}
float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(g_rng);
}
float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(g_rng);
}
bool Random::chance(float p) {
    return value() < p;
}
void Random::seed(uint64_t s) {
    g_rng.seed(s);
}

SceneManager& Scenes::manager() {
    return Engine::current().scenes();
}

// A value stored under another type counts as absent, so a key written by set_float() gives def
// here.
int Prefs::get_int(const std::string& k, int def) {
    auto v = Engine::current().prefs().read(k);
    return (v && v->type == PrefsBackend::Type::Int) ? int(v->i) : def;
}
float Prefs::get_float(const std::string& k, float def) {
    auto v = Engine::current().prefs().read(k);
    return (v && v->type == PrefsBackend::Type::Float) ? float(v->f) : def;
}
std::string Prefs::get_string(const std::string& k, const std::string& def) {
    auto v = Engine::current().prefs().read(k);
    return (v && v->type == PrefsBackend::Type::String) ? v->s : def;
}
void Prefs::set_int(const std::string& k, int v) {
    PrefsBackend::Value val;
    val.type = PrefsBackend::Type::Int;
    val.i = v;
    Engine::current().prefs().write(k, val);
}
void Prefs::set_float(const std::string& k, float v) {
    PrefsBackend::Value val;
    val.type = PrefsBackend::Type::Float;
    val.f = v;
    Engine::current().prefs().write(k, val);
}
void Prefs::set_string(const std::string& k, const std::string& v) {
    PrefsBackend::Value val;
    val.type = PrefsBackend::Type::String;
    val.s = v;
    Engine::current().prefs().write(k, val);
}
// True for a value of whatever type, so a typed getter may still return its default.
bool Prefs::has_key(const std::string& k) {
    return Engine::current().prefs().read(k).has_value();
}
void Prefs::delete_key(const std::string& k) {
    Engine::current().prefs().erase(k);
}
void Prefs::delete_all() {
    Engine::current().prefs().erase_all();
}

// ---------------------------------------------------------------- Log

namespace {
std::mutex g_log_mutex;
LogLevel g_print_level = LogLevel::Warning;
bool g_capture = false;
std::vector<std::string> g_captured;
const char* level_name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "DEBUG";
        case LogLevel::Info:
            return "INFO";
        case LogLevel::Warning:
            return "WARNING";
        case LogLevel::Error:
            return "ERROR";
        default:
            return "";
    }
}
}  // namespace

void Log::write(LogLevel level, const std::string& line) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    // Captured whatever the print level is, so lines that are not printed can be checked too.
    if (g_capture) g_captured.push_back(std::string(level_name(level)) + ": " + line);
    if (level >= g_print_level) std::fprintf(stderr, "[%s] %s\n", level_name(level), line.c_str());
}
void Log::set_print_level(LogLevel level) {
    g_print_level = level;
}
LogLevel Log::print_level() {
    return g_print_level;
}
// Switching capture off keeps the lines collected so far; clear_captured() removes them.
void Log::capture(bool on) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_capture = on;
}
std::vector<std::string> Log::captured() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    return g_captured;
}
void Log::clear_captured() {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    g_captured.clear();
}
bool Log::contains(const std::string& needle) {
    std::lock_guard<std::mutex> lock(g_log_mutex);
    for (auto& l : g_captured)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace eng
