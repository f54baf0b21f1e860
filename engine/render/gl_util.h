#pragma once
#include <string>

#include "engine/render/gl.h"

namespace eng::render {

// The first lines of every shader on this platform: GLSL 3.30 core on the desktop, GLSL ES 3.00
// with its precision statements in the browser.
const char* shader_preamble();

// Compiles and links a program; 0 with a reason on failure. Each source is written in the GLSL
// both platforms share, after the preamble (a leading #version line of its own is replaced by
// the preamble, so a source may still name the desktop's version).
GLuint make_program(const char* vertex_src, const char* fragment_src, std::string* error);

}  // namespace eng::render
