#include "game/ui/ShakeCamera.h"

#include <cmath>
#include <cstdint>

#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

namespace {

// Gradient in -1..1 at an integer lattice point.
float gradient(int32_t i, int seed) {
    uint32_t h = uint32_t(i) * 374761393u + uint32_t(seed) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffff) / 32767.5f - 1.0f;
}

// One octave of 1-D gradient noise, about -0.5..0.5, smooth (quintic fade).
float octave(float x, int seed) {
    float fl = std::floor(x);
    int32_t i = int32_t(fl);
    float f = x - fl;
    float a = gradient(i, seed) * f;
    float b = gradient(i + 1, seed) * (f - 1);
    float u = f * f * f * (f * (f * 6 - 15) + 10);
    return a + (b - a) * u;
}

// How many noise cycles per second one unit of positionShakeSpeed gives.
constexpr float kFrequency = 10.0f;

}  // namespace

float ShakeCamera::Noise(float t, int seed) {
    float sum = 0, amp = 1, norm = 0, freq = 1;
    for (int o = 0; o < 3; ++o) {
        sum += octave(t * freq, seed + o * 101) * amp;
        norm += amp * 0.5f;
        amp *= 0.5f;
        freq *= 2;
    }
    float v = sum / norm;
    return v < -1 ? -1 : (v > 1 ? 1 : v);
}

void ShakeCamera::start() {
    position = transform().local_position();
    seed_ = eng::Random::range(0, 1 << 20);
}

void ShakeCamera::update() {
    if (positionShakeSpeed <= 0) return;
    float t = eng::Time::time() * positionShakeSpeed * kFrequency;
    eng::Vec3 n{Noise(t, seed_), Noise(t, seed_ + 7919), Noise(t, seed_ + 15485)};
    transform().set_local_position(position + n * positionShakeRange);
}

}  // namespace game
