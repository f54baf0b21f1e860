/*
 * Builds the key binding page and runs its rebinding. build_controls_page lays out the widgets and
 * fills slots; a slot button calls Listen with its index, update then polls the input each frame
 * until take or stop_listening ends the wait, and Refresh rereads the labels from eng::Actions,
 * which holds the bindings. Hiding the overlay and closing the page are only flagged by the
 * handlers and carried out in update. The look settings go straight to ViewSettings and have no
 * part in the listening state.
 */
#include "game/menus/ControlsPage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus.h"
#include "game/hud/LookSpeed.h"
#include "game/player/PlayerPrefab.h"
#include "game/player/TPS_Controls.h"
#include "game/player/ViewSettings.h"
#include "game/scenes/CanvasKit.h"

namespace game {

using eng::BindingDevice;
using eng::Color;
using eng::GameObject;
using eng::Key;
using eng::Transform;
using eng::Vec2;

namespace {

const char* controls_device_word(BindingDevice d) {
    return d == BindingDevice::Keyboard ? "key or mouse button" : "gamepad button";
}

// An action that eng::Actions does not know is shown by its raw name.
std::string controls_action_label(const std::string& action) {
    const eng::ActionInfo* a = eng::Actions::info(action);
    return a ? std::string(a->label) : action;
}

// A horizontal slider: a track, its fill and its handle.
eng::Slider* controls_slider(eng::Scene& s, Transform* parent, const std::string& name, Vec2 pos,
                             float width) {
    auto* track =
        kit::panel(s, parent, name, {0.5f, 0.5f}, pos, {width, 24}, {0.35f, 0.36f, 0.4f, 1}, true);
    auto* fill = kit::panel(s, kit::tf(track), "Fill", {0, 0}, {0, 0}, {0, 0}, kit::kActionColor);
    fill->get_component<eng::RectTransform>()->fill_parent();
    auto* handle =
        kit::panel(s, kit::tf(track), "Handle", {0, 0.5f}, {0, 0}, {30, 46}, {1, 1, 1, 1});
    auto* slider = track->add_component<eng::Slider>();
    slider->fill_rect = fill->get_component<eng::RectTransform>();
    slider->handle_rect = handle->get_component<eng::RectTransform>();
    return slider;
}

// Rounds to one decimal place: 1.26 becomes 12.6, rounds to 13 and is shown as 1.3. The slider
// itself keeps the unrounded value.
std::string controls_speed_text(float v) {
    return eng::str(std::lround(v * 10.0f) / 10.0f);
}

}  // namespace

// Each showing starts clean: a wait, a pending overlay or a close request left from the last time
// would otherwise act on the first update. The bindings are reread too, as they may have changed
// while the page was hidden.
void ControlsPage::on_enable() {
    listening_ = -1;
    refocus_ = -1;
    closing_ = false;
    overlay_pending_off_ = false;
    if (Overlay) Overlay->set_active(false);
    if (StatusText) StatusText->text = "";
    Refresh();
}

void ControlsPage::Refresh() {
    for (Slot& s : slots) {
        if (!s.text) continue;
        s.text->text =
            eng::Actions::key_label(eng::Actions::slots(s.action, s.device)[size_t(s.index)]);
    }
}

void ControlsPage::ResetToDefaults() {
    eng::Actions::reset_to_defaults();
    Refresh();
    if (StatusText) StatusText->text = "Every binding is back to its default";
}

// Starts the wait that update finishes. An index past the end, or a page already closing, is
// ignored. The frame number is kept because the press that chose the slot may still read as newly
// down in this frame.
void ControlsPage::Listen(size_t slot) {
    if (slot >= slots.size() || closing_) return;
    listening_ = long(slot);
    // Focus returns to the slot afterwards only if the focus mark was in use; -1 leaves a mouse
    // player without one.
    refocus_ = eng::ui::focus_visible() ? long(slot) : -1;
    listen_frame_ = eng::Time::frame_count();
    // Drops a hide still pending from the previous wait, which would take away the overlay shown
    // below.
    overlay_pending_off_ = false;
    const Slot& s = slots[slot];
    if (OverlayText)
        OverlayText->text = "Press a " + std::string(controls_device_word(s.device)) + " for " +
                            controls_action_label(s.action) + " (slot " +
                            std::to_string(s.index + 1) + ")\nEscape cancels";
    if (Overlay) Overlay->set_active(true);
}

// Refused while a slot listens, so the page cannot go away in the middle of a wait. The page is
// hidden and on_back called by the next update that sees the flag.
void ControlsPage::Close() {
    if (Listening()) return;
    closing_ = true;
}

// The common end of a wait, whether a key was taken, refused or cancelled. Listening() is false
// from here on, while the overlay still covers the page.
void ControlsPage::stop_listening(const std::string& status) {
    listening_ = -1;
    if (StatusText) StatusText->text = status;
    // The overlay keeps the keys one more frame, so the key just taken does nothing else on
    // the page (Escape or Backspace would otherwise close it).
    overlay_pending_off_ = true;
    overlay_off_frame_ = eng::Time::frame_count();
    Refresh();
}

void ControlsPage::take(Key k) {
    // The slot is copied and its old key read before the rebind, as the old key can't be read from
    // eng::Actions afterwards.
    const Slot s = slots[size_t(listening_)];
    const Key before = eng::Actions::slots(s.action, s.device)[size_t(s.index)];
    eng::Actions::Change c = eng::Actions::rebind(s.action, s.device, s.index, k);
    // A refused key ends the wait too, with the reason in the status line; the player has to
    // choose the slot again for another try.
    if (!c.done) return stop_listening(c.error);
    std::string status = controls_action_label(s.action) + ": " + eng::Actions::key_label(k);
    // The action that lost the key is named along with what it holds now. If Jump takes E from Use
    // and Use gets Space in return, the text reads "Jump: E (taken from Use, which now has
    // Space)".
    if (!c.other.empty()) {
        status += " (taken from " + controls_action_label(c.other) +
                  (c.other_now == Key::None
                       ? std::string(", which is left without it: unbound there)")
                       : ", which now has " + eng::Actions::key_label(c.other_now) + ")");
    } else if (before == k) {
        status += " (unchanged)";
    }
    stop_listening(status);
}

void ControlsPage::update() {
    const uint64_t frame = eng::Time::frame_count();
    // The strict comparison keeps the overlay through the rest of the frame in which the key was
    // taken. This runs before the other branches, so it also happens when the page is about to
    // close.
    if (overlay_pending_off_ && frame > overlay_off_frame_) {
        overlay_pending_off_ = false;
        if (Overlay) Overlay->set_active(false);
        // A keyboard or gamepad player goes on from the slot just set, not from the top.
        if (refocus_ >= 0 && size_t(refocus_) < slots.size() && slots[size_t(refocus_)].button)
            eng::ui::set_focus(slots[size_t(refocus_)].button.get());
        refocus_ = -1;
    }
    // The flag is cleared and the page hidden before on_back runs, so the callback finds this page
    // already closed and may show another. The return matters: nothing below should run for a
    // hidden page.
    if (closing_) {
        closing_ = false;
        game_object().set_active(false);
        if (on_back) on_back();
        return;
    }
    if (!Listening()) {
        // Tab and Shift+Tab step through the controls in reading order, as the arrows move by
        // place.
        if (eng::Input::get_key_down(Key::Tab)) {
            auto all = eng::ui::focus_candidates();
            if (all.empty()) return;
            auto rect_of = [](eng::Selectable* c) {
                return c->get_component<eng::RectTransform>()->world_rect();
            };
            // Reading order is worked out from the screen positions: centres more than 4 units
            // apart in height are separate rows, the higher one first, and within a row the
            // smaller x comes first.
            std::stable_sort(all.begin(), all.end(), [&](eng::Selectable* a, eng::Selectable* b) {
                const Vec2 ca = rect_of(a).center(), cb = rect_of(b).center();
                if (std::fabs(ca.y - cb.y) > 4) return ca.y > cb.y;
                return ca.x < cb.x;
            });
            const bool back =
                eng::Input::get_key(Key::LeftShift) || eng::Input::get_key(Key::RightShift);
            // With nothing in the list focused, Tab starts at the first control and Shift+Tab at
            // the last. Otherwise the step wraps round: of 5 controls, going back from index 0
            // gives (0 + 4) % 5 = 4, and going on from 4 gives 0. Adding n - 1 instead of
            // subtracting 1 keeps the remainder from turning negative.
            auto it = std::find(all.begin(), all.end(), eng::ui::focused());
            long i = it == all.end() ? -1 : long(it - all.begin());
            const long n = long(all.size());
            i = it == all.end() ? (back ? n - 1 : 0) : (i + (back ? n - 1 : 1)) % n;
            eng::ui::set_focus(all[size_t(i)]);
        }
        return;
    }
    if (frame == listen_frame_) return;  // the press that chose the slot
    const BindingDevice d = slots[size_t(listening_)].device;
    // A gamepad button also presses a page key (A presses Return): it counts only as itself.
    bool pad_pressed = false;
    // Relies on the gamepad keys standing together in the Key enum, from PadA to PadRight. For a
    // keyboard slot the loop runs on and just notes the press, which then blocks both the Escape
    // test and the key scan below.
    for (int k = int(Key::PadA); k <= int(Key::PadRight); ++k) {
        if (!eng::Input::get_key_down(Key(k))) continue;
        pad_pressed = true;
        if (d == BindingDevice::Gamepad) return take(Key(k));
    }
    // Tested ahead of the key scan, so Escape cancels and cannot be taken as a keyboard binding
    // here. It works for gamepad slots as well.
    if (!pad_pressed && eng::Input::get_key_down(Key::Escape))
        return stop_listening("Cancelled: nothing changed");
    // A gamepad slot goes on waiting here, whatever else was typed.
    if (d != BindingDevice::Keyboard || pad_pressed) return;
    // If several keys go down in one frame, the one that comes first in the enum is taken; keys
    // that are not bindable are passed over.
    for (int k = int(Key::None) + 1; k < int(Key::Count); ++k)
        if (eng::Actions::bindable(d, Key(k)) && eng::Input::get_key_down(Key(k)))
            return take(Key(k));
    // The left button over a page clicks: it reaches the page as pointer 0, not as a key.
    for (const eng::PointerChange& p : eng::Input::pointer_changes())
        if (p.id == 0 && p.kind == eng::PointerChange::Kind::Down) return take(Key::Mouse0);
}

// Returns the page inactive; activating it runs on_enable, which fills in the current bindings.
// The button callbacks hold an eng::Ref and test it, so one that outlives the component does
// nothing.
GameObject* build_controls_page(eng::Scene& s, Transform* root, Color backdrop,
                                std::function<void()> on_back) {
    GameObject* page = kit::page(s, root, "ControlsPage", backdrop);
    Transform* pt = kit::tf(page);
    auto* cp = page->add_component<ControlsPage>();
    cp->on_back = std::move(on_back);
    eng::Ref<ControlsPage> ref(cp);
    kit::label(s, pt, "Title", {0.5f, 0.5f}, {0, 480}, {800, 70}, "Controls", 52);

    kit::ButtonStyle slot_style;
    slot_style.color = {0.28f, 0.3f, 0.35f, 0.95f};
    slot_style.highlight = true;
    slot_style.font_size = 20;
    // Everything stays within 1400 units across, so a 4:3 screen (1440 across at this canvas's
    // height) shows it whole: the table on the left, the look settings on the right.
    const float x_label = -575, x_kb[2] = {-345, -150}, x_pad[2] = {45, 240};
    // The two keyboard slots span -440 to -250 and -245 to -55, so 5 units are left between them;
    // the gamepad pair starts at -50 and ends at 335. A wider slot would need new column
    // positions.
    const float slot_w = 190;
    const float row_h = 50, top = 360;
    auto header = [&](const std::string& name, float x, float w, const std::string& text) {
        auto* t = kit::label(s, pt, name, {0.5f, 0.5f}, {x, top + 55}, {w, 40}, text, 26);
        t->color = {1, 0.85f, 0.45f, 1};
    };
    header("HeadAction", x_label, 250, "Action");
    // Centred over its pair of slots: (-345 - 150) / 2 = -247.5.
    header("HeadKeyboard", (x_kb[0] + x_kb[1]) * 0.5f, 390, "Keyboard and mouse");
    header("HeadGamepad", (x_pad[0] + x_pad[1]) * 0.5f, 390, "Gamepad");

    GameObject* first = nullptr;
    float y = top;
    // Takes y by reference, so each call labels the row being laid out at that moment.
    auto row_label = [&](const std::string& name, const std::string& text) {
        auto* t = kit::label(s, pt, "Row_" + name, {0.5f, 0.5f}, {x_label, y}, {250, 44}, text, 22);
        t->alignment = eng::Text::Alignment::MiddleLeft;
    };
    const auto& actions = eng::Actions::defaults();
    for (size_t i = 0; i < actions.size(); ++i) {
        const std::string name(actions[i].name);
        row_label(name, std::string(actions[i].label));
        for (int dev = 0; dev < 2; ++dev) {
            const BindingDevice d = dev == 0 ? BindingDevice::Keyboard : BindingDevice::Gamepad;
            for (int slot = 0; slot < 2; ++slot) {
                // The position this slot is about to get in cp->slots, caught by value in the
                // click handler. The button and its push_back must stay in step, or a click would
                // rebind another slot. With four slots per action, the second gamepad slot of the
                // third action is 4 * 2 + 2 + 1 = 11.
                const size_t index = cp->slots.size();
                const float x = dev == 0 ? x_kb[slot] : x_pad[slot];
                GameObject* b = kit::button(
                    s, pt, "Btn_Bind_" + name + (dev == 0 ? "_Key" : "_Pad") + std::to_string(slot),
                    {0.5f, 0.5f}, {x, y}, {slot_w, 44},
                    eng::Actions::key_label(eng::Actions::slots(name, d)[size_t(slot)]),
                    [ref, index] {
                        if (ref) ref->Listen(index);
                    },
                    slot_style);
                // Remembers the top left slot, where the focus scope starts.
                if (!first) first = b;
                cp->slots.push_back({name, d, slot, b->get_component_in_children<eng::Text>(),
                                     b->get_component<eng::Selectable>()});
            }
        }
        y -= row_h;
        // Looking has no keys: it follows the movement rows.
        if (name == "MoveRight") {
            row_label("Look", "Look");
            kit::label(s, pt, "Look_Keyboard", {0.5f, 0.5f}, {(x_kb[0] + x_kb[1]) * 0.5f, y},
                       {390, 44}, "the mouse", 20);
            kit::label(s, pt, "Look_Gamepad", {0.5f, 0.5f}, {(x_pad[0] + x_pad[1]) * 0.5f, y},
                       {390, 44}, "right stick (the left stick moves)", 20);
            y -= row_h;
        }
    }
    // Placed from the y left by the loop, so the status line and the hint move down as actions are
    // added.
    cp->StatusText =
        kit::label(s, pt, "Text_ControlsStatus", {0.5f, 0.5f}, {-130, y - 10}, {1140, 40}, "", 22);
    kit::label(s, pt, "Hint", {0.5f, 0.5f}, {-250, y - 70}, {900, 60},
               "Choose a slot, then press the new key or button (Escape cancels).\nA key in use "
               "moves over; the other action takes the slot's old key.",
               20)
        ->color = {1, 1, 1, 0.6f};

    // The look settings, on the right.
    const float sx = 525;
    kit::ButtonStyle toggle_style = slot_style;
    toggle_style.font_size = 26;
    float sy = 360;
    kit::label(s, pt, "InvertCaption", {0.5f, 0.5f}, {sx, sy + 55}, {330, 40},
               "Invert look (up and down)", 24);
    auto invert_text = [] { return ViewSettings::InvertLook() ? "ON" : "OFF"; };
    // Made without a click handler: the handler has to rewrite the button's own text, which exists
    // only once the button does.
    GameObject* invert = kit::button(s, pt, "Btn_InvertLook", {0.5f, 0.5f}, {sx, sy}, {200, 56},
                                     invert_text(), {}, toggle_style);
    eng::Ref<eng::Text> itext = invert->get_component_in_children<eng::Text>();
    invert->get_component<eng::Button>()->on_click.add_listener([itext, invert_text] {
        ViewSettings::SetInvertLook(!ViewSettings::InvertLook());
        if (itext) itext->text = invert_text();
    });

    // Adds a captioned slider 130 units below the previous setting, moving the shared sy down. The
    // listener is added after the starting value is set, so building the page stores nothing;
    // later each movement goes through set and rewrites the caption.
    auto speed_row = [&](const std::string& name, const std::string& caption, float value,
                         std::function<void(float)> set) {
        sy -= 130;
        auto* cap = kit::label(s, pt, name + "Caption", {0.5f, 0.5f}, {sx, sy + 55}, {330, 40},
                               caption + ": " + controls_speed_text(value), 24);
        eng::Ref<eng::Text> cref(cap);
        eng::Slider* sl = controls_slider(s, pt, name, {sx, sy}, 320);
        sl->set_range(LookSpeed::kMin, LookSpeed::kMax);
        sl->set_value_without_notify(value);
        sl->on_value_changed.add_listener([cref, caption, set](float v) {
            set(v);
            if (cref) cref->text = caption + ": " + controls_speed_text(v);
        });
        return sl;
    };
    speed_row("Slider_MouseLook", "Mouse look speed", ViewSettings::MouseLookSpeed(),
              [](float v) { ViewSettings::SetMouseLookSpeed(v); });
    speed_row("Slider_PadLook", "Gamepad look speed", ViewSettings::PadLookSpeed(),
              [](float v) { ViewSettings::SetPadLookSpeed(v); });
    {
        sy -= 130;
        // Rounds to whole degrees, so 74.6 is shown as 75. The two escaped bytes are the degree
        // sign in UTF-8.
        auto fov_caption = [](float v) {
            return "Field of view: " + std::to_string(int(std::lround(v))) + "\xC2\xB0";
        };
        auto* cap = kit::label(s, pt, "FovCaption", {0.5f, 0.5f}, {sx, sy + 55}, {330, 40},
                               fov_caption(ViewSettings::FieldOfView()), 24);
        eng::Ref<eng::Text> cref(cap);
        eng::Slider* sl = controls_slider(s, pt, "Slider_Fov", {sx, sy}, 320);
        sl->set_range(ViewSettings::kFovMin, ViewSettings::kFovMax);
        sl->set_whole_numbers(true);
        sl->set_value_without_notify(ViewSettings::FieldOfView());
        // Stores the setting before the camera is asked again, and asks with the view last
        // requested if there is one, otherwise with the default. Outside a level there is no
        // TPS_Controls and just the setting changes.
        sl->on_value_changed.add_listener([cref, fov_caption](float v) {
            ViewSettings::SetFieldOfView(v);
            if (cref) cref->text = fov_caption(v);
            // A running level shows the new view at once.
            if (auto* p = TPS_Controls::myScript.get())
                p->PlayerCamFOV(p->FovAsked > 0 ? p->FovAsked : ViewSettings::kFovDefault);
        });
    }
    sy -= 130;
    build_step_sideways_toggle(s, pt, {sx, sy + 55}, {sx, sy}, {200, 56}, 26);
    sy -= 110;
    kit::button(
        s, pt, "Btn_ResetControls", {0.5f, 0.5f}, {sx, sy}, {330, 64}, "Reset to defaults",
        [ref] {
            if (ref) ref->ResetToDefaults();
        },
        toggle_style);

    kit::ButtonStyle back_style;
    back_style.color = kit::kActionColor;
    back_style.highlight = true;
    back_style.font_size = 30;
    GameObject* back = kit::button(
        s, pt, "Btn_ControlsBack", {0.5f, 0.5f}, {sx, -470}, {300, 80}, "Back",
        [ref] {
            if (ref) ref->Close();
        },
        back_style);

    // While a slot listens: a veil over the page that holds the keys and the pointer.
    GameObject* overlay = kit::page(s, pt, "ControlsListen", Color{0, 0, 0, 0.75f});
    cp->OverlayText =
        kit::label(s, kit::tf(overlay), "Text", {0.5f, 0.5f}, {0, 0}, {1400, 160}, "", 40);
    // Modal, so that the focus stays with the overlay and the buttons below are not triggered by
    // the keys being tried.
    overlay->add_component<eng::FocusScope>()->modal = true;
    overlay->set_active(false);
    cp->Overlay = overlay;

    auto* scope = page->add_component<eng::FocusScope>();
    // Needs at least one action in eng::Actions::defaults(): with an empty list no slot button is
    // made and first stays null.
    scope->first = first->get_component<eng::Selectable>();
    // The cancel key acts as the Back button and so takes the same path through Close.
    scope->cancel = back->get_component<eng::Button>();
    page->set_active(false);
    return page;
}

}  // namespace game
