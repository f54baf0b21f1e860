/*
 * Drives the frame loop and owns the order in which components and subsystems run, are destroyed
 * and are replaced with their scene. step() advances the clock, runs the component passes over
 * each scene's lists with subsystem phases between them, then frees what was queued for
 * destruction, closes the gaps this left and switches scenes last. Removal during a frame leaves
 * holes instead of shifting the lists, so the passes can index them while hooks run. The engine
 * made last is the current one that the free functions read.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/assert.h"
#include "engine/core/camera.h"
#include "engine/core/engine_state.h"
#include "engine/core/internals.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
// Engines alive, oldest first: when the newest goes, the one before it is current again.
std::vector<Engine*>& live_engines() {
    static std::vector<Engine*> live;
    return live;
}
}  // namespace

// ---------------------------------------------------------------- Engine

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      in_(std::make_unique<Internals>()),
      state_(std::make_unique<EngineState>()) {
    if (g_current) Log::warning("a second engine replaces the current one");
    g_current = this;
    live_engines().push_back(this);
    Log::set_print_level(config_.log_level);
    Random::seed(config_.seed);
    Screen::set_size(1920, 1080);
    if (config_.prefs == EngineConfig::PrefsKind::File)
        prefs_ = make_sqlite_prefs(config_.prefs_path.empty() ? default_prefs_path()
                                                              : config_.prefs_path);
    else
        prefs_ = make_memory_prefs();
}

Engine::~Engine() {
    // Set before any teardown, so hooks run from here on can ask shutting_down().
    shutting_down_ = true;
    // Scenes go first so components can still reach subsystems in on_destroy.
    scenes_.active_->clear();
    scenes_.kept_->clear();
    // Routines go while the subsystems still exist, as the scenes did above.
    in_->sweep_routines();
    for (auto& r : in_->routines)
        if (r->handle) r->handle.destroy();
    in_->routines.clear();
    in_->routines_by_owner.clear();
    // order_ holds plain pointers to the objects subsystems_ owns, so it is emptied first.
    order_.clear();
    subsystems_.clear();
    auto& live = live_engines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // With engines A, B and C alive, destroying B leaves C current; destroying C then makes A
    // current.
    if (g_current == this) g_current = live.empty() ? nullptr : live.back();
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
// Null without an engine, where Engine::current() would abort; callers such as Screen fall back on
// defaults.
Registry* current_registry() {
    return g_current ? &g_current->registry() : nullptr;
}
EngineState* current_engine_state() {
    return g_current ? &g_current->state() : nullptr;
}

void Engine::run_phase(Phase p, float dt) {
    // The size is read again each turn, so a subsystem first used inside run() joins the end of
    // order_ and still gets this phase.
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->run(p, dt);
}

void Engine::run_for(float seconds) {
    // Adding 0.5 rounds to the nearest frame: a quotient of 29.9999 from float division gives 30
    // steps, not 29. A quit request ends the loop early.
    int frames = int(seconds / config_.fixed_frame_time + 0.5f);
    for (int i = 0; i < frames && !quit_; ++i) step();
}

// The passes call each hook through the table: a guess that the hook is the base one (which
// only takes the component off its list, once) would cost every later call a compare and a jump.
#if defined(__GNUC__) && !defined(__clang__)
#define SP_PASS_ATTRIBUTES __attribute__((optimize("no-devirtualize-speculatively"), noinline))
#else
#define SP_PASS_ATTRIBUTES __attribute__((noinline))
#endif

// A list slot is never empty (a removed component leaves the never-running hole), and
// components added during the pass wait for the next frame. The list may grow under a call, so
// it is indexed afresh each time.
SP_PASS_ATTRIBUTES void Engine::run_fixed_pass(std::vector<Component*>& list) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c->runs_) c->fixed_update();
}
SP_PASS_ATTRIBUTES void Engine::run_update_pass(std::vector<Component*>& list) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c->runs_) c->update();
}
SP_PASS_ATTRIBUTES void Engine::run_late_pass(std::vector<Component*>& list) {
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list[i]; c->runs_) c->late_update();
}

void Engine::step(float dt) {
    // The kept scene comes before the active one in each pass. The pointers last the frame because
    // the scene switch is its final step.
    Scene* scenes[2] = {scenes_.kept_.get(), scenes_.active_.get()};
    // 0. clock
    clock_.unscaled_delta = dt;
    clock_.unscaled_time += dt;
    // With time_scale 0 the scaled delta is 0, so time and the fixed accumulator stand still while
    // update() is still called. Input, Late, Render and EndFrame get the unscaled dt; AfterUpdate
    // and Tweens get the scaled one.
    clock_.delta = dt * clock_.time_scale;
    clock_.time += clock_.delta;
    ++clock_.frame;

    // 1. input
    run_phase(Phase::Input, dt);

    // 2. fixed steps
    clock_.fixed_accum += clock_.delta;
    int fixed_steps = 0;
    // With frames of 1/60 s and fixed steps of 0.02 s, the first frame collects 0.0167 and runs
    // none; the second reaches 0.0333, runs one and keeps 0.0133. The small tolerance lets a sum
    // that rounding left just under a full step still count.
    while (clock_.fixed_accum >= clock_.fixed_delta - 1e-6f && fixed_steps < 10) {
        clock_.fixed_accum -= clock_.fixed_delta;
        ++fixed_steps;
        clock_.in_fixed = true;
        for (Scene* s : scenes) run_fixed_pass(s->lists_[0]);
        run_phase(Phase::Physics, clock_.fixed_delta);
        clock_.in_fixed = false;
    }
    // After a long frame the rest is dropped, so the backlog can't grow from frame to frame: 0.5 s
    // runs ten steps (0.2 s) and forgets 0.3 s.
    if (fixed_steps == 10) clock_.fixed_accum = 0;

    // 3. start, then update
    for (Scene* s : scenes) {
        if (s->starting_.empty()) continue;
        // Taken out of the scene first, because start() may add components to starting_ while this
        // loop runs.
        auto pending = std::move(s->starting_);
        s->starting_.clear();
        for (Component* c : pending) {
            if (!c || c->destroyed_) continue;
            if (c->enabled_called_) {
                c->mark_started();
                c->start();
            } else {
                s->starting_.push_back(c);  // inactive or disabled: starts when it first runs
            }
        }
    }
    for (Scene* s : scenes) run_update_pass(s->lists_[1]);
    run_phase(Phase::AfterUpdate, clock_.delta);

    // 4. timed calls, routines, tweens
    in_->run_due_calls(clock_.time);
    in_->resume_routines();
    run_phase(Phase::Tweens, clock_.delta);

    // 5. late update, UI, render
    for (Scene* s : scenes) run_late_pass(s->lists_[2]);
    run_phase(Phase::Late, dt);
    run_phase(Phase::Render, dt);

    // 6. end of frame
    destroy_pending();
    in_->sweep_routines();
    for (Scene* s : scenes) compact(*s);
    run_phase(Phase::EndFrame, dt);
    switch_scene_if_requested();
}

void Engine::destroy_component_now(Component& c, Internals& in) {
    if (c.is_destroyed()) return;
    // Marked first, so a hook that leads back here for the same component returns at once.
    // on_disable() runs only if the component was enabled, on_destroy() only if it was awoken. The
    // memory stays until the caller frees it.
    c.destroyed_ = true;
    if (c.enabled_called_) {
        c.set_enabled_called(false);
        c.on_disable();
    }
    if (c.awoken_) c.on_destroy();
    in.cancel(&c, nullptr);
    in.stop_routines(&c, nullptr);
}

void Engine::destroy_tree_hooks(GameObject& o, Internals& in) {
    // Indexed, since a hook may add components to the object and reallocate the list. Parents get
    // their hooks before their children.
    for (size_t i = 0; i < o.components_.size(); ++i) destroy_component_now(*o.components_[i], in);
    auto kids = o.transform().children();
    for (Transform* k : kids) destroy_tree_hooks(k->game_object(), in);
}

void Engine::free_tree(GameObject& o) {
    // A copy, because each child erases itself from this object's children_ as it is freed.
    auto kids = o.transform().children();
    for (Transform* k : kids) free_tree(k->game_object());
    Scene& s = o.scene();
    // Delisted before the memory goes, so no pass list keeps a pointer to a freed component.
    for (auto& c : o.components_) s.delist(c.get());
    if (Transform* p = o.transform().parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o.transform()), sib.end());
    }
    o.transform_.parent_ = nullptr;
    o.transform_.children_.clear();
    // From the back: what is freed is most often what was made last (shots, effects).
    for (auto it = s.objects_.rbegin(); it != s.objects_.rend(); ++it)
        if (it->get() == &o) {
            // Frees o, which must not be touched afterwards. The slot stays as null until
            // compact(), so the other objects don't shift.
            it->reset();
            break;
        }
    s.has_holes_ = true;
}

void Engine::destroy_pending() {
    // Loop: on_destroy hooks may destroy more.
    for (int guard = 0; guard < 8; ++guard) {
        // Moved out so that hooks can queue more without disturbing this loop; the next round
        // takes those. What is still queued after eight rounds waits for the next frame's end.
        auto comps = std::move(in_->pending_destroy_components);
        in_->pending_destroy_components.clear();
        auto objs = std::move(in_->pending_destroy_objects);
        in_->pending_destroy_objects.clear();
        if (comps.empty() && objs.empty()) return;
        for (auto& [cell, c] : comps) {
            // The cell tells whether the component still lives, so an entry whose component was
            // freed earlier is skipped before c is touched.
            if (cell.expired() || !*cell.lock()) continue;
            destroy_component_now(*c, *in_);
            GameObject& o = *c->owner_;
            Scene& s = o.scene();
            s.delist(c);
            auto& list = o.components_;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [comp = c](auto& p) { return p.get() == comp; }),
                       list.end());
            s.has_holes_ = true;
        }
        // Hooks run for every queued tree before any of them is freed, so on_destroy() can still
        // reach objects from another tree in the same round.
        for (auto& [cell, o] : objs) {
            if (cell.expired() || !*cell.lock()) continue;
            destroy_tree_hooks(*o, *in_);
        }
        for (auto& [cell, o] : objs) {
            // Checked again: a queued child may just have been freed along with its queued parent.
            if (cell.expired() || !*cell.lock()) continue;
            free_tree(*o);
        }
    }
}

void Engine::compact(Scene& s) {
    if (!s.has_holes_) return;
    for (int k = 0; k < 3; ++k) {
        auto& l = s.lists_[k];
        l.erase(std::remove(l.begin(), l.end(), Scene::list_hole()), l.end());
        // Each component remembers its index per list, so the indexes are rewritten after closing
        // up: in [A, hole, B], B moves from slot 2 to 1.
        for (size_t i = 0; i < l.size(); ++i) l[i]->slots_[k] = int(i);
    }
    auto& st = s.starting_;
    st.erase(std::remove(st.begin(), st.end(), nullptr), st.end());
    s.objects_.erase(std::remove(s.objects_.begin(), s.objects_.end(), nullptr), s.objects_.end());
    s.has_holes_ = false;
}

void Engine::switch_scene_if_requested() {
    auto& sm = scenes_;
    // A direct request in pending_ goes ahead of the countdown. With frames_left_ at 3, two frames
    // only raise the progress, and the third sets the name and switches at once.
    if (sm.async_ && !sm.async_->done_ && sm.pending_.empty()) {
        if (--sm.async_->frames_left_ > 0) {
            sm.async_->progress_ = std::min(0.9f, sm.async_->progress_ + 0.3f);
            return;
        }
        sm.async_->progress_ = 0.9f;
        sm.pending_ = sm.async_->name_;
    }
    if (sm.pending_.empty()) return;
    std::string name = std::move(sm.pending_);
    sm.pending_.clear();
    auto it = sm.entries_.find(name);
    // An unknown name leaves the active scene as it is.
    if (it == sm.entries_.end()) return;

    // Subsystems hear of the unloading while the old scene's objects still exist.
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->on_scene_unloading(*sm.active_);
    sm.active_->clear();
    sm.active_ = std::make_unique<Scene>(name, it->second.index);
    {
        // Holds back awake() until the builder has placed everything, so components can find each
        // other whatever order they were built in. The inner scope closes the batch before
        // on_scene_loaded().
        ConstructionBatch batch;
        if (it->second.builder) it->second.builder(*sm.active_);
    }
    if (sm.async_ && sm.async_->name_ == name) {
        sm.async_->progress_ = 1.0f;
        sm.async_->done_ = true;
        sm.async_.reset();
    }
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->on_scene_loaded(*sm.active_);
}

// ---------------------------------------------------------------- construction batches

void Engine::Internals::end_batch() {
    SP_ASSERT(batch_depth > 0, "a construction batch ended that was never begun");
    // Batches nest; only the outermost one wakes the components.
    if (--batch_depth > 0) return;
    // Moved out because awake() may build objects in a batch of its own, which uses the same list.
    auto list = std::move(pending_awake);
    pending_awake.clear();
    for (auto& [cell, c] : list) {
        // An awake() earlier in this loop may have destroyed a later entry.
        if (cell.expired() || !*cell.lock() || c->is_destroyed()) continue;
        if (!c->owner_->active_in_hierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        // Asked again, since awake() may have destroyed its own component.
        if (!cell.expired() && *cell.lock()) c->refresh_enabled_state();
    }
}

}  // namespace eng
