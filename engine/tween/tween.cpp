/*
 * Animates objects and plain values over time from one list of tweens held by the engine's
 * TweenSystem. Each public function packs its start and end values into closures and hands them to
 * TweenSystem::add. In the Tweens phase run walks the list, and advance turns elapsed time into
 * progress, then calls those closures and the user's callbacks. Closures of one tween share their
 * start and end through a shared_ptr, and those that change an object hold it by Ref. Stopping
 * only marks a tween dead; run removes it after its walk.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"

namespace eng::tween {

namespace {

// Slack in seconds for summed frame times that land just short of a boundary: at 0.99995 a
// one-second pass counts as over.
constexpr double kEps = 1e-4;

template <class T>
T blend(const T& a, const T& b, float t) {
    // Returns b itself at the end, as a + (b - a) can differ from b by rounding.
    return t == 1.0f ? b : a + (b - a) * t;
}
Rect blend(const Rect& a, const Rect& b, float t) {
    if (t == 1.0f) return b;
    auto l = [t](float x, float y) { return x + (y - x) * t; };  // unclamped: eases may overshoot
    return {l(a.x, b.x), l(a.y, b.y), l(a.width, b.width), l(a.height, b.height)};
}

// Takes the axes in the mask from wanted and the rest from current: with axes = X, current (1, 2,
// 3) and wanted (9, 9, 9) give (9, 2, 3).
Vec3 masked(const Vec3& current, const Vec3& wanted, unsigned axes) {
    return {axes & X ? wanted.x : current.x, axes & Y ? wanted.y : current.y,
            axes & Z ? wanted.z : current.z};
}

// Where a move tween reads and writes.
struct Place {
    Ref<GameObject> obj;
    bool local;
    Vec3 get() const {
        GameObject* o = obj.get();
        if (!o) return {0, 0, 0};
        // A RectTransform takes precedence over local. Its z is read here but never written by
        // set, so z stays as it is.
        if (auto* rt = o->get_component<RectTransform>()) {
            Vec2 p = rt->anchored_position();
            return {p.x, p.y, o->transform().local_position().z};
        }
        return local ? o->transform().local_position() : o->transform().position();
    }
    void set(const Vec3& v) const {
        GameObject* o = obj.get();
        if (!o) return;
        if (auto* rt = o->get_component<RectTransform>()) {
            rt->set_anchored_position({v.x, v.y});
            return;
        }
        if (local)
            o->transform().set_local_position(v);
        else
            o->transform().set_position(v);
    }
};

// UI elements use local angles whatever the flag says. set_euler must make the same choice, or
// angles read in one space would be written in the other.
Vec3 get_euler(GameObject& o, bool local) {
    return local || o.get_component<RectTransform>() ? o.transform().local_euler_angles()
                                                     : o.transform().euler_angles();
}
void set_euler(GameObject& o, bool local, const Vec3& e) {
    if (local || o.get_component<RectTransform>())
        o.transform().set_local_euler_angles(e);
    else
        o.transform().set_euler_angles(e);
}

struct Span {
    Vec3 from{0, 0, 0}, to{0, 0, 0};
};

}  // namespace

// ---------------------------------------------------------------- system

TweenSystem& TweenSystem::get() {
    return Engine::current().subsystem<TweenSystem>();
}

// begin runs once when the delay is over, apply gets the progress of each step, and finish sets
// the exact end state. begin and finish may be empty, but apply is called unchecked. With punch
// set, apply gets raw progress instead of eased.
Id TweenSystem::add(GameObject& obj, Options opt, std::function<void()> begin,
                    std::function<void(float)> apply, std::function<void()> finish, bool punch) {
    auto t = std::make_unique<Tween>();
    t->id = ++next_id_;
    t->obj.reset(&obj);
    // A negative, infinite or NaN time becomes 0, which finishes the tween on its first step after
    // the delay.
    if (!std::isfinite(opt.time) || opt.time < 0) opt.time = 0;
    if (!std::isfinite(opt.delay) || opt.delay < 0) opt.delay = 0;
    t->opt = std::move(opt);
    t->created_frame = Time::frame_count();
    t->punch = punch;
    t->begin = std::move(begin);
    t->apply = std::move(apply);
    t->finish = std::move(finish);
    Id id = t->id;
    tweens_.push_back(std::move(t));
    return id;
}

// Moves one tween on by dt. The order is begin, on_start, then a step or the finish, and a
// callback may stop the tween in between, hence the repeated checks of dead.
void TweenSystem::advance(Tween& t, float dt) {
    t.elapsed += dt;
    const Options& o = t.opt;
    if (t.elapsed < o.delay - kEps) return;
    if (!t.started) {
        t.started = true;
        // Start values are read here, after the delay, so changes made to the object while waiting
        // are taken into account.
        if (t.begin) t.begin();
        if (o.on_start) o.on_start();
        if (t.dead || !t.obj) return;
    }
    // Time beyond the delay counts towards the first pass: with a delay of 0.5 and 0.6 elapsed,
    // the tween is already 0.1 in.
    double local = std::max(0.0, t.elapsed - o.delay);
    auto step = [&](float raw) {
        float e = t.punch ? raw : evaluate(o.ease, raw);
        t.apply(e);
        if (o.on_update && !t.dead) o.on_update(e);
    };
    // A looping tween with no duration is handled as a single pass, which also keeps the divisions
    // below from dividing by zero.
    if (o.loop == Loop::None || o.time <= 0) {
        if (o.time <= 0 || local >= o.time - kEps) {
            // finish replaces the last step, so the end does not depend on the ease or on
            // rounding. A punch reports 0, as it ends back where it began.
            if (t.finish) t.finish();
            if (o.on_update) o.on_update(t.punch ? 0.0f : 1.0f);
            if (t.dead) return;
            // Marked before on_complete, so inside that callback is_running already answers false
            // and the tween is no longer counted.
            t.dead = true;
            if (o.on_complete) o.on_complete();
            return;
        }
        step(float(local / o.time));
        return;
    }
    // Splits the time into whole passes and the part within the current one: with time 1, local
    // 2.25 gives pass 2 and frac 0.25. At 0.99995 the slack already gives pass 1, so frac comes
    // out slightly negative and is raised to 0.
    int pass = int(std::floor((local + kEps) / o.time));
    double frac = local / o.time - pass;
    if (frac < 0) frac = 0;
    float raw = float(frac);
    // Odd passes run backwards: at local 1.25 with time 1, raw 0.25 becomes 0.75.
    if (o.loop == Loop::PingPong && (pass % 2) == 1) raw = 1 - raw;
    step(raw);
    // Calls on_complete for every pass crossed, so a long frame going from pass 0 to pass 3 calls
    // it three times, unless a call stops the tween.
    while (t.pass < pass && !t.dead) {
        ++t.pass;
        if (o.on_complete) o.on_complete();
    }
}

// Callbacks may add or stop tweens during the walk. Additions can reallocate the vector but not
// move a Tween, which is held by pointer, and nothing is erased until the end, so indices stay
// valid.
void TweenSystem::run(Phase phase, float dt) {
    if (phase != Phase::Tweens) return;
    float unscaled = Time::unscaled_delta();
    uint64_t frame = Time::frame_count();
    size_t n = tweens_.size();  // tweens made by callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Tween* t = tweens_[i].get();
        if (t->dead) continue;
        if (!t->obj) {
            t->dead = true;
            continue;
        }
        // Skips tweens made earlier in this same frame, so that they do not lose a frame's time
        // before being seen at their start.
        if (t->created_frame == frame) continue;
        advance(*t, t->opt.ignore_time_scale ? unscaled : dt);
        t = tweens_[i].get();
    }
    std::erase_if(tweens_, [](auto& t) { return t->dead || !t->obj; });
}

// ---------------------------------------------------------------- moves

namespace {

// make turns the current position into a start and an end. With apply_from_now it runs at once and
// the object jumps to the start, even before a delay; otherwise it runs in begin.
Id move_impl(GameObject& obj, Options opt, std::function<Span(Vec3 current)> make,
             bool apply_from_now) {
    auto span = std::make_shared<Span>();
    Place place{Ref<GameObject>(&obj), opt.local};
    unsigned axes = opt.axes;
    if (apply_from_now) {
        Vec3 cur = place.get();
        *span = make(cur);
        place.set(masked(cur, span->from, axes));
    }
    auto begin = [span, place, make, apply_from_now] {
        // Must not run again for a move_from: with the object at 5 and from 0 the span is 0 to 5,
        // but the object now stands at 0, so a second reading would give 0 to 0.
        if (!apply_from_now) *span = make(place.get());
    };
    auto apply = [span, place, axes](float e) {
        // Reads the position afresh each step, so axes outside the mask keep whatever other code
        // or another tween gives them.
        place.set(masked(place.get(), blend(span->from, span->to, e), axes));
    };
    auto finish = [span, place, axes] { place.set(masked(place.get(), span->to, axes)); };
    return TweenSystem::get().add(obj, std::move(opt), begin, apply, finish);
}

}  // namespace

Id move_to(GameObject& obj, const Vec3& target, Options opt) {
    return move_impl(
        obj, std::move(opt),
        [target](Vec3 c) {
            return Span{c, target};
        },
        false);
}
Id move_from(GameObject& obj, const Vec3& from, Options opt) {
    return move_impl(
        obj, std::move(opt),
        [from](Vec3 c) {
            return Span{from, c};
        },
        true);
}
// The end is fixed when the delay is over: an object that has reached 3 by then, moved by 10, ends
// at 13.
Id move_by(GameObject& obj, const Vec3& delta, Options opt) {
    return move_impl(
        obj, std::move(opt),
        [delta](Vec3 c) {
            return Span{c, c + delta};
        },
        false);
}

// ---------------------------------------------------------------- scale

namespace {

// Works like move_impl but on the local scale, so the local option has no effect here.
Id scale_impl(GameObject& obj, Options opt, std::function<Span(Vec3)> make, bool apply_from_now) {
    auto span = std::make_shared<Span>();
    Ref<GameObject> ref(&obj);
    unsigned axes = opt.axes;
    if (apply_from_now) {
        Vec3 cur = obj.transform().local_scale();
        *span = make(cur);
        obj.transform().set_local_scale(masked(cur, span->from, axes));
    }
    auto begin = [span, ref, make, apply_from_now] {
        if (!apply_from_now && ref) *span = make(ref->transform().local_scale());
    };
    auto apply = [span, ref, axes](float e) {
        if (ref)
            ref->transform().set_local_scale(
                masked(ref->transform().local_scale(), blend(span->from, span->to, e), axes));
    };
    auto finish = [span, ref, axes] {
        if (ref)
            ref->transform().set_local_scale(
                masked(ref->transform().local_scale(), span->to, axes));
    };
    return TweenSystem::get().add(obj, std::move(opt), begin, apply, finish);
}

}  // namespace

Id scale_to(GameObject& obj, const Vec3& target, Options opt) {
    return scale_impl(
        obj, std::move(opt),
        [target](Vec3 c) {
            return Span{c, target};
        },
        false);
}
Id scale_from(GameObject& obj, const Vec3& from, Options opt) {
    return scale_impl(
        obj, std::move(opt),
        [from](Vec3 c) {
            return Span{from, c};
        },
        true);
}
// Multiplies the scale found when the delay is over: 1.5 with factor 2 ends at 3.
Id scale_by(GameObject& obj, const Vec3& factor, Options opt) {
    return scale_impl(
        obj, std::move(opt),
        [factor](Vec3 c) {
            return Span{c, c * factor};
        },
        false);
}

// ---------------------------------------------------------------- rotation

namespace {

// end gives the angles to finish on, separately from span->to, because the path may have to run
// past the range in which the target was given.
Id rotate_impl(GameObject& obj, Options opt, std::function<Span(Vec3)> make,
               std::function<Vec3(const Span&)> end) {
    auto span = std::make_shared<Span>();
    Ref<GameObject> ref(&obj);
    bool local = opt.local;
    unsigned axes = opt.axes;
    auto begin = [span, ref, make, local] {
        if (ref) *span = make(get_euler(*ref, local));
    };
    auto apply = [span, ref, local, axes](float e) {
        // Axes outside the mask are held at their starting angles, not read again as in a move.
        if (ref) set_euler(*ref, local, masked(span->from, blend(span->from, span->to, e), axes));
    };
    auto finish = [span, ref, local, axes, end] {
        if (ref) set_euler(*ref, local, masked(span->from, end(*span), axes));
    };
    return TweenSystem::get().add(obj, std::move(opt), begin, apply, finish);
}

}  // namespace

Id rotate_to(GameObject& obj, const Vec3& target, Options opt) {
    // Adds the signed shortest difference to the start: from 350 to a target of 10 the path runs
    // 350 to 370, and finish then sets 10.
    auto make = [target](Vec3 c) {
        return Span{c, c + Vec3{delta_angle(c.x, target.x), delta_angle(c.y, target.y),
                                delta_angle(c.z, target.z)}};
    };
    return rotate_impl(obj, std::move(opt), make, [target](const Span&) { return target; });
}
Id rotate_by(GameObject& obj, const Vec3& by, Options opt) {
    return rotate_impl(
        obj, std::move(opt),
        [by](Vec3 c) {
            return Span{c, c + by};
        },
        [](const Span& s) { return s.to; });
}

// ---------------------------------------------------------------- punches

Id punch_scale(GameObject& obj, const Vec3& amount, Options opt) {
    auto base = std::make_shared<Vec3>(obj.transform().local_scale());
    Ref<GameObject> ref(&obj);
    unsigned axes = opt.axes;
    auto begin = [base, ref] {
        // Read again after the delay, so the shake is centred on the scale at that moment and
        // returns to it.
        if (ref) *base = ref->transform().local_scale();
    };
    auto apply = [base, ref, amount, axes](float raw) {
        // Each step is built from base, not from the current scale, so offsets do not add up. Axes
        // outside the mask are written back to base too. With base 1 and amount 0.5, raw 0.075
        // gives about 1.3.
        if (ref) ref->transform().set_local_scale(masked(*base, *base + amount * punch(raw), axes));
    };
    auto finish = [base, ref] {
        if (ref) ref->transform().set_local_scale(*base);
    };
    return TweenSystem::get().add(obj, std::move(opt), begin, apply, finish, true);
}

// Goes through Place, so a UI element shakes about its anchored position.
Id punch_position(GameObject& obj, const Vec3& amount, Options opt) {
    auto base = std::make_shared<Vec3>();
    Place place{Ref<GameObject>(&obj), opt.local};
    unsigned axes = opt.axes;
    auto begin = [base, place] { *base = place.get(); };
    auto apply = [base, place, amount, axes](float raw) {
        place.set(masked(*base, *base + amount * punch(raw), axes));
    };
    auto finish = [base, place] { place.set(*base); };
    return TweenSystem::get().add(obj, std::move(opt), begin, apply, finish, true);
}

// ---------------------------------------------------------------- values

namespace {

// Needs no begin, since both ends are given by the caller. The owner is not touched; it only
// decides how long the tween lives.
template <class T>
Id value_impl(GameObject& owner, T from, T to, std::function<void(T)> fn, Options opt) {
    auto apply = [from, to, fn](float e) {
        if (fn) fn(blend(from, to, e));
    };
    auto finish = [to, fn] {
        if (fn) fn(to);
    };
    return TweenSystem::get().add(owner, std::move(opt), nullptr, apply, finish);
}

}  // namespace

Id value_to(GameObject& o, float from, float to, std::function<void(float)> fn, Options opt) {
    return value_impl(o, from, to, std::move(fn), std::move(opt));
}
Id value_to(GameObject& o, Vec2 from, Vec2 to, std::function<void(Vec2)> fn, Options opt) {
    return value_impl(o, from, to, std::move(fn), std::move(opt));
}
Id value_to(GameObject& o, Vec3 from, Vec3 to, std::function<void(Vec3)> fn, Options opt) {
    return value_impl(o, from, to, std::move(fn), std::move(opt));
}
Id value_to(GameObject& o, Color from, Color to, std::function<void(Color)> fn, Options opt) {
    return value_impl(o, from, to, std::move(fn), std::move(opt));
}
Id value_to(GameObject& o, Rect from, Rect to, std::function<void(Rect)> fn, Options opt) {
    return value_impl(o, from, to, std::move(fn), std::move(opt));
}

// ---------------------------------------------------------------- stopping and counting

namespace {
// Only marks tweens, because a callback may call this while run is walking the list. finish is not
// called either, so the object stays at the value last applied. Without a current engine there is
// nothing to stop.
template <class Pred>
void stop_if(Pred pred) {
    if (!Engine::has_current()) return;
    for (auto& t : TweenSystem::get().tweens())
        if (!t->dead && pred(*t)) t->dead = true;
}
// Climbs the parents starting from the object itself, so root counts as below itself and stop_tree
// includes its own tweens.
bool below(const GameObject* o, const GameObject& root) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (&t->game_object() == &root) return true;
    return false;
}
}  // namespace

void stop(GameObject& obj) {
    stop_if([&](auto& t) { return t.obj.get() == &obj; });
}
void stop(GameObject& obj, std::string_view name) {
    stop_if([&](auto& t) { return t.obj.get() == &obj && t.opt.name == name; });
}
void stop_tree(GameObject& obj) {
    stop_if([&](auto& t) { return t.obj && below(t.obj.get(), obj); });
}
void stop(Id id) {
    stop_if([&](auto& t) { return t.id == id; });
}
void stop_all() {
    stop_if([](auto&) { return true; });
}
// Stopped or finished tweens can stay listed until run removes them, so dead ones are skipped.
int count(GameObject& obj) {
    int n = 0;
    for (auto& t : TweenSystem::get().tweens())
        if (!t->dead && t->obj.get() == &obj) ++n;
    return n;
}
int count_all() {
    int n = 0;
    for (auto& t : TweenSystem::get().tweens())
        if (!t->dead && t->obj) ++n;
    return n;
}
// An id that was already removed, or never given out, is not found and answers false.
bool is_running(Id id) {
    for (auto& t : TweenSystem::get().tweens())
        if (t->id == id) return !t->dead && t->obj;
    return false;
}

}  // namespace eng::tween
