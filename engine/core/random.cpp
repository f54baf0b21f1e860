#include "engine/core/random.h"

#include <random>

namespace eng {

namespace {
// One generator for the engine of the process; each engine reseeds it from its configuration.
std::mt19937_64 g_engine_rng{1};
}  // namespace

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(g_engine_rng);
}
float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(g_engine_rng);
}
float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(g_engine_rng);
}
bool Random::chance(float p) {
    return value() < p;
}
void Random::seed(uint64_t s) {
    g_engine_rng.seed(s);
}

}  // namespace eng
