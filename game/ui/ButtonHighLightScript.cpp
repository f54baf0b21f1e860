#include "game/ui/ButtonHighLightScript.h"

#include "engine/tween/tween.h"

namespace game {

void ButtonHighLightScript::on_enable() {
    // One pending start at a time, however often the button is switched on and off.
    cancel_invoke("HighLight");
    invoke("HighLight", delayTime, [this] { HighLight(); });
}

void ButtonHighLightScript::HighLight() {
    namespace tw = eng::tween;
    if (transform().local_scale() != eng::Vec3{1, 1, 1}) return;
    tw::stop(game_object(), "HighLight");
    tw::punch_scale(
        game_object(), {changeAmount, changeAmount, changeAmount},
        {.time = 2 * totalTime, .loop = tw::Loop::Loop, .local = true, .name = "HighLight"});
}

}  // namespace game
