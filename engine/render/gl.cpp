/*
 * Holds the GL function pointers, null until load() looks them up through SDL in list order,
 * stopping at the first one not found.
 */
#include "engine/render/gl.h"

#include <SDL2/SDL.h>

namespace eng::gl {
#define ENG_GL_DEFINE(type, name) type name = nullptr;
ENG_GL_FUNCTIONS(ENG_GL_DEFINE)
#undef ENG_GL_DEFINE

namespace {
bool g_loaded = false;
}

const char* load() {
#define ENG_GL_LOAD(type, name)                                  \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name) return #name;
    ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
    g_loaded = true;
    return "";
}

bool loaded() {
    return g_loaded;
}

}  // namespace eng::gl
