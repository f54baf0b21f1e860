#pragma once
#include <algorithm>

namespace game {

// The one scale of the look-speed setting, shared by the settings page and the pause page.
// It spans both ranges the two sliders once had, so every value either of them stored still
// reads as itself.
struct LookSpeed {
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 10.0f;
    // A stored value as the sliders show it (a value from outside the scale sits at its end).
    static float Clamp(float v) { return v == v ? std::clamp(v, kMin, kMax) : 3.0f; }
};

}  // namespace game
