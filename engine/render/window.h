#pragma once
#include <functional>
#include <memory>
#include <string>

namespace eng {

// An SDL window with an OpenGL 3.3 core context. `offscreen` makes a hidden one on SDL's
// offscreen video driver (a real GL context on a software renderer when there is no display).
class Window {
public:
    struct Options {
        std::string title = "Strikepoint";
        int width = 1280, height = 720;
        bool offscreen = false;
        bool resizable = true;
        bool vsync = true;
        bool fullscreen = false;
    };
    // Null with a reason when no window or context can be made.
    static std::unique_ptr<Window> open(const Options& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels.
    int width() const;
    int height() const;
    void swap();
    void set_fullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool minimized() const;
    bool has_focus() const;
    void set_title(const std::string& title);
    // Hands the mouse to the game (relative motion, hidden cursor) or back.
    void set_relative_mouse(bool on);
    bool relative_mouse() const { return relative_; }
    // The SDL window, for the event pump (void* keeps SDL out of this header).
    void* native() const { return window_; }
    uint32_t id() const;

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool relative_ = false;
};

// Seconds since the process started (steady clock), for start-up timing.
double process_seconds();

}  // namespace eng
