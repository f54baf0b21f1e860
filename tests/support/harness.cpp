/*
 * Owns a headless engine and advances it by frames or seconds.
 */
#include "support/harness.h"

namespace eng::test {

Harness::Harness(EngineConfig config) {
    // Overrides the caller's value; must come before config is moved from.
    config.headless = true;
    engine_ = std::make_unique<Engine>(std::move(config));
}
Harness::~Harness() = default;
void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->step();
}
void Harness::run_for(float seconds) {
    engine_->run_for(seconds);
}

}  // namespace eng::test
