#include "engine/core/random.h"

#include <random>

#include "engine/core/engine_state.h"

namespace eng {

namespace {
// Each engine has its own generator; without an engine (tools, static set-up) a fixed one.
std::mt19937_64& rng() {
    if (EngineState* s = current_engine_state()) return s->rng;
    static thread_local std::mt19937_64 outside{1};
    return outside;
}
}  // namespace

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(rng());
}
float Random::range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(rng());
}
float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng());
}
bool Random::chance(float p) {
    return value() < p;
}
void Random::seed(uint64_t s) {
    rng().seed(s);
}

}  // namespace eng
