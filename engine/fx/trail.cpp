/*
 * Drops expired points from the front, then adds one at the back once the object has moved far
 * enough, which keeps the points oldest first.
 */
#include "engine/fx/trail.h"

#include <algorithm>

#include "engine/core/time.h"

namespace eng {

void Trail::on_enable() {
    points_.clear();
}

float Trail::freshness(const Point& p) const {
    if (time <= 0) return 0;
    // With `time` 0.25, a point 0.1 seconds old gives 0.6.
    return std::clamp(1.0f - (Time::time() - p.born) / time, 0.0f, 1.0f);
}

void Trail::late_update() {
    float now = Time::time();
    while (!points_.empty() && now - points_.front().born >= time) points_.pop_front();
    if (!emitting) return;
    Vec3 pos = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, pos) >= min_distance) {
        // Caps the ribbon at 512 points by giving up the oldest.
        if (points_.size() >= 512) points_.pop_front();
        points_.push_back({pos, now});
    }
}

}  // namespace eng
