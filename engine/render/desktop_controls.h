#pragma once
#include "engine/render/window.h"

namespace eng {

// Maps the desktop's keyboard, mouse and gamepad onto the engine's input.
class DesktopControls {
public:
    DesktopControls();
    ~DesktopControls();
    void open(Window& window, bool touch);
    void begin_frame();
    void handle(Window& window, const void* sdl_event);
    void end_frame(Window& window);

private:
    bool touch_ = false;
    void* pad_ = nullptr;  // SDL_GameController
};

}  // namespace eng
