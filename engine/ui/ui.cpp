/*
 * Lays out canvas elements, keeps the controls' values and routes pointer input to them. Layout
 * passes a Frame from parent to child, and collect() walks each root canvas with it to build one
 * back-to-front list, which serves drawing and, read backwards, hit testing. In the Late phase
 * UiSystem first lets receivers adjust themselves, then sends the wheel, then turns pointer
 * changes into press, drag and click hooks. Controls clamp a new value, move their child
 * rectangles through the anchors, and call listeners last. Rectangles are in screen pixels but
 * positions in canvas units, so code crossing between them divides by the scale factor.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace eng {

// ---------------------------------------------------------------- Canvas and RectTransform

float Canvas::scale_factor() const {
    if (!scale_with_screen || reference_resolution.x <= 0 || reference_resolution.y <= 0)
        return 1.0f;
    // Blending the logarithms gives a geometric mean: a 3840x1080 screen against 1920x1080 has lw
    // 1 and lh 0, so a match of 0.5 gives 2^0.5, about 1.41.
    float lw = std::log2(float(Screen::width()) / reference_resolution.x);
    float lh = std::log2(float(Screen::height()) / reference_resolution.y);
    return std::exp2(lerpf(lw, lh, clampf(match, 0, 1)));
}

void Canvas::awake() {
    UiSystem::get().add_canvas(this);
}

Vec2 RectTransform::anchored_position() const {
    const Vec3& p = transform().local_position();
    return {p.x, p.y};
}
void RectTransform::set_anchored_position(Vec2 p) {
    Vec3 lp = transform().local_position();
    transform().set_local_position({p.x, p.y, lp.z});
}

Canvas* RectTransform::canvas() const {
    return get_component_in_parent<Canvas>();
}
float RectTransform::scale_factor() const {
    Canvas* c = canvas();
    return c ? c->scale_factor() : 1.0f;
}

RectTransform::Frame RectTransform::frame() const {
    Transform* pt = transform().parent();
    RectTransform* prt = pt ? pt->game_object().get_component<RectTransform>() : nullptr;
    // Only the direct parent counts: under a plain object without a RectTransform, the element is
    // laid out against the screen.
    if (!prt) return frame_under(nullptr, nullptr);
    Frame pf = prt->frame();
    return frame_under(&pf, prt);
}

RectTransform::Frame RectTransform::frame_under(const Frame* pf, const RectTransform* prt) const {
    Frame f;
    Rect parent_rect{0, 0, float(Screen::width()), float(Screen::height())};
    // Only an outermost canvas takes the whole screen. One nested in another is laid out by its
    // anchors like any element.
    if (get_component<Canvas>() && (!prt || !prt->canvas())) {
        f.rect = parent_rect;  // a root canvas covers the screen and is not scaled
        f.canvas_scale = get_component<Canvas>()->scale_factor();
        return f;
    }
    if (pf && prt) {
        parent_rect = pf->rect;
        f.canvas_scale = pf->canvas_scale;
        // The parent's own scale about its pivot applies to this element too.
        Vec3 ls = prt->get_component<Canvas>() ? Vec3{1, 1, 1} : prt->transform().local_scale();
        Vec2 k{ls.x, ls.y};
        Vec2 piv = pf->rect.min() + pf->rect.size() * prt->pivot;
        // Scaling by k about piv sends p to piv * (1 - k) + k * p. With piv 100 and k 2 the origin
        // becomes -100 and the scale 2, so 100 stays put and 150 lands on 200.
        f.origin = pf->origin + pf->scale * piv * (Vec2{1, 1} - k);
        f.scale = pf->scale * k;
    } else {
        f.canvas_scale = scale_factor();
    }
    float sf = f.canvas_scale;
    Vec2 pmin = parent_rect.min(), psize = parent_rect.size();
    // Anchors are fractions of a pixel rectangle; only size_delta and the position need sf. In a
    // parent 800 wide, anchors 0.25 and 0.75, size_delta 100, position 10, pivot 0.5 and sf 2 give
    // a width of 400 + 200 = 600, the pivot at 420 and the left edge at 120.
    Vec2 amin = pmin + anchor_min * psize;
    Vec2 amax = pmin + anchor_max * psize;
    Vec2 size = (amax - amin) + size_delta * sf;
    Vec2 pivot_pos = amin + (amax - amin) * pivot + anchored_position() * sf;
    Vec2 mn = pivot_pos - size * pivot;
    f.rect = Rect{mn.x, mn.y, size.x, size.y};
    return f;
}

// Taken from the frame's rectangle, so local scales, the element's own and its ancestors', do not
// change the result.
Vec2 RectTransform::size() const {
    Frame f = frame();
    return f.rect.size() / f.canvas_scale;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::world_rect() const {
    return world_rect(frame());
}

Rect RectTransform::world_rect(const Frame& f) const {
    // Adds the element's own scale, which the frame leaves out. A canvas counts as unscaled, as it
    // does for its children in frame_under.
    Vec3 ls = get_component<Canvas>() ? Vec3{1, 1, 1} : transform().local_scale();
    Vec2 k{ls.x, ls.y};
    Vec2 piv = f.rect.min() + f.rect.size() * pivot;
    Vec2 origin = f.origin + f.scale * piv * (Vec2{1, 1} - k);
    Vec2 scale = f.scale * k;
    Vec2 a = origin + scale * f.rect.min();
    Vec2 b = origin + scale * f.rect.max();
    // A negative scale swaps the corners; sorting them keeps the width and height from going
    // negative.
    Vec2 mn = glm::min(a, b), mx = glm::max(a, b);
    return Rect{mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

// With size_delta and position at zero the pivot cancels out, and the rectangle is exactly the
// anchors' span. The local scale still applies.
void RectTransform::fill_parent() {
    anchor_min = {0, 0};
    anchor_max = {1, 1};
    size_delta = {0, 0};
    set_anchored_position({0, 0});
}

// ---------------------------------------------------------------- graphics

RectTransform* Graphic::rect_transform() const {
    return get_component<RectTransform>();
}
// Graphics need no registration, because collect() finds them by walking the tree; this only asks
// for the system.
void Graphic::awake() {
    UiSystem::get();
}

void Image::set_fill_amount(float f) {
    fill_amount_ = std::isnan(f) ? 0.0f : clampf(f, 0, 1);
}

// ---------------------------------------------------------------- controls

void PointerReceiver::awake() {
    // The list serves before_pointer_events alone. Pointer events find their receivers by climbing
    // from the hit graphic.
    UiSystem::get().add_receiver(this);
}

void Toggle::set_is_on(bool on, bool notify) {
    bool changed = on != is_on_;
    is_on_ = on;
    // Applied even when the state is unchanged, so the graphic is brought back in line if
    // something else switched it.
    if (graphic) graphic->set_enabled(on);
    if (changed && notify) on_value_changed.invoke(on);
}
void Toggle::awake() {
    // The base call registers the receiver. The graphic then takes the initial state without
    // telling listeners.
    Selectable::awake();
    if (graphic) graphic->set_enabled(is_on_);
}

namespace {

// Position of a point along a rectangle in the given direction, 0..1.
float along(const Rect& r, SlideDirection d, Vec2 p) {
    // A point outside the rectangle gives a result below 0 or above 1, which the callers clamp. An
    // empty rectangle gives 0 instead of dividing by zero.
    switch (d) {
        case SlideDirection::LeftToRight:
            return r.width > 0 ? (p.x - r.x) / r.width : 0;
        case SlideDirection::RightToLeft:
            return r.width > 0 ? 1 - (p.x - r.x) / r.width : 0;
        case SlideDirection::BottomToTop:
            return r.height > 0 ? (p.y - r.y) / r.height : 0;
        case SlideDirection::TopToBottom:
            return r.height > 0 ? 1 - (p.y - r.y) / r.height : 0;
    }
    return 0;
}
bool horizontal(SlideDirection d) {
    return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft;
}
bool reversed(SlideDirection d) {
    return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}
// Places a child rectangle over [lo, hi] (0..1) of its parent along the direction's axis.
void place(RectTransform& rt, SlideDirection d, float lo, float hi) {
    // Mirrors the span for directions that start at the far end: 0 to 0.3 becomes 0.7 to 1.
    if (reversed(d)) {
        float l = 1 - hi, h = 1 - lo;
        lo = l;
        hi = h;
    }
    // The other axis, size_delta and the position are left alone, so a handle placed with lo equal
    // to hi keeps its own size.
    int ax = horizontal(d) ? 0 : 1;
    rt.anchor_min[ax] = lo;
    rt.anchor_max[ax] = hi;
}

}  // namespace

float Slider::clamp_value(float v) const {
    if (std::isnan(v)) v = min_;
    v = clampf(v, min_, max_);
    // Rounding can leave the range, so the result is clamped again to the whole numbers inside it:
    // with 0.5 to 3.7, a value of 3.7 rounds to 4 and ends as 3.
    if (whole_)
        v = clampf(std::round(v), std::ceil(min_),
                   std::floor(max_) < std::ceil(min_) ? std::ceil(min_) : std::floor(max_));
    return v;
}
void Slider::set_range(float mn, float mx) {
    if (std::isnan(mn) || std::isnan(mx)) return;
    if (mx < mn) std::swap(mn, mx);
    min_ = mn;
    max_ = mx;
    // Runs after both bounds are stored, so the old value is clamped to the new range and
    // listeners hear of it only if it moved.
    set_value(value_);
}
void Slider::set_whole_numbers(bool w) {
    whole_ = w;
    set_value(value_);
}
void Slider::set_value(float v) {
    float nv = clamp_value(v);
    bool changed = nv != value_;
    value_ = nv;
    // Needed even for an unchanged value, since a new range moves its place along the slider.
    // Listeners come last and see the finished state.
    update_visuals();
    if (changed) on_value_changed.invoke(value_);
}
void Slider::set_value_without_notify(float v) {
    value_ = clamp_value(v);
    update_visuals();
}
float Slider::normalized_value() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}
void Slider::set_normalized_value(float t) {
    set_value(lerpf(min_, max_, clampf(t, 0, 1)));
}
void Slider::set_from_pointer(Vec2 screen) {
    if (!is_interactable()) return;
    auto* rt = get_component<RectTransform>();
    if (!rt) return;
    set_normalized_value(clampf(along(rt->world_rect(), direction, screen), 0, 1));
}
void Slider::on_pointer_down(const PointerEvent& e) {
    // The base call counts the press that on_pointer_up later takes off; without it pressed()
    // would stay false.
    Selectable::on_pointer_down(e);
    set_from_pointer(e.position);
}
void Slider::on_drag(const PointerEvent& e) {
    set_from_pointer(e.position);
}
void Slider::update_visuals() {
    float t = normalized_value();
    if (fill_rect) place(*fill_rect, direction, 0, t);
    if (handle_rect) place(*handle_rect, direction, t, t);
}

void Scrollbar::set_value_without_notify(float v) {
    if (std::isnan(v)) v = 0;
    v = clampf(v, 0, 1);
    // Five steps leave four gaps: 0.3 becomes round(1.2) / 4 = 0.25. One step is treated as
    // continuous, which also avoids dividing by zero.
    if (number_of_steps > 1)
        v = std::round(v * float(number_of_steps - 1)) / float(number_of_steps - 1);
    value_ = v;
    update_visuals();
}
void Scrollbar::set_value(float v) {
    float old = value_;
    set_value_without_notify(v);
    // Compared after snapping, so a drag that stays within one step calls no listeners.
    if (value_ != old) on_value_changed.invoke(value_);
}
void Scrollbar::set_size(float s) {
    size_ = std::isnan(s) ? 0.0f : clampf(s, 0, 1);
    update_visuals();
}
void Scrollbar::set_from_pointer(Vec2 screen) {
    if (!is_interactable()) return;
    auto* rt = get_component<RectTransform>();
    if (!rt) return;
    float t = along(rt->world_rect(), direction, screen);
    float free = 1 - size_;
    // Centres the handle on the pointer: at size 0.2, a press at 0.3 gives 0.2 / 0.8 = 0.25, and
    // update_visuals then spans 0.2 to 0.4. A handle that fills the bar has nowhere to go and
    // gives 0.
    set_value(free > 0 ? (t - size_ * 0.5f) / free : 0.0f);
}
void Scrollbar::on_pointer_down(const PointerEvent& e) {
    Selectable::on_pointer_down(e);
    set_from_pointer(e.position);
}
void Scrollbar::on_drag(const PointerEvent& e) {
    set_from_pointer(e.position);
}
void Scrollbar::update_visuals() {
    if (!handle_rect) return;
    // The value covers only the track the handle leaves free, so 0 and 1 put it flush with the
    // ends.
    float lo = value_ * (1 - size_);
    place(*handle_rect, direction, lo, lo + size_);
}

RectTransform* ScrollRect::view() const {
    if (viewport) return viewport.get();
    return get_component<RectTransform>();
}

Vec2 ScrollRect::normalized_position() const {
    RectTransform* v = view();
    if (!content || !v) return {0, 0};
    Rect vr = v->world_rect(), cr = content->world_rect();
    Vec2 out{0, 0};
    for (int i = 0; i < 2; ++i) {
        // The range is how far the content outgrows the view. A view from 0 to 400 over content
        // from -150 to 850 has a range of 600 and stands at 150 / 600 = 0.25. Content that fits
        // reads as 0.
        float range = cr.size()[i] - vr.size()[i];
        out[i] = range > 0 ? clampf((vr.min()[i] - cr.min()[i]) / range, 0, 1) : 0.0f;
    }
    return out;
}

void ScrollRect::set_normalized_position(Vec2 p) {
    RectTransform* v = view();
    if (!content || !v) return;
    Rect vr = v->world_rect(), cr = content->world_rect();
    float sf = content->scale_factor();
    Vec2 ap = content->anchored_position();
    for (int i = 0; i < 2; ++i) {
        float range = cr.size()[i] - vr.size()[i];
        if (range <= 0) continue;
        // The inverse of normalized_position: finds where the content's low edge must lie, then
        // shifts by the difference, turned from pixels into canvas units.
        float want_min = vr.min()[i] - clampf(p[i], 0, 1) * range;
        ap[i] += (want_min - cr.min()[i]) / sf;
    }
    content->set_anchored_position(ap);
    sync_scrollbars();
    on_value_changed.invoke(normalized_position());
}

void ScrollRect::clamp_content() {
    RectTransform* v = view();
    if (!content || !v) return;
    Rect vr = v->world_rect(), cr = content->world_rect();
    float sf = content->scale_factor();
    Vec2 ap = content->anchored_position();
    // Closes a gap at whichever edge shows one: with a view from 0 to 400, content dragged to 30
    // to 1030 shifts by -30. Both axes are treated, even one that does not scroll.
    for (int i = 0; i < 2; ++i) {
        float shift = 0;
        if (cr.size()[i] <= vr.size()[i]) {
            shift = vr.min()[i] - cr.min()[i];  // small content rests at the start
        } else if (cr.min()[i] > vr.min()[i]) {
            shift = vr.min()[i] - cr.min()[i];
        } else if (cr.max()[i] < vr.max()[i]) {
            shift = vr.max()[i] - cr.max()[i];
        }
        ap[i] += shift / sf;
    }
    content->set_anchored_position(ap);
}

// Skips the scrollbars' listeners, because the view caused the change itself.
void ScrollRect::sync_scrollbars() {
    Vec2 n = normalized_position();
    if (horizontal_scrollbar) horizontal_scrollbar->set_value_without_notify(n.x);
    if (vertical_scrollbar) vertical_scrollbar->set_value_without_notify(n.y);
}

void ScrollRect::move_content(Vec2 units) {
    if (!content) return;
    Vec2 ap = content->anchored_position();
    if (horizontal) ap.x += units.x;
    if (vertical) ap.y += units.y;
    content->set_anchored_position(ap);
    clamp_content();
    // Must follow the clamp, so the bars show the final place. Bars left behind would make the
    // next before_pointer_events pull the content back to their old values.
    sync_scrollbars();
    on_value_changed.invoke(normalized_position());
}

void ScrollRect::before_pointer_events() {
    if (!content || !view()) return;
    // Starting from the current position keeps an axis without a scrollbar where it is.
    Vec2 n = normalized_position(), want = n;
    if (horizontal_scrollbar) want.x = horizontal_scrollbar->value();
    if (vertical_scrollbar) want.y = vertical_scrollbar->value();
    // The tolerance keeps small rounding differences between bar and content from causing a move
    // and a listener call every frame.
    if (std::fabs(want.x - n.x) > 1e-4f || std::fabs(want.y - n.y) > 1e-4f)
        set_normalized_position(want);
}

void ScrollRect::on_drag(const PointerEvent& e) {
    if (!content) return;
    move_content(e.delta / content->scale_factor());
}

void ScrollRect::on_scroll(const PointerEvent& e) {
    if (!content) return;
    Vec2 d = e.delta;
    // A notch down (d.y = -1) becomes d.x = 1, and at sensitivity 60 the content moves 60 canvas
    // units to the left.
    if (horizontal && !vertical && d.x == 0) d.x = -d.y;  // wheel down: towards the end
    // The content moves against the wheel: a notch right shows what lies to the right.
    move_content(-d * scroll_sensitivity);
}

void ScrollRect::scroll_into_view(const RectTransform& element) {
    RectTransform* v = view();
    if (!content || !v) return;
    Rect vr = v->world_rect(), er = element.world_rect();
    Vec2 shift{0, 0};
    for (int i = 0; i < 2; ++i) {
        // An element larger than the view is aligned at its low edge, as is one cut off there.
        // Otherwise the high edge decides: 380 to 460 in a view from 0 to 400 shifts by -60.
        if (er.size()[i] >= vr.size()[i] || er.min()[i] < vr.min()[i])
            shift[i] = vr.min()[i] - er.min()[i];
        else if (er.max()[i] > vr.max()[i])
            shift[i] = vr.max()[i] - er.max()[i];
    }
    // An element already in full view must not reach move_content, which would call the listeners
    // without any movement.
    if (shift == Vec2{0, 0}) return;
    move_content(shift / content->scale_factor());
}

// ---------------------------------------------------------------- hit testing

namespace {

// Rectangles that do not meet give a size of zero, not a negative one.
Rect intersect_rects(const Rect& a, const Rect& b) {
    Vec2 mn = glm::max(a.min(), b.min()), mx = glm::min(a.max(), b.max());
    return Rect{mn.x, mn.y, std::max(0.0f, mx.x - mn.x), std::max(0.0f, mx.y - mn.y)};
}

struct ClipState {
    bool on = false;
    Rect rect;
};

// Appends a subtree in draw order: an object's graphics, then its children in turn, so later
// entries lie on top. The clip is passed by value, so a mask affects its descendants and not its
// siblings.
void collect(GameObject& obj, const RectTransform::Frame* pf, const RectTransform* prt,
             ClipState clip, std::vector<ui::DrawItem>& out) {
    if (!obj.active_in_hierarchy()) return;
    auto* rt = obj.get_component<RectTransform>();
    RectTransform::Frame f;
    Rect r;
    if (rt) {
        f = rt->frame_under(pf, prt);
        r = rt->world_rect(f);
    }
    for (auto& c : obj.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            if (rt && g->is_active_and_enabled() && !g->is_destroyed())
                out.push_back({g, r, clip.on, clip.rect});
    // Applied after this object's graphics were added, so a mask does not clip them. Nested masks
    // narrow the clip to their common part.
    if (rt)
        if (auto* mask = obj.get_component<RectMask>(); mask && mask->is_active_and_enabled()) {
            clip.rect = clip.on ? intersect_rects(clip.rect, r) : r;
            clip.on = true;
        }
    // An object without a RectTransform hands down no frame, so its children start from the
    // screen, matching frame().
    for (Transform* ch : obj.transform().children())
        collect(ch->game_object(), rt ? &f : nullptr, rt, clip, out);
}

enum class Wants { Press, Drag, Scroll };

bool has_receiver(GameObject& obj, Wants w) {
    for (auto& c : obj.components())
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get()))
            if (r->is_active_and_enabled() && (w == Wants::Drag     ? r->receives_drag()
                                               : w == Wants::Scroll ? r->receives_scroll()
                                                                    : r->receives_press()))
                return true;
    return false;
}

// Climbs from the graphic's own object, so pressing a label inside a button finds the button.
GameObject* handler_for(Graphic* top, Wants w) {
    if (!top) return nullptr;
    for (Transform* t = &top->transform(); t; t = t->parent())
        if (has_receiver(t->game_object(), w)) return &t->game_object();
    return nullptr;
}
GameObject* handler_for(Graphic* top, bool drag) {
    return handler_for(top, drag ? Wants::Drag : Wants::Press);
}

// The smallest threshold among the object's drag receivers wins, and 10 is the upper limit.
float threshold_of(GameObject& obj) {
    float th = 10.0f;
    for (auto& c : obj.components())
        if (auto* r = dynamic_cast<PointerReceiver*>(c.get()))
            if (r->is_active_and_enabled() && r->receives_drag())
                th = std::min(th, r->drag_threshold());
    return th;
}

template <class Fn>
void send(GameObject* obj, Fn fn) {
    if (!obj || !obj->active_in_hierarchy()) return;
    // Hooks may destroy or disable components, so the list is copied as Refs and each target is
    // checked just before its call.
    std::vector<Ref<Component>> targets;
    for (auto& c : obj->components()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (r && r->is_active_and_enabled()) fn(*r);
}

}  // namespace

UiSystem& UiSystem::get() {
    return Engine::current().subsystem<UiSystem>();
}

std::vector<Canvas*> UiSystem::canvases() {
    std::erase_if(canvases_, [](auto& r) { return !r; });
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c->is_active_and_enabled()) continue;
        Transform* p = c->transform().parent();
        // The walk of the outer canvas already reaches it; listing it here would add its graphics
        // twice.
        if (p && p->game_object().get_component_in_parent<Canvas>())
            continue;  // nested: part of its parent
        out.push_back(c);
    }
    // Canvases with equal sort_order keep the order in which they registered.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sort_order < b->sort_order; });
    return out;
}

// Points into presses_, so the result must not be used after the list may have changed.
UiSystem::Press* UiSystem::find(int id) {
    for (auto& p : presses_)
        if (p.id == id) return &p;
    return nullptr;
}

void UiSystem::pointer_down(int id, Vec2 pos) {
    // A second press with the same id first ends the old one where it was last seen, so its target
    // still gets its release.
    if (Press* old = find(id)) pointer_up(id, old->last_position);
    Graphic* top = ui::hit(pos);
    Press p;
    p.id = id;
    p.press_position = p.last_position = pos;
    // The two targets are found separately: inside a scroll view a button can take the press while
    // the view takes the drag.
    p.press_target = handler_for(top, false);
    p.drag_target = handler_for(top, true);
    presses_.push_back(p);
    PointerEvent e{id, pos, {0, 0}, pos};
    send(p.press_target.get(), [&](Component& c) { c.on_pointer_down(e); });
}

void UiSystem::pointer_move(int id, Vec2 pos) {
    Press* p = find(id);
    if (!p) return;
    // Built before last_position is overwritten, since delta is the step from there.
    PointerEvent e{id, pos, pos - p->last_position, p->press_position};
    p->last_position = pos;
    if (!p->drag_target) return;
    if (!p->dragging) {
        float th = p->drag_target ? threshold_of(*p->drag_target) : 10.0f;
        float moved = glm::length(pos - p->press_position);
        // The distance must exceed the threshold: at 10, exactly 10 pixels is still a press. A
        // threshold of 0 starts on any movement.
        if (moved <= th && !(th == 0 && moved > 0)) return;
        p->dragging = true;
        // Once another object takes the drag, releasing over the pressed button no longer clicks
        // it. An object that drags itself can still be clicked.
        if (p->drag_target != p->press_target) p->click_allowed = false;
        PointerEvent b = e;
        send(p->drag_target.get(), [&](Component& c) { c.on_begin_drag(b); });
        // The begin hooks may have ended this press or changed the list, so the old pointer cannot
        // be kept.
        p = find(id);
        if (!p) return;
    }
    send(p->drag_target.get(), [&](Component& c) { c.on_drag(e); });
}

void UiSystem::pointer_up(int id, Vec2 pos) {
    auto it = std::find_if(presses_.begin(), presses_.end(), [id](auto& p) { return p.id == id; });
    if (it == presses_.end()) return;
    // Copied and removed before any hook runs, so a hook that sends more input for this id does
    // not meet the ended press.
    Press p = *it;
    presses_.erase(it);
    PointerEvent e{id, pos, pos - p.last_position, p.press_position};
    send(p.press_target.get(), [&](Component& c) { c.on_pointer_up(e); });
    if (p.dragging) send(p.drag_target.get(), [&](Component& c) { c.on_end_drag(e); });
    if (p.click_allowed && p.press_target) {
        // Tested after the release hooks, so it sees the layout they leave behind. Handlers are
        // compared, not graphics, so sliding from a button's label to its background still clicks.
        GameObject* over = handler_for(ui::hit(pos), false);
        if (over == p.press_target.get())
            send(p.press_target.get(), [&](Component& c) { c.on_pointer_click(e); });
    }
}

void UiSystem::run(Phase phase, float) {
    if (phase != Phase::Late) return;
    std::erase_if(receivers_, [](auto& r) { return !r; });
    // A receiver created during these calls adds itself to receivers_, so the loop runs over a
    // copy.
    auto receivers = receivers_;
    for (auto& r : receivers)
        if (r) r->before_pointer_events();
    if (Vec2 wheel = Input::scroll_delta(); wheel != Vec2{0, 0}) {
        Vec2 at = Input::mouse_position();
        PointerEvent e{0, at, wheel, at};
        send(handler_for(ui::hit(at), Wants::Scroll), [&](Component& c) { c.on_scroll(e); });
    }
    auto changes = Input::pointer_changes();  // copy: handlers may inject more
    for (auto& ch : changes) {
        switch (ch.kind) {
            case PointerChange::Kind::Down:
                pointer_down(ch.id, ch.position);
                break;
            case PointerChange::Kind::Move:
                pointer_move(ch.id, ch.position);
                break;
            case PointerChange::Kind::Up:
                pointer_up(ch.id, ch.position);
                break;
        }
    }
}

// ---------------------------------------------------------------- ui:: helpers

namespace ui {

std::vector<DrawItem> draw_items() {
    std::vector<DrawItem> out;
    for (Canvas* c : UiSystem::get().canvases())
        collect(c->game_object(), nullptr, nullptr, ClipState{}, out);
    return out;
}

std::vector<Graphic*> draw_list() {
    std::vector<Graphic*> out;
    for (auto& d : draw_items()) out.push_back(d.graphic);
    return out;
}

std::vector<Graphic*> raycast(Vec2 screen) {
    std::vector<Graphic*> out;
    auto all = draw_items();
    // Read from the back, so the topmost graphic comes first. A point outside a mask's clip misses
    // even where the graphic's rectangle contains it.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->graphic->raycast_target && it->rect.contains(screen) &&
            (!it->clipped || it->clip.contains(screen)))
            out.push_back(it->graphic);
    return out;
}

Graphic* hit(Vec2 screen) {
    auto all = raycast(screen);
    return all.empty() ? nullptr : all.front();
}

Vec2 screen_center(const Component& element) {
    auto* rt = element.get_component<RectTransform>();
    return rt ? rt->world_rect().center() : Vec2{0, 0};
}

// The input is injected whatever the result. The result tells whether the press handler found at
// the centre now is the element's own object; it is false when something else covers that point.
bool click(const Component& element, int pointer_id) {
    Vec2 c = screen_center(element);
    Input::inject_pointer_down(pointer_id, c);
    Input::inject_pointer_up(pointer_id, c);
    return handler_for(hit(c), false) == &element.game_object();
}

}  // namespace ui
}  // namespace eng
