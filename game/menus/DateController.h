#pragma once
#include <cstdint>
#include <string>

#include "game/ads/AdPopUpPage.h"

namespace game {

// A span between two instants, in 100-nanosecond ticks.
struct TimeSpan {
    int64_t Ticks = 0;
    double TotalHours() const;
};

// The two claim stamps of the reward pages: when the daily gift and the offline earnings were
// last shown. Stamps are local time, stored as the decimal text of a signed 64-bit number; the
// clock is the engine's wall clock.
class DateController : public AdClaimDates {
public:
    static inline eng::Registered<DateController> Instance;
    static inline const std::string DailyGiftKey = "DailyGiftLastTime";
    static inline const std::string OfflineEarningsKey = "OfflineEarningsLastTime";

    mutable int64_t CurrentTime_DailyGift = 0;  // the current times at the last measurements
    mutable int64_t CurrentTime_OfflineEarnings = 0;

    void awake() override;
    void start() override;

    TimeSpan GetTimeSpanDifference_DailyGift() const;
    TimeSpan GetTimeSpanDifference_OfflineEarnings() const;
    // The stamps are the store's: these work without the controller in the scene.
    static void SetDailyGiftLastTime();
    static void SetOfflineEarningLastTime();

    double HoursSinceDailyGift() const override;
    double HoursSinceOfflineEarnings() const override;

    // The stored text of a local instant, and back (false for a text that is not a stamp).
    static std::string StampText(int64_t local_ticks);
    static bool ReadStamp(const std::string& text, int64_t& local_ticks);

private:
    static TimeSpan SinceStamp(const std::string& key, int64_t& now_out);
};

}  // namespace game
