/*
 * Shrinks the pressed object to 0.9 of its size and lets it bounce back.
 */
#include "game/ui/UIButtonClickAnimation.h"

#include "engine/tween/tween.h"

namespace game {

void UIButtonClickAnimation::on_pointer_down(const eng::PointerEvent&) {
    namespace tw = eng::tween;
    tw::scale_to(game_object(), {0.9f, 0.9f, 0.9f},
                 {.time = 0.1f, .ease = tw::Ease::Linear, .local = true});
    // Delayed by the 0.1 s of the shrink, so the two scalings never overlap.
    tw::scale_to(game_object(), {1, 1, 1},
                 {.time = 0.25f, .delay = 0.1f, .ease = tw::Ease::OutBounce, .local = true});
}

}  // namespace game
