/*
 * Evaluates a smooth curve through timed keys. The constructor puts the keys in strictly rising
 * time, and evaluate relies on that to find the surrounding pair by binary search and divide by
 * their distance.
 */
#include "engine/anim/curve.h"

#include <algorithm>

namespace eng {

Curve::Curve(std::vector<Key> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    // The stable sort keeps equal times in the order given, so the first key given at a time
    // survives.
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](const Key& a, const Key& b) { return a.time == b.time; }),
                keys_.end());
}

float Curve::slope(size_t i) const {
    const size_t n = keys_.size();
    const Key& a = keys_[i == 0 ? 0 : i - 1];
    const Key& b = keys_[i + 1 >= n ? n - 1 : i + 1];
    return b.time > a.time ? (b.value - a.value) / (b.time - a.time) : 0.0f;
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    // Written as a negation so that a NaN time also ends here instead of reaching the search.
    if (!(t > keys_.front().time)) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    const size_t i = size_t(it - keys_.begin()) - 1;
    const Key& a = keys_[i];
    const Key& b = keys_[i + 1];
    const float h = b.time - a.time;
    const float u = (t - a.time) / h;
    const float u2 = u * u, u3 = u2 * u;
    // Cubic Hermite form. For keys (0,0), (1,1), (2,0) at t = 0.5 the slopes are 1 and 0, giving
    // 0.125 * 1 + 0.5 * 1 = 0.625.
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * h * slope(i) +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * h * slope(i + 1);
}

}  // namespace eng
