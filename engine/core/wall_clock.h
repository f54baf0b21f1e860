#pragma once
#include <cstdint>

namespace eng {

// Calendar time of the run, in 100-nanosecond ticks since 0001-01-01 00:00 UTC. It reads the
// system clock unless a test (or a tool) has set it; a set clock stands still until moved. Per
// engine, like the rest of the run's state.
class WallClock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerHour = kTicksPerSecond * 3600;
    // Ticks from 0001-01-01 to 1970-01-01.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static int64_t now_utc();
    static int64_t now_local() { return now_utc() + local_offset(); }
    // Local time minus universal time now (the time zone and daylight saving).
    static int64_t local_offset();

    // Fixes the clock at `utc_ticks` (and the local offset at `offset_ticks`).
    static void set(int64_t utc_ticks, int64_t offset_ticks = 0);
    // Moves a set clock by `seconds` (negative: back); a system clock is set first.
    static void advance(double seconds);
    static void use_system();
    static bool is_set();
};

}  // namespace eng
