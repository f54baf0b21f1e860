/*
 * Keeps the in-play HUD matched to the input device, the key bindings and the size setting. Setup
 * calls fill lists of touch graphics and key badges, and before_draw compares the current scale,
 * device and bindings with those last applied, rewriting the HUD when one differs. The wave
 * counter stands apart, being written at each draw while it applies. Register widgets and badges
 * before the first draw: one added later keeps its initial look until the device or a binding
 * changes.
 */
#include "game/hud/HudPresentation.h"

#include <algorithm>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/actions.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/level/LevelInfo.h"
#include "game/level/Level_Info.h"
#include "game/state/RunSettings.h"
#include "game/ui/ColourVision.h"

namespace game {

// Records each graphic's designed alpha, which before_draw puts back when touch returns. Register
// a widget while its alphas are still the designed ones, since an alpha already faded to 0 would
// be stored as the value to restore.
void HudPresentation::AddTouchWidget(eng::GameObject* widget) {
    if (!widget) return;
    for (auto* img : widget->get_components_in_children<eng::Image>(true))
        widgets_.push_back({eng::Ref<eng::Image>(img), img->color.a});
    for (auto* t : widget->get_components_in_children<eng::Text>(true))
        captions_.push_back({eng::Ref<eng::Text>(t), t->color.a});
}

void HudPresentation::AddKeyHint(eng::Scene& s, eng::GameObject* button, const std::string& key,
                                 const std::string& pad) {
    if (!button) return;
    eng::GameObject* badge = s.create("KeyHint", &button->transform());
    badge->layer = button->layer;
    auto* rt = badge->add_component<eng::RectTransform>();
    // Anchors and pivot name the same corner, so the small offset holds the badge at that corner
    // whatever the button's size.
    rt->anchor_min = rt->anchor_max = {0, 1};
    rt->pivot = {0, 1};
    rt->size_delta = {54, 34};
    rt->set_anchored_position({-8, 10});
    auto* back = badge->add_component<eng::Image>();
    back->color = {0.95f, 0.78f, 0.25f, 0.95f};
    // The badge overlaps the button, so it must not catch presses meant for the button.
    back->raycast_target = false;
    eng::GameObject* txt = s.create("Key", &badge->transform());
    txt->layer = button->layer;
    txt->add_component<eng::RectTransform>()->fill_parent();
    auto* t = txt->add_component<eng::Text>();
    t->text = key;
    t->font_size = 22;
    t->color = {0.08f, 0.08f, 0.1f, 1};
    // Stays hidden until before_draw has picked the name for the device in use.
    badge->set_active(false);
    // The empty action marks a fixed hint, which the binding check in before_draw passes over.
    hints_.push_back({badge, t, key, pad, ""});
}

namespace {
// Skips empty slots, so an action with None first and R second gives R's badge. An unbound action
// gives an empty string, which before_draw takes as a reason to hide the badge.
std::string hint_first_badge(const std::string& action, eng::BindingDevice d) {
    for (eng::Key k : eng::Actions::slots(action, d))
        if (k != eng::Key::None) return eng::Actions::key_badge(k);
    return "";
}
}  // namespace

void HudPresentation::AddActionHint(eng::Scene& s, eng::GameObject* button,
                                    const std::string& action) {
    // AddKeyHint adds nothing for a null button, so going on would make back() touch another
    // button's hint or an empty list.
    if (!button) return;
    AddKeyHint(s, button, hint_first_badge(action, eng::BindingDevice::Keyboard),
               hint_first_badge(action, eng::BindingDevice::Gamepad));
    hints_.back().action = action;
}

// Touch wins even with a gamepad connected. Asked afresh at each draw, so plugging in or removing
// a pad switches the HUD during play.
HudPresentation::Device HudPresentation::DeviceInUse() {
    if (eng::Application::is_mobile_platform() ||
        eng::Engine::current().config().flag(run_settings::Touch))
        return Device::Touch;
    return eng::Input::gamepad_connected() ? Device::Gamepad : Device::Keyboard;
}

std::string HudPresentation::FirstKey(const char* action) {
    for (eng::Key k : eng::Actions::slots(action, eng::BindingDevice::Keyboard))
        if (k != eng::Key::None) return eng::Actions::key_label(k);
    return eng::Actions::key_label(eng::Key::None);
}

// Only the first filled slot counts: with E first and Mouse0 second, the phrase is E's label.
std::string HudPresentation::FireKeyPhrase() {
    for (eng::Key k : eng::Actions::slots("Fire", eng::BindingDevice::Keyboard))
        if (k != eng::Key::None)
            return k == eng::Key::Mouse0 ? "the left button" : eng::Actions::key_label(k);
    return eng::Actions::key_label(eng::Key::None);
}

std::string HudPresentation::HelpFor(Device d) {
    switch (d) {
        case Device::Touch:
            return "Move with the left stick, look by dragging on the right, hold the red button "
                   "to fire.";
        case Device::Gamepad:
            return "Move with the left stick, look with the right stick, fire with the right "
                   "trigger.";
        case Device::Keyboard:
            // The keyboard text is put together below from the current bindings, so it can't be a
            // fixed string.
            break;
    }
    return FirstKey("MoveForward") + " walks, " + FirstKey("MoveBack") +
           " backs off, the mouse looks, " + FireKeyPhrase() +
           " fires.\nClick the view to take the mouse; Esc gives it back and pauses.";
}

std::string HudPresentation::ControlsFor(Device d) {
    switch (d) {
        case Device::Touch:
            return "Controls\n\nLeft stick: move\nDrag on the right: look\nRed button: fire, drag "
                   "to aim\nButtons: reload, grenade,\nfire bottle, zoom, get up";
        case Device::Gamepad:
        case Device::Keyboard:
            break;
    }
    using eng::Actions;
    using eng::BindingDevice;
    const bool pad = d == Device::Gamepad;
    const BindingDevice dev = pad ? BindingDevice::Gamepad : BindingDevice::Keyboard;
    auto line = [&](const char* action, const char* what) {
        return Actions::describe(action, dev) + ": " + what + "\n";
    };
    std::string out = "Controls\n\n";
    if (pad) {
        out += "Left stick: move\nRight stick: look\n";
    } else {
        auto first = FirstKey;
        out += first("MoveForward") + " " + first("MoveLeft") + " " + first("MoveBack") + " " +
               first("MoveRight") + ": move\nMouse: look\n";
    }
    out += line("Fire", "fire") + line("Zoom", "zoom") + line("Reload", "reload") +
           line("Crouch", "crouch, get up") + line("Grenade", "grenade") +
           line("FireBottle", "fire bottle") + line("MedKit", "use a medkit") +
           line("Pause", "pause") + line("Back", "quit the game?");
    // Each entry from line() ends in a newline; this drops the last one.
    out.pop_back();
    return out;
}

// Runs once, before any scaling, so the stored positions and scales are the laid-out ones.
// Elements added afterwards are not scaled. Containers such as PlayArea are opened up one level so
// that their children are scaled each about its own anchor.
void HudPresentation::CollectScaled() {
    scaled_collected_ = true;
    auto take = [this](eng::Transform& t) {
        auto* rt = t.game_object().get_component<eng::RectTransform>();
        // Stretched pages and the look pad cover the screen at any size.
        if (!rt || rt->anchor_min != rt->anchor_max || t.game_object().name == "TouchPad") return;
        scaled_.push_back({rt, rt->anchored_position(), t.local_scale()});
    };
    for (eng::Transform* c : transform().children()) {
        const std::string& name = c->game_object().name;
        if (name == "PlayArea") {
            for (eng::Transform* p : c->children()) take(*p);
        } else if (name == "SquadHud") {
            // The squad battle's counter and buttons grow with the rest; its team rows (a
            // stretched panel) keep their size, and past a limit the feed and the map reach them.
            scale_limit_ = kSquadHudScaleLimit;
            for (eng::Transform* p : c->children()) take(*p);
        } else if (name == "CombatFeedback") {
            // The feed's lines; the markers, arrows and bars are placed every frame.
            for (eng::Transform* p : c->children())
                if (p->game_object().name == "KillFeed") take(*p);
        } else {
            take(*c);
        }
    }
}

// Works from the stored layout, not the current one, so repeated changes don't compound. An
// element at (100, -40) goes to (120, -48) at 120 percent and back to (100, -40) at 100. With the
// squad limit of 120, a percent of 130 also gives k = 1.2.
void HudPresentation::ApplyHudScale(int percent) {
    if (!scaled_collected_) CollectScaled();
    // Stores the setting before the limit is applied; storing the capped value would make
    // before_draw see a difference and scale again at every draw.
    scale_shown_ = percent;
    const float k = float(std::min(percent, scale_limit_)) / 100.0f;
    for (Scaled& s : scaled_) {
        eng::RectTransform* rt = s.rect.get();
        if (!rt) continue;
        rt->set_anchored_position(s.pos * k);
        rt->transform().set_local_scale({s.scale.x * k, s.scale.y * k, s.scale.z});
    }
}

void HudPresentation::before_draw(float) {
    // The collected flag forces the first pass even when the setting equals the initial 100.
    if (const int percent = Accessibility::HudScale();
        percent != scale_shown_ || !scaled_collected_)
        ApplyHudScale(percent);
    const Device d = DeviceInUse();
    // A binding changed on the controls page: the badges and the list follow it.
    bool rebound = false;
    for (Hint& h : hints_) {
        if (h.action.empty()) continue;
        std::string key = hint_first_badge(h.action, eng::BindingDevice::Keyboard);
        std::string pad = hint_first_badge(h.action, eng::BindingDevice::Gamepad);
        if (key == h.key && pad == h.pad) continue;
        h.key = std::move(key);
        h.pad = std::move(pad);
        rebound = true;
    }
    // shown_ starts as Touch, so without applied_ a touch game would look up to date and its help
    // texts would never be filled in.
    if (!applied_ || d != shown_ || rebound) {
        shown_ = d;
        applied_ = true;
        // Hides by alpha and leaves the objects active, so they can go on taking input.
        for (Widget& w : widgets_)
            if (w.image) w.image->color.a = d == Device::Touch ? w.alpha : 0.0f;
        for (TextWidget& w : captions_)
            if (w.text) w.text->color.a = d == Device::Touch ? w.alpha : 0.0f;
        for (Hint& h : hints_) {
            if (!h.badge) continue;
            const std::string& name = d == Device::Gamepad ? h.pad : h.key;
            // A badge with no name for this device, such as an action without a gamepad binding,
            // is hidden instead of drawn blank.
            h.badge->set_active(d != Device::Touch && !name.empty());
            if (h.label) h.label->text = name;
        }
        if (HelpText) HelpText->text = HelpFor(d);
        if (ControlsText) ControlsText->text = ControlsFor(d);
    }
    // Levels fought against enemy waves have no targets to count: the wave and who is left.
    if (eng::Text* t = TargetsText.get()) {
        auto waves = Level_Info::myScript.ref();
        bool targets = LevelInfo::_instance && LevelInfo::_instance->mi_TotalEnemies > 0;
        if (waves && !targets && !waves->Total_Waves.empty()) {
            int total = int(waves->Total_Waves.size());
            // CurrentWave counts from 0 and is capped once it passes the last wave: with 3 waves,
            // 1 shows "2 / 3" and 3 still shows "3 / 3".
            int wave = std::min(waves->CurrentWave + 1, total);
            int left = 0;
            // Counts only the entries that still hold an enemy, so emptied ones drop out of the
            // number left.
            for (auto& e : waves->Enemies_in_Wave) left += e ? 1 : 0;
            t->text = eng::str(wave, " / ", total, "   Enemies ", left);
            if (TargetsCaption) TargetsCaption->text = "Wave";
        }
    }
}

}  // namespace game
