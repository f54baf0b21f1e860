#include "game/menus/DateController.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/prefs.h"

namespace game {

namespace {
constexpr uint64_t kStampLocalBit = uint64_t(1) << 63;
constexpr uint64_t kStampInstantMask = (uint64_t(1) << 62) - 1;
}  // namespace

double TimeSpan::TotalHours() const {
    return double(Ticks) / double(eng::WallClock::kTicksPerHour);
}

std::string DateController::StampText(int64_t local_ticks) {
    const uint64_t bits = (uint64_t(local_ticks) & kStampInstantMask) | kStampLocalBit;
    return std::to_string(int64_t(bits));  // two's complement: a negative number
}

bool DateController::ReadStamp(const std::string& text, int64_t& local_ticks) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    local_ticks = int64_t(uint64_t(v) & kStampInstantMask);
    return true;
}

void DateController::awake() {
    AdClaimDates::awake();
    Instance = this;
}

void DateController::start() {
    // First launch: neither page on the first day.
    if (eng::Prefs::has_key(OfflineEarningsKey)) return;
    SetDailyGiftLastTime();
    SetOfflineEarningLastTime();
}

TimeSpan DateController::SinceStamp(const std::string& key, int64_t& now_out) {
    now_out = eng::WallClock::now_local();
    if (!eng::Prefs::has_key(key)) return {};
    int64_t at = 0;
    const std::string text = eng::Prefs::get_string(key, "");
    if (!ReadStamp(text, at)) {
        // Read as now, like a missing stamp: nothing is offered on a stamp that cannot be read.
        eng::Log::warning("reward stamp " + key + " is not a time (\"" + text + "\"); read as now");
        return {};
    }
    // A clock set back puts the stamp in the future: a negative span, which offers nothing.
    return TimeSpan{now_out - at};
}

TimeSpan DateController::GetTimeSpanDifference_DailyGift() const {
    return SinceStamp(DailyGiftKey, CurrentTime_DailyGift);
}

TimeSpan DateController::GetTimeSpanDifference_OfflineEarnings() const {
    return SinceStamp(OfflineEarningsKey, CurrentTime_OfflineEarnings);
}

void DateController::SetDailyGiftLastTime() {
    eng::Prefs::set_string(DailyGiftKey, StampText(eng::WallClock::now_local()));
}

void DateController::SetOfflineEarningLastTime() {
    eng::Prefs::set_string(OfflineEarningsKey, StampText(eng::WallClock::now_local()));
}

double DateController::HoursSinceDailyGift() const {
    return GetTimeSpanDifference_DailyGift().TotalHours();
}

double DateController::HoursSinceOfflineEarnings() const {
    return GetTimeSpanDifference_OfflineEarnings().TotalHours();
}

}  // namespace game
