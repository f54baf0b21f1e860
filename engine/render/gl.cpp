#include "engine/render/gl.h"

#include <SDL2/SDL.h>

namespace eng::gl {

namespace {
bool g_loaded = false;
}

#ifdef __EMSCRIPTEN__
// The browser's calls are linked in; a context being current is all there is to load.
const char* load() {
    g_loaded = true;
    return "";
}
#else
#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
ENG_GL_DESKTOP_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

const char* load() {
#define ENG_GL_LOAD(type, name)                                  \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) return #name;
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
    ENG_GL_DESKTOP_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    g_loaded = true;
    return "";
}
#endif

bool loaded() {
    return g_loaded;
}

}  // namespace eng::gl
