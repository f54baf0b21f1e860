#pragma once
#include "engine/core/object.h"

namespace eng {

class Camera : public Component {
public:
    float field_of_view = 60.0f;  // vertical, degrees
    float near_clip = 0.1f;
    float far_clip = 1000.0f;
    int depth = 0;  // the highest active camera renders the scene
    void on_enable() override;
    void on_disable() override;
    // The active camera tagged "MainCamera", else the active camera with the highest depth.
    static Camera* main();
    // Screen pixel (origin bottom-left) to a world-space ray direction from this camera.
    Vec3 screen_point_to_direction(const Vec2& pixel) const;
    Vec2 world_to_screen_point(const Vec3& p, bool* in_front = nullptr) const;
};

// Size of the screen or window in pixels. Headless runs use 1920 × 1080.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static void set_size(int w, int h);
};

}  // namespace eng
