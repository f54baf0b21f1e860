/*
 * Copied text is kept per engine and passed to SDL only once video is initialised; reads return
 * the kept text, not the system's clipboard.
 */
#include "engine/app/clipboard.h"

#include <SDL.h>

#include "engine/core/engine.h"

namespace eng {

namespace {
struct ClipboardState : Subsystem {
    std::string text;
};
}  // namespace

void Clipboard::set_text(const std::string& text) {
    Engine::current().subsystem<ClipboardState>().text = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string Clipboard::text() {
    return Engine::current().subsystem<ClipboardState>().text;
}

}  // namespace eng
