#pragma once

namespace eng::tween {

enum class Ease {
    Linear,
    Spring,  // overshoots a little and settles
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
    Count
};

// Eased progress for t in 0..1. Every curve gives exactly 0 at 0 and exactly 1 at 1; values in
// between may leave 0..1 (back, elastic, spring).
float evaluate(Ease e, float t);

// The punch curve: 0 at both ends, a decaying oscillation in between (peak about 1 early on).
float punch(float t);

const char* ease_name(Ease e);

}  // namespace eng::tween
