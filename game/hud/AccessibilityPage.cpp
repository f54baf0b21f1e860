/*
 * Builds a hidden page of readability settings together with the button that opens it. Each row
 * gets two callbacks, one reading the current value as text and one advancing it, so the values
 * live in Accessibility and the page keeps no copy. Opening and closing only switch the page's
 * active flag; the widgets are built once and reused.
 */
#include "game/hud/AccessibilityPage.h"

#include <functional>
#include <string>

#include "engine/ui/controls.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "game/scenes/CanvasKit.h"
#include "game/ui/ColourVision.h"

namespace game {

namespace {

std::string hud_scale_text() {
    return std::to_string(Accessibility::HudScale()) + "%";
}

// A caption on the left and a button on the right that steps the setting and shows its value.
eng::GameObject* access_row(eng::Scene& s, eng::Transform* panel, const std::string& name,
                            const std::string& caption, float y, std::function<std::string()> shown,
                            std::function<void()> step) {
    kit::label(s, panel, name + "Caption", {0.5f, 0.5f}, {-200, y}, {440, 60}, caption, 34);
    kit::ButtonStyle style;
    style.font_size = 32;
    style.highlight = true;
    style.color = {0.28f, 0.3f, 0.35f, 0.95f};
    // The caption comes from shown() at build time, so the row starts with the stored value. The
    // click handler is left empty here because it needs the button's own text, which exists only
    // after this call.
    eng::GameObject* b =
        kit::button(s, panel, "Btn_" + name, {0.5f, 0.5f}, {240, y}, {320, 80}, shown(), {}, style);
    eng::Ref<eng::Text> text = b->get_component_in_children<eng::Text>();
    // The step must run before the text is read again, or the button would show the previous
    // value. The callbacks are captured by copy because they outlive this function.
    b->get_component<eng::Button>()->on_click.add_listener([text, shown, step] {
        step();
        if (text) text->text = shown();
    });
    return b;
}

// The page closes with the page it opened from (the pause page resuming, the settings page
// left), so that one opens on itself next time.
class AccessibilityPageCloser : public eng::Component {
public:
    void on_disable() override {
        // When a parent is hidden, this page's own flag is still set and would bring it back with
        // the parent, so it is cleared here. After Back the flag is already off and nothing
        // happens.
        if (game_object().active_self()) game_object().set_active(false);
    }
};

}  // namespace

eng::GameObject* build_accessibility(eng::Scene& s, eng::Transform* button_parent, eng::Vec2 anchor,
                                     eng::Vec2 pos, eng::Vec2 size, int font_size,
                                     eng::Transform* parent) {
    kit::ButtonStyle open_style;
    open_style.font_size = font_size;
    open_style.highlight = true;
    open_style.color = {0.28f, 0.3f, 0.35f, 0.95f};
    eng::GameObject* open = kit::button(s, button_parent, "Btn_Accessibility", anchor, pos, size,
                                        "Accessibility", {}, open_style);

    eng::GameObject* page = kit::page(s, parent, "Accessibility", {0.02f, 0.03f, 0.05f, 0.96f});
    eng::GameObject* body = kit::panel(s, &page->transform(), "Body", {0.5f, 0.5f}, {0, 0},
                                       {1000, 700}, {0.1f, 0.12f, 0.15f, 0.95f});
    eng::Transform* b = &body->transform();
    kit::label(s, b, "Title", {0.5f, 1}, {0, -60}, {800, 80}, "Accessibility", 56);
    eng::GameObject* vision = access_row(
        s, b, "ColourVision", "Colour vision", 150,
        [] { return std::string(Accessibility::VisionName(Accessibility::Vision())); },
        [] { Accessibility::SetVision(ColourVision((int(Accessibility::Vision()) + 1) % 3)); });
    access_row(s, b, "HudScale", "HUD and text size", 30, hud_scale_text, [] {
        const int next = Accessibility::HudScale() + Accessibility::kHudScaleStep;
        // A step past the maximum wraps to the minimum, so one button reaches the whole range; a
        // step landing exactly on the maximum is kept.
        Accessibility::SetHudScale(next > Accessibility::kMaxHudScale ? Accessibility::kMinHudScale
                                                                      : next);
    });
    access_row(
        s, b, "Captions", "Sound captions", -90,
        [] { return std::string(Accessibility::Captions() ? "ON" : "OFF"); },
        [] { Accessibility::SetCaptions(!Accessibility::Captions()); });
    // Shared by the Back and open handlers, which test it before use in case the page is gone by
    // the time of a click.
    eng::Ref<eng::GameObject> self(page);
    kit::ButtonStyle back_style;
    back_style.color = kit::kActionColor;
    back_style.font_size = 30;
    eng::GameObject* back = kit::button(
        s, b, "Btn_AccessibilityBack", {0.5f, 0}, {0, 80}, {300, 90}, "Back",
        [self] {
            if (self) self->set_active(false);
        },
        back_style);
    // Focus starts on the colour-vision button, and cancel is tied to the Back button, so both
    // ways out share one handler.
    auto* scope = page->add_component<eng::FocusScope>();
    scope->first = vision->get_component<eng::Selectable>();
    scope->cancel = back->get_component<eng::Button>();
    // Attached only now because the page did not exist when the button was made.
    open->get_component<eng::Button>()->on_click.add_listener([self] {
        if (self) self->set_active(true);
    });
    page->add_component<AccessibilityPageCloser>();
    // Hidden last, once the rows, focus scope and closer are all in place.
    page->set_active(false);
    return page;
}

}  // namespace game
