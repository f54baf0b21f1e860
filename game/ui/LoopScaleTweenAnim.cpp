/*
 * Puts the scale back to 1 on enable and again when the delay is over, stopping running tweens
 * first, so each pulse starts from rest.
 */
#include "game/ui/LoopScaleTweenAnim.h"

namespace game {

void LoopScaleTweenAnim::on_enable() {
    cancel_invoke("StartAnim");
    transform().set_local_scale({1, 1, 1});
    invoke("StartAnim", _delay, [this] { StartAnim(); });
}

void LoopScaleTweenAnim::StartAnim() {
    namespace tw = eng::tween;
    tw::stop(game_object());
    transform().set_local_scale({1, 1, 1});
    tw::scale_to(
        game_object(), {_xx, _yy, 1},
        {.time = _time, .ease = _easetype, .loop = _looptype, .local = true, .axes = tw::XY});
}

}  // namespace game
