#pragma once
#include <string>

#include "engine/render/gl.h"

namespace eng::render {

// Compiles and links a program from GLSL 330 sources; 0 with a reason on failure. `defines`
// (lines of #define) go in after each source's first line, the version.
GLuint make_program(const char* vertex_src, const char* fragment_src, std::string* error,
                    const char* defines = nullptr);

}  // namespace eng::render
