#pragma once
#include <memory>
#include <string>

#include "engine/render/window.h"

namespace eng {

class Renderer;

// The windowed front-end's platform side: a window with a renderer, and the event pump that turns
// window, keyboard, mouse and gamepad events into the engine's input.
class Desktop {
public:
    struct Options {
        std::string title = "Strikepoint";
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool touch = false;  // on-screen sticks and pads driven by the mouse
        bool vsync = true;
        // The 3D view drawn smaller while frames run slower than 60 fps (at qualities that
        // allow it); off: always at the quality's scale.
        bool adaptive_scale = true;
        // Accept SDL's offscreen driver (no display) as a window; otherwise that is a failure.
        bool allow_offscreen = false;
    };
    Desktop();
    ~Desktop();
    // Null with a reason when there is no display or no GL 3.3 context.
    static std::unique_ptr<Desktop> open(const Options& options, std::string* error);

    // Handles every pending event; false once the window is closed or a quit was asked for.
    bool poll();
    // Sleeps until an event arrives or `ms` pass (used while minimised).
    void wait(int ms);
    bool minimized() const;
    // Draws the running engine's frame and shows it.
    void present();
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

private:
    struct Controls;
    Options options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Controls> controls_;
    bool quit_ = false;
    unsigned long long last_present_ = 0;
};

}  // namespace eng
