#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace eng {

namespace {

// Focus presses use their own pointer so they never end a press of the mouse.
constexpr int kFocusPointerId = 77;

class FocusSystem : public Subsystem {
public:
    static FocusSystem& get() { return Engine::current().subsystem<FocusSystem>(); }

    std::vector<Ref<FocusScope>> scopes;
    Ref<Selectable> current;
    Ref<FocusScope> current_scope;
    bool visible = false;
    uint64_t next_order = 0;
    // Updated only while a scope is open, so a mouse moved in the meantime counts as moved on the
    // first run after one opens.
    Vec2 last_mouse{0, 0};

    void run(Phase phase, float) override;
    FocusScope* open_scope();
    std::vector<Selectable*> candidates(FocusScope& scope);
    void focus(Selectable* s, bool reveal = true);
    void move(Vec2 dir);
    void press();
    void show();
};

// The newest scope under which `s` sits decides: a scope nested in another owns its controls.
FocusScope* owner_scope(const Selectable& s) {
    // Climbs from the control itself and stops at the first scope, so the nearest one owns the
    // control, whichever opened last.
    for (const Transform* t = &s.transform(); t; t = t->parent())
        if (auto* sc = t->game_object().get_component<FocusScope>()) return sc;
    return nullptr;
}

Vec2 focus_centre(const Selectable& s) {
    return ui::screen_center(s);
}

// The highest control, the leftmost of a row.
Selectable* top_left(const std::vector<Selectable*>& list) {
    Selectable* pick = nullptr;
    Vec2 at{0, 0};
    for (Selectable* s : list) {
        Vec2 c = focus_centre(*s);
        // Screen y grows upwards. Heights within a pixel count as one row: after (300, 500), a
        // centre at (100, 499.5) wins by its smaller x.
        if (!pick || c.y > at.y + 1.0f || (std::fabs(c.y - at.y) <= 1.0f && c.x < at.x)) {
            pick = s;
            at = c;
        }
    }
    return pick;
}

std::vector<Selectable*> FocusSystem::candidates(FocusScope& scope) {
    std::vector<Selectable*> out;
    // Only the scope's own tree: a scan of every object in the world ran twice a frame and grew
    // with the soldiers on the field.
    for (Selectable* s : scope.game_object().get_components_in_children<Selectable>()) {
        if (s->game_object().is_destroying()) continue;
        if (!s->navigable || !s->is_interactable()) continue;
        if (owner_scope(*s) != &scope) continue;
        if (!s->get_component<RectTransform>()) continue;
        out.push_back(s);
    }
    return out;
}

FocusScope* FocusSystem::open_scope() {
    std::erase_if(scopes, [](auto& r) { return !r; });
    FocusScope* best = nullptr;
    for (auto& r : scopes) {
        FocusScope* sc = r.get();
        if (!sc->modal || !sc->is_active_and_enabled()) continue;
        if (!best || sc->opened() > best->opened()) best = sc;
    }
    if (best) return best;
    for (auto& r : scopes) {
        FocusScope* sc = r.get();
        if (!sc->is_active_and_enabled()) continue;
        if (best && sc->opened() < best->opened()) continue;
        if (candidates(*sc).empty()) continue;
        best = sc;
    }
    return best;
}

void FocusSystem::focus(Selectable* s, bool reveal) {
    current = s;
    if (!s || !reveal) return;
    Transform* p = s->transform().parent();
    if (auto* view = p ? p->game_object().get_component_in_parent<ScrollRect>() : nullptr)
        if (auto* rt = s->get_component<RectTransform>()) view->scroll_into_view(*rt);
}

void FocusSystem::move(Vec2 dir) {
    Selectable* from = current.get();
    if (!from || !current_scope) return;
    if (auto* slider = dynamic_cast<Slider*>(from); slider && dir.y == 0) {
        const bool horizontal_slider = slider->direction == SlideDirection::LeftToRight ||
                                       slider->direction == SlideDirection::RightToLeft;
        // Left and right stay with a horizontal slider even at the end of its range; up and down
        // leave it. A range of 0 to 5 moves by 0.5 a press.
        if (horizontal_slider) {
            float step = slider->whole_numbers()
                             ? 1.0f
                             : (slider->max_value() - slider->min_value()) / 10.0f;
            if (slider->direction == SlideDirection::RightToLeft) step = -step;
            slider->set_value(slider->value() + (dir.x > 0 ? step : -step));
            return;
        }
    }
    const Vec2 c = focus_centre(*from);
    Selectable* best = nullptr;
    float best_score = 0;
    for (Selectable* s : candidates(*current_scope)) {
        if (s == from) continue;
        Vec2 v = focus_centre(*s) - c;
        float along = v.x * dir.x + v.y * dir.y;
        if (along <= 1.0f) continue;
        // Sideways distance, counted double below: 200 straight ahead scores 200, while 100 ahead
        // and 60 aside scores 220 and loses.
        float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Straight ahead beats a nearer control off to the side.
        float score = along + 2.0f * across;
        if (!best || score < best_score) {
            best = s;
            best_score = score;
        }
    }
    if (best) focus(best);
}

// The ring appears on the focused control, scrolled into view if its opening left it out.
void FocusSystem::show() {
    visible = true;
    focus(current.get());
}

void FocusSystem::press() {
    // A control the page's own scroll left partly out of view is brought in first, so the
    // press lands on it.
    if (auto* s = current.get()) {
        focus(s);
        ui::click(*s, kFocusPointerId);
    }
}

void FocusSystem::run(Phase phase, float) {
    if (phase != Phase::Late) return;
    FocusScope* scope = open_scope();
    if (!scope) {
        current = nullptr;
        current_scope = nullptr;
        visible = false;
        return;
    }
    // The mouse takes over as soon as it moves or presses.
    const Vec2 mouse = Input::mouse_position();
    bool mouse_used = mouse != last_mouse;
    last_mouse = mouse;
    for (const PointerChange& ch : Input::pointer_changes())
        if (ch.id != kFocusPointerId) mouse_used = true;
    if (mouse_used) visible = false;

    auto list = candidates(*scope);
    const bool scope_changed = current_scope.get() != scope;
    current_scope = scope;
    if (scope_changed || !current ||
        std::find(list.begin(), list.end(), current.get()) == list.end()) {
        Selectable* pick = nullptr;
        if (scope->first && std::find(list.begin(), list.end(), scope->first.get()) != list.end())
            pick = scope->first.get();
        else
            pick = top_left(list);
        // Only the scope's own opening may skip the scroll; a lost focus found again is shown.
        focus(pick, !scope_changed || scope->reveal_first);
    }
    // The key that opened a page does not act on it too.
    if (scope->opened_frame() == int64_t(Time::frame_count())) return;

    const struct {
        Key key;
        Vec2 dir;
    } arrows[] = {
        {Key::Up, {0, 1}}, {Key::Down, {0, -1}}, {Key::Left, {-1, 0}}, {Key::Right, {1, 0}}};
    for (const auto& a : arrows) {
        if (!Input::get_key_down(a.key)) continue;
        if (visible)
            move(a.dir);
        else
            show();  // the first key shows where the focus is
    }
    if (Input::get_key_down(Key::Return)) {
        // A page's default control answers Return at once; elsewhere the first press only
        // shows where the focus is.
        if (visible || (scope->first && current.get() == scope->first.get())) {
            show();
            press();
        } else {
            show();
        }
    }
    if (Input::get_key_down(Key::Escape) || Input::get_key_down(Key::Backspace) ||
        Input::get_key_down(Key::GamepadB)) {
        Ref<FocusScope> keep = scope;
        if (scope->cancel && scope->cancel->is_interactable())
            ui::click(*scope->cancel, kFocusPointerId);
        if (keep) keep->on_cancel.invoke();
    }
}

}  // namespace

