#pragma once
#include <deque>

#include "engine/core/object.h"

namespace eng {

// A ribbon left behind a moving object (tracers, thrown weapons). Points age on scene time and
// drop off after `time` seconds; the renderer draws the ribbon facing the camera.
class Trail : public Component {
public:
    struct Point {
        Vec3 position;
        float born;  // scene time
    };
    Color color{1, 0.9f, 0.6f, 1};  // at the head; fades to transparent at the tail
    float width = 0.05f;            // metres
    float time = 0.25f;             // seconds a point lives
    float min_distance = 0.05f;     // metres between recorded points
    bool emitting = true;

    const std::deque<Point>& points() const { return points_; }
    void clear() { points_.clear(); }
    // 1 at the head, 0 at the end of a point's life.
    float freshness(const Point& p) const;

    void on_enable() override;
    void late_update() override;

private:
    std::deque<Point> points_;
};

}  // namespace eng
