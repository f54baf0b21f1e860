#pragma once
#include <cstdint>

namespace eng {

// One seeded generator per engine, so headless runs repeat exactly.
class Random {
public:
    static int range(int lo, int hi_exclusive);  // returns lo when hi <= lo
    static float range(float lo, float hi);      // inclusive
    static float value();                        // 0..1
    static bool chance(float p);                 // true with probability p
    static void seed(uint64_t s);
};

}  // namespace eng
