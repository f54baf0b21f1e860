#pragma once
// A real window's event pump (the offscreen driver where there is no display), fed with device
// events as SDL delivers them, for tests of what keys, buttons and fingers do.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/desktop.h"
#include "support/harness.h"

namespace eng::test {

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Desktop::Options o;
        o.width = 400;
        o.height = 300;
        o.allow_offscreen = true;
        std::string err;
        desktop = eng::Desktop::open(o, &err);
        if (!desktop) GTEST_SKIP() << "no GL context here: " << err;
    }
    void key(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    void button(int x, int y, bool down, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // A finger on a touch screen, at (x, y) in the window's 0..1 range, y down.
    void finger(SDL_FingerID id, Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // One frame of the windowed loop; false once the window closed.
    bool frame() {
        bool open = desktop->poll();
        h.step();
        return open;
    }
    Harness h;
    std::unique_ptr<eng::Desktop> desktop;
};

}  // namespace eng::test
