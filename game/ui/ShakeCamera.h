#pragma once
#include "engine/core/object.h"

namespace game {

// Keeps its object trembling about its rest position with smooth noise.
class ShakeCamera : public eng::Component {
public:
    float positionShakeSpeed = 0.1f;
    eng::Vec3 positionShakeRange{0.1f, 0.1f, 0.1f};
    eng::Vec3 position{0, 0, 0};

    void start() override;
    void update() override;

    // Smooth fractal noise in -1..1 of a time-like argument; `seed` picks an independent curve.
    static float Noise(float t, int seed);

private:
    int seed_ = 0;
};

}  // namespace game
