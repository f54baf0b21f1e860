#pragma once
#include <cstdint>

#include "engine/core/math.h"
#include "engine/render/window.h"

namespace eng {

// Maps the desktop's keyboard, mouse and gamepad onto the engine's input, through the same
// injection calls that tests and the bot use.
//
// The wheel scrolls the view under the mouse; the gamepad's d-pad, A and B drive page focus
// (engine/ui/focus.h) through the arrow keys, Return and GamepadB.
// Desktop mode: keys as they are (see engine/input/actions.h for the game's actions); the left
// button clicks canvas elements, and a click on the open view while a look pad is active hands
// the mouse to the game: relative motion drags every active touch pad, the left button is the
// fire key. Escape, losing focus or leaving play gives the pointer back. The mouse and the right
// stick look at the speeds and with the vertical sense of Actions::look().
// Touch mode: the mouse is a finger (pointer 0) on the on-screen sticks and pads.
// Fingers on a touch screen (a phone's browser) are pointers 1 to 10, each its own, so a thumb
// can move while the other looks and fires.
class DesktopControls {
public:
    DesktopControls();
    ~DesktopControls();
    void open(Window& window, bool touch);
    void handle(Window& window, const void* sdl_event);
    void end_frame(Window& window);

private:
    Vec2 to_screen(Window& window, int x, int y) const;
    void capture(Window& window, bool on);
    void drag_pads(Vec2 pixels);
    bool touch_ = false;
    bool captured_ = false;
    bool left_as_fire_ = false;  // the current left press went to the fire key, not the canvas
    void* pad_ = nullptr;        // SDL_GameController
    int pad_id_ = -1;
    bool trigger_down_[2] = {false, false};
    bool stick_moved_ = false;
    uint64_t last_ticks_ = 0;
};

}  // namespace eng