void FocusScope::awake() {
    FocusSystem::get().scopes.emplace_back(this);
}

// Enabling a page again gives it a fresh number, putting it above scopes opened since. The frame
// number lets run() ignore keys that went down as it opened.
void FocusScope::on_enable() {
    opened_ = ++FocusSystem::get().next_order;
    opened_frame_ = int64_t(Time::frame_count());
}

namespace ui {

Selectable* focused() {
    auto* fs = Engine::current().find_subsystem<FocusSystem>();
    return fs && fs->current_scope ? fs->current.get() : nullptr;
}

bool set_focus(Selectable* s) {
    auto& fs = FocusSystem::get();
    FocusScope* scope = fs.open_scope();
    if (!s || !scope) return false;
    auto list = fs.candidates(*scope);
    if (std::find(list.begin(), list.end(), s) == list.end()) return false;
    // Set here because the next run would otherwise see a changed scope and replace this focus
    // with its own pick.
    fs.current_scope = scope;
    fs.focus(s);
    fs.visible = true;
    return true;
}

bool focus_visible() {
    auto* fs = Engine::current().find_subsystem<FocusSystem>();
    return fs && fs->visible && focused();
}

FocusScope* open_focus_scope() {
    return FocusSystem::get().open_scope();
}

std::vector<Selectable*> focus_candidates() {
    auto& fs = FocusSystem::get();
    FocusScope* scope = fs.open_scope();
    return scope ? fs.candidates(*scope) : std::vector<Selectable*>{};
}

}  // namespace ui
}  // namespace eng
