/*
 * Reads the clock of the current engine on each call, so no time is stored here.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace eng {

float Time::delta() {
    // Code shared by update and fixed_update can use one call and get the right step in both.
    auto& c = Engine::current().clock();
    return c.in_fixed ? c.fixed_delta : c.delta;
}
float Time::unscaled_delta() {
    return Engine::current().clock().unscaled_delta;
}
float Time::time() {
    return Engine::current().clock().time;
}
float Time::unscaled_time() {
    return Engine::current().clock().unscaled_time;
}
float Time::fixed_delta() {
    return Engine::current().clock().fixed_delta;
}
float Time::time_scale() {
    return Engine::current().clock().time_scale;
}
void Time::set_time_scale(float s) {
    // Negative scales become 0, which is a pause.
    Engine::current().clock().time_scale = std::max(0.0f, s);
}
uint64_t Time::frame_count() {
    return Engine::current().clock().frame;
}

}  // namespace eng
