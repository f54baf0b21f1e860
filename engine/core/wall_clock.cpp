/*
 * Answers calendar time from the system clock or from a fixed value held in a subsystem of the
 * current engine. Setting or advancing the clock switches to the fixed value, and use_system()
 * switches back.
 */
#include "engine/core/wall_clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/engine.h"

namespace eng {

namespace {

struct WallClockState : Subsystem {
    bool set = false;
    int64_t utc = 0;
    int64_t offset = 0;
};

WallClockState& wall_clock_state() {
    return Engine::current().subsystem<WallClockState>();
}

int64_t system_utc_ticks() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    // One tick is 100 ns, so one second after the Unix epoch adds 1,000,000,000 / 100 = 10,000,000
    // ticks.
    return WallClock::kUnixEpochTicks + duration_cast<nanoseconds>(since).count() / 100;
}

int64_t system_local_offset_ticks() {
    const std::time_t t = std::time(nullptr);
    std::tm local{}, utc{};
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
    // Both broken-down times read as if universal: their difference is the offset.
    utc.tm_isdst = 0;
    local.tm_isdst = 0;
    const std::time_t as_local = timegm(&local);
    const std::time_t as_utc = timegm(&utc);
    // Two hours ahead of universal time gives 7,200 s, or 72,000,000,000 ticks; zones behind it
    // give a negative offset.
    return int64_t(as_local - as_utc) * WallClock::kTicksPerSecond;
}

}  // namespace

int64_t WallClock::now_utc() {
    auto& s = wall_clock_state();
    return s.set ? s.utc : system_utc_ticks();
}

int64_t WallClock::local_offset() {
    auto& s = wall_clock_state();
    return s.set ? s.offset : system_local_offset_ticks();
}

void WallClock::set(int64_t utc_ticks, int64_t offset_ticks) {
    auto& s = wall_clock_state();
    s.set = true;
    s.utc = utc_ticks;
    s.offset = offset_ticks;
}

void WallClock::advance(double seconds) {
    auto& s = wall_clock_state();
    // Freezes the current system time and offset first, so the move starts from now.
    if (!s.set) set(system_utc_ticks(), system_local_offset_ticks());
    // Rounds to the nearest tick: 1.5 s adds 15,000,000.
    s.utc += int64_t(std::llround(seconds * double(kTicksPerSecond)));
}

void WallClock::use_system() {
    wall_clock_state().set = false;
}

bool WallClock::is_set() {
    return wall_clock_state().set;
}

}  // namespace eng
