/*
 * Maps linear progress to eased progress for tweens. Each family is written once as an "in" curve,
 * or as an "out" curve for bounce, and out_of and in_out derive the other forms from it. evaluate
 * picks the curve and settles both ends itself, so the helpers may assume t lies strictly between
 * 0 and 1.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace eng::tween {

namespace {

// Four parabolas, the later ones shifted to their own low point. Since n equals d squared,
// neighbouring pieces meet at 1: at t = 2/d the second gives 0.25 + 0.75.
float out_bounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the in curve at half size, then its mirror image. With in_quad, t = 0.25 gives 0.5 * 0.5 *
// 0.5 = 0.125 and t = 0.75 gives 0.875.
float in_out(float (*in)(float), float t) {
    return t < 0.5f ? in(t * 2) * 0.5f : 1 - in((1 - t) * 2) * 0.5f;
}

float in_quad(float t) {
    return t * t;
}
float in_cubic(float t) {
    return t * t * t;
}
float in_quart(float t) {
    return t * t * t * t;
}
float in_quint(float t) {
    return t * t * t * t * t;
}
float in_sine(float t) {
    return 1 - std::cos(t * kPi * 0.5f);
}
float in_expo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float in_circ(float t) {
    // The clamp keeps rounding from handing sqrt a negative number, which would give NaN.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
// Dips below 0 until t = s / (s + 1), about 0.63; at t = 0.5 it is about -0.09.
float in_back(float t) {
    const float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}
float in_bounce(float t) {
    return 1 - out_bounce(1 - t);
}
float in_elastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float p = 0.3f;
    // The p / 4 shift puts the sine at its extreme when t = 1, so the swing arrives at 1.
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1 - p / 4) * (2 * kPi) / p);
}
// Turns an in curve end for end: in_quad at t = 0.25 becomes 1 - 0.75 * 0.75 = 0.4375.
float out_of(float (*in)(float), float t) {
    return 1 - in(1 - t);
}

// At t = 0.4 the cosine is -1, which gives the overshoot of about 1.05.
float spring(float t) {
    // A damped oscillation about the end that is exactly 1 at t = 1.
    return 1 - std::exp(-6 * t) * std::cos(2.5f * kPi * t) * (1 - t);
}

}  // namespace

float evaluate(Ease e, float t) {
    if (!(t > 0)) return 0;  // also NaN
    // Settled here because a curve's own end may be off by rounding, as in_sine's is through its
    // rounded pi.
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::Spring:
            return spring(t);
        case Ease::InQuad:
            return in_quad(t);
        case Ease::OutQuad:
            return out_of(in_quad, t);
        case Ease::InOutQuad:
            return in_out(in_quad, t);
        case Ease::InCubic:
            return in_cubic(t);
        case Ease::OutCubic:
            return out_of(in_cubic, t);
        case Ease::InOutCubic:
            return in_out(in_cubic, t);
        case Ease::InQuart:
            return in_quart(t);
        case Ease::OutQuart:
            return out_of(in_quart, t);
        case Ease::InOutQuart:
            return in_out(in_quart, t);
        case Ease::InQuint:
            return in_quint(t);
        case Ease::OutQuint:
            return out_of(in_quint, t);
        case Ease::InOutQuint:
            return in_out(in_quint, t);
        case Ease::InSine:
            return in_sine(t);
        case Ease::OutSine:
            return out_of(in_sine, t);
        case Ease::InOutSine:
            return in_out(in_sine, t);
        case Ease::InExpo:
            return in_expo(t);
        case Ease::OutExpo:
            return out_of(in_expo, t);
        case Ease::InOutExpo:
            return in_out(in_expo, t);
        case Ease::InCirc:
            return in_circ(t);
        case Ease::OutCirc:
            return out_of(in_circ, t);
        case Ease::InOutCirc:
            return in_out(in_circ, t);
        case Ease::InBack:
            return in_back(t);
        case Ease::OutBack:
            return out_of(in_back, t);
        case Ease::InOutBack:
            return in_out(in_back, t);
        case Ease::InBounce:
            return in_bounce(t);
        case Ease::OutBounce:
            return out_bounce(t);
        case Ease::InOutBounce:
            return in_out(in_bounce, t);
        case Ease::InElastic:
            return in_elastic(t);
        case Ease::OutElastic:
            return out_of(in_elastic, t);
        case Ease::InOutElastic:
            return in_out(in_elastic, t);
        case Ease::Count:
            break;
    }
    return t;
}

// At t = 0.075, a quarter period, the sine is 1 and the result is 2^-0.75, about 0.59.
float punch(float t) {
    if (!(t > 0) || t >= 1) return 0;
    const float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin(t * (2 * kPi) / period);
}

const char* ease_name(Ease e) {
    // Must follow the order of Ease. The bound below is Ease::Count, so a new enumerator needs its
    // name here too.
    static const char* names[] = {
        "linear",      "spring",        "in quad",   "out quad",   "in-out quad",   "in cubic",
        "out cubic",   "in-out cubic",  "in quart",  "out quart",  "in-out quart",  "in quint",
        "out quint",   "in-out quint",  "in sine",   "out sine",   "in-out sine",   "in expo",
        "out expo",    "in-out expo",   "in circ",   "out circ",   "in-out circ",   "in back",
        "out back",    "in-out back",   "in bounce", "out bounce", "in-out bounce", "in elastic",
        "out elastic", "in-out elastic"};
    int i = int(e);
    return i >= 0 && i < int(Ease::Count) ? names[i] : "unknown";
}

}  // namespace eng::tween
