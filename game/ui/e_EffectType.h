/*
 * Names six kinds of effect, numbered explicitly from 0 to 5.
 */
#pragma once

namespace game {

enum class e_EffectType {
    Slide = 0,
    Scale = 1,
    AlphaFade = 2,
    ImageFill = 3,
    Scale_X = 4,
    Scale_Y = 5
};

}  // namespace game
