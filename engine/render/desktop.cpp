/*
 * Ties the SDL window, the renderer and the input controls into one object for the main loop.
 * open() builds them in the order they depend on each other; poll() handles window events and F11
 * and passes the rest to the controls; present() draws, swaps and, without vsync, sleeps to hold
 * the rate. The other methods use those parts unchecked, so they need an object that open()
 * returned.
 */
#include "engine/render/desktop.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/app/application.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/engine_state.h"
#include "engine/core/log.h"
#include "engine/render/desktop_controls.h"
#include "engine/render/renderer.h"

namespace eng {

struct Desktop::Controls : DesktopControls {};

Desktop::Desktop() = default;

// The renderer's GL objects must be deleted while the window's context still exists, so the window
// goes last.
Desktop::~Desktop() {
    controls_.reset();
    renderer_.reset();
    window_.reset();
}

std::unique_ptr<Desktop> Desktop::open(const Options& o, std::string* error) {
    Window::Options wo;
    wo.title = o.title;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    wo.vsync = o.vsync;
    auto win = Window::open(wo, error);
    if (!win) return nullptr;
    // Asked only after the window is open, when SDL has settled on a driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL falls back to its offscreen driver without a display; that counts as a window only
    // when asked for (SDL_VIDEODRIVER=offscreen, or the caller's option).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool wanted = o.allow_offscreen || (asked && std::strcmp(asked, "offscreen") == 0);
    if (!wanted && driver && std::strcmp(driver, "offscreen") == 0) {
        if (error) *error = "no display";
        return nullptr;
    }
    std::unique_ptr<Desktop> d(new Desktop());
    d->options_ = o;
    d->window_ = std::move(win);
    d->renderer_ = std::make_unique<Renderer>();
    if (!d->renderer_->init(error)) return nullptr;
    d->renderer_->set_adaptive_scale(o.adaptive_scale);
    // Reads the interval in force instead of o.vsync, because the driver may refuse the request.
    d->renderer_->set_paced_by_display(SDL_GL_GetSwapInterval() != 0);
    d->controls_ = std::make_unique<Controls>();
    d->controls_->open(*d->window_, o.touch);
    Screen::set_size(d->window_->width(), d->window_->height());
    return d;
}

bool Desktop::poll() {
    if (EngineState* s = current_engine_state()) s->has_window = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    Screen::set_size(window_->width(), window_->height());
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    window_->set_fullscreen(!window_->fullscreen());
                    if (Engine::has_current()) Application::set_full_screen(window_->fullscreen());
                    // A fresh F11 press ends here and does not reach the controls.
                    continue;
                }
                break;
            default:
                break;
        }
        controls_->handle(*window_, &e);
    }
    controls_->end_frame(*window_);
    return !quit_;
}

void Desktop::wait(int ms) {
    // With a null pointer SDL leaves the event in the queue, so the next poll() still gets it.
    SDL_WaitEventTimeout(nullptr, ms);
}

bool Desktop::minimized() const {
    return window_->minimized();
}

void Desktop::present() {
    int w = window_->width(), h = window_->height();
    Screen::set_size(w, h);
    renderer_->render(w, h);
    window_->swap();
    // Without vsync, hold the frame rate near 60 rather than spinning.
    if (SDL_GL_GetSwapInterval() == 0) {
        Uint64 now = SDL_GetPerformanceCounter();
        double freq = double(SDL_GetPerformanceFrequency());
        // On the first frame there is no earlier time, and 1.0 skips the sleep.
        double spent = last_present_ ? double(now - last_present_) / freq : 1.0;
        if (spent < 1.0 / 60.0) {
            const Uint64 before = SDL_GetPerformanceCounter();
            // Cut to whole milliseconds: after 10 ms of work the 6.67 left become a sleep of 6.
            SDL_Delay(Uint32((1.0 / 60.0 - spent) * 1000.0));
            last_present_ = SDL_GetPerformanceCounter();
            renderer_->note_idle(double(last_present_ - before) / freq);
        } else {
            last_present_ = SDL_GetPerformanceCounter();
        }
    }
}

}  // namespace eng
