/*
 * Restores the full scale before tweening from zero width and height, because the tween ends at
 * the scale it finds; Animcount counts the plays.
 */
#include "game/ui/ScaleTweenAnim.h"

#include "engine/tween/tween.h"

namespace game {

void ScaleTweenAnim::on_enable() {
    namespace tw = eng::tween;
    if (IsAnimOncePerSceneActive && Animcount > 0) return;
    tw::stop(game_object());
    transform().set_local_scale(DefaultScaleValue);
    tw::scale_from(
        game_object(), {0, 0, DefaultScaleValue.z},
        {.time = AnimTime, .delay = AnimDelay, .ease = tweenType, .local = true, .axes = tw::XY});
    Animcount += 1;
}

}  // namespace game
