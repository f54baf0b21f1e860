/*
 * Fades the opacity of an image or text with a linear tween. AlphFade starts from the present
 * alpha and hands over to RunAlphaFade, whose callbacks look the graphic up again at each step.
 */
#include "game/ui/AlphaScript.h"

#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"

namespace game {

namespace {
eng::Graphic* target(const eng::Component& self, bool is_text) {
    if (is_text) return self.get_component<eng::Text>();
    return self.get_component<eng::Image>();
}
}  // namespace

float CurrentAlpha(const eng::Component& self, bool is_text) {
    auto* g = target(self, is_text);
    // A missing graphic reads as fully transparent.
    return g ? g->color.a : 0.0f;
}

void RunAlphaFade(eng::Component& self, bool is_text, float from, float to, float time, float delay,
                  bool need_image_false) {
    // The callbacks run later, when the component may be gone, so they hold a checked reference
    // instead of a plain pointer.
    eng::Ref<eng::Component> ref(&self);
    auto set = [ref, is_text](float a) {
        if (!ref) return;
        if (auto* g = target(*ref, is_text)) g->set_alpha(a);
    };
    auto done = [ref, is_text, to, need_image_false, set] {
        if (!ref) return;
        // Applies to images; a text keeps its object active whatever the flag says.
        if (!is_text && need_image_false) ref->game_object().set_active(false);
        set(to);
    };
    eng::tween::value_to(
        self.game_object(), from, to, set,
        {.time = time, .delay = delay, .ease = eng::tween::Ease::Linear, .on_complete = done});
}

void AlphaScript::start() {
    if (IsOnStart) AlphFade();
}

void AlphaScript::AlphFade() {
    RunAlphaFade(*this, IsText, CurrentAlpha(*this, IsText), AlphaValue, TimeInSec, Delay,
                 IsNeedImageFalse);
}

}  // namespace game
