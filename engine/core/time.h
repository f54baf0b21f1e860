#pragma once
#include <cstdint>

namespace eng {

class Time {
public:
    static float delta();  // frame time × time scale (the fixed step inside fixed_update)
    static float unscaled_delta();
    static float time();  // scaled time since the engine started
    static float unscaled_time();
    static float fixed_delta();  // 0.02 s
    static float time_scale();
    static void set_time_scale(float s);
    static uint64_t frame_count();
};

}  // namespace eng
