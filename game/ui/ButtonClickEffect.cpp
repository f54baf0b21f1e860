/*
 * Makes a pressed button dip to 0.9 and bounce back by scaling its parent, not itself.
 */
#include "game/ui/ButtonClickEffect.h"

#include "engine/tween/tween.h"

namespace game {

void ButtonClickEffect::start() {
    if (auto* p = transform().parent()) _obj = &p->game_object();
}

void ButtonClickEffect::on_pointer_down(const eng::PointerEvent&) {
    namespace tw = eng::tween;
    if (!_obj) return;
    tw::scale_to(*_obj, {0.9f, 0.9f, 0.9f},
                 {.time = 0.1f, .ease = tw::Ease::Linear, .local = true});
    // Delayed by the length of the first tween, so the two run in turn.
    tw::scale_to(*_obj, {1, 1, 1},
                 {.time = 0.1f, .delay = 0.1f, .ease = tw::Ease::OutBounce, .local = true});
}

}  // namespace game
