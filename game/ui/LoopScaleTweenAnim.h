#pragma once
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace game {

// A pulse: after _delay, the scale swings to (_xx, _yy) and back, forever by default.
class LoopScaleTweenAnim : public eng::Component {
public:
    float _xx = 1.1f;
    float _yy = 1.1f;
    float _time = 0.5f;
    float _delay = 0;
    eng::tween::Ease _easetype = eng::tween::Ease::Linear;
    eng::tween::Loop _looptype = eng::tween::Loop::PingPong;

    void on_enable() override;
    void StartAnim();
};

}  // namespace game
