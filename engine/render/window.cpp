/*
 * Opens an SDL window with an OpenGL context and wraps the window calls the game needs; a separate
 * function at the end tells how long the process has run. Window::open starts video once per
 * process, sets the context attributes, creates the window and its context, picks the swap
 * interval and loads the GL entry points, in that order. A failure on the way frees what that call
 * had created and returns null with a reason. After that the Window object holds both handles as
 * void pointers, casts them back for SDL, and releases them in its destructor.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/render/gl.h"

namespace eng {

namespace {

// Video and the GL library stay loaded once started, for the life of the process: unloading the
// driver takes its bookkeeping with it, which then shows up as lost memory (and a later window
// would pay the start-up again).
bool start_video(bool offscreen, std::string* error) {
    // Set only when both the video driver and the GL library have loaded, so a failed start is
    // tried again at the next call. The driver is settled by the first success: a later call's
    // `offscreen` no longer changes it.
    static bool started = false;
    if (started) return true;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment wins over the offscreen request; an empty variable counts
    // as unset.
    if (offscreen && !(chosen && *chosen)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // No display: the offscreen driver still gives a GL context.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error) *error = std::string("no video: ") + SDL_GetError();
            return false;
        }
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        if (error) *error = std::string("no OpenGL library: ") + SDL_GetError();
        return false;
    }
    started = true;
    return true;
}

}  // namespace

std::unique_ptr<Window> Window::open(const Options& o, std::string* error) {
    if (!start_video(o.offscreen, error)) return nullptr;
#ifdef __EMSCRIPTEN__
    // WebGL 2 is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes while it creates the window and the context, so they must all be
    // set before either exists.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high-DPI allowed the drawable can have more pixels than the requested width and height,
    // which is why width() and height() ask SDL for the drawable size.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        if (error) *error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        if (error) *error = std::string("no OpenGL context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, ctx);
    // Adaptive sync first, plain vsync otherwise; offscreen has nothing to wait for.
    if (o.vsync && !o.offscreen && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync || o.offscreen) SDL_GL_SetSwapInterval(0);
    // Looked up only now because the context has to be current; the result names a missing entry
    // point, or is an empty string when nothing is missing.
    const char* missing = gl::load();
    if (*missing) {
        if (error) *error = std::string("OpenGL entry point missing: ") + missing;
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(w);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it. From here the destructor
    // frees the window and context; the failure paths above do it by hand.
    std::unique_ptr<Window> win(new Window());
    win->window_ = w;
    win->context_ = ctx;
    win->fullscreen_ = o.fullscreen;
    return win;
}

Window::~Window() {
    auto* w = static_cast<SDL_Window*>(window_);
    // Relative mouse mode belongs to SDL as a whole, not to this window, so it would outlast the
    // window if it were left on.
    if (relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(w);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void Window::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::set_fullscreen(bool on) {
    // The flag follows only a change SDL accepted, so a refused switch leaves fullscreen() at its
    // former answer.
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_),
                                on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

bool Window::minimized() const {
    return SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_MINIMIZED;
}

bool Window::has_focus() const {
    return SDL_GetWindowFlags(static_cast<SDL_Window*>(window_)) & SDL_WINDOW_INPUT_FOCUS;
}

void Window::set_title(const std::string& title) {
    SDL_SetWindowTitle(static_cast<SDL_Window*>(window_), title.c_str());
}

void Window::set_relative_mouse(bool on) {
    if (on == relative_) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) relative_ = on;
}

uint32_t Window::id() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(window_));
}

#ifdef __EMSCRIPTEN__
double process_seconds() {
    // The page's own clock starts when the page starts loading.
    return emscripten_get_now() / 1000.0;
}
#else
double process_seconds() {
    // Start time of this process from /proc (clock ticks since boot), against the uptime now.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The second field is the program's name in parentheses, which may itself hold spaces or
    // parentheses; counting fields is reliable only after the last ')'.
    auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the ')' and the space after it, so the first field read is number 3 and the loop's
    // index matches the field numbers; number 22 is the start time.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long start_ticks = 0;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) start_ticks = std::strtoull(field.c_str(), nullptr, 10);
    std::ifstream up("/proc/uptime");
    double uptime = 0;
    up >> uptime;
    double hz = double(sysconf(_SC_CLK_TCK));
    // Both values count from boot, so their difference is the process's age: a start at 50000
    // ticks with 100 ticks a second is 500 s, and an uptime of 503.2 s gives 3.2 s.
    return uptime - double(start_ticks) / hz;
}
#endif

}  // namespace eng
