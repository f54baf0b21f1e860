#include "engine/render/desktop_controls.h"

#include <SDL2/SDL.h>

namespace eng {

DesktopControls::DesktopControls() = default;

DesktopControls::~DesktopControls() {
    if (pad_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad_));
}

void DesktopControls::open(Window&, bool touch) {
    touch_ = touch;
}
void DesktopControls::begin_frame() {}
void DesktopControls::handle(Window&, const void*) {}
void DesktopControls::end_frame(Window&) {}

}  // namespace eng
