#pragma once
#include <string>

#include "engine/render/gl.h"

namespace eng::render {

// Compiles and links a program from GLSL 330 sources; 0 with a reason on failure.
GLuint make_program(const char* vertex_src, const char* fragment_src, std::string* error);

}  // namespace eng::render
