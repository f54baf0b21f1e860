#pragma once
#include <string>

#include "engine/core/object.h"

namespace game {

// Level start, completion and failure events that tell first plays from repeats, with two
// per-level counters in the preference store.
class FirebaseAnalytics_Orvo : public eng::Component {
public:
    static inline eng::Registered<FirebaseAnalytics_Orvo> _instance;
    static inline eng::PerEngine<int> _iStartFrom{0};  // 1 while the pause page is open

    static inline const std::string kCounterDefault = "0000000000000000";

    void on_enable() override;
    void on_disable() override;

    void Call_IngameStartAnalytics(int val);
    void Call_LCAnalytics(int val);
    void Call_LFAnalytics(int val);

    static std::string sLCCount();
    static void set_sLCCount(const std::string& v);
    static std::string sLFCount();
    static void set_sLFCount(const std::string& v);

    // Character of level `val` (1-based) in a counter; levels beyond the string count as '0'.
    static char CounterOf(const std::string& counter, int val);
    // The counter with level `val` raised by one, at most to '2'; a short string is first
    // padded with '0' up to the level.
    static std::string Raised(std::string counter, int val);

private:
    void Count(int val, const std::string& key, const char* first, const char* second,
               const char* more);
};

}  // namespace game
