#pragma once
#include "engine/core/object.h"

namespace eng {

// Base of the components whose work only matters to a picture: posing bodies, placing markers
// over things, fading overlays. before_draw() runs when a frame is drawn, before anything is
// measured, with the scene time; headless runs never call it, so they never pay for it, and a
// paused game holds still.
class DrawHook : public Component {
public:
    virtual void before_draw(float scene_time) = 0;
};

// Calls before_draw() on every active hook, in creation order (the renderer does this).
void run_draw_hooks();

}  // namespace eng
