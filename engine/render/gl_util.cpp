/*
 * Builds GL programs from shader sources that serve both desktop GL and the browser's ES.
 * make_program() sends each stage through compile(), which puts the platform's preamble in front,
 * then links the two. A failure returns 0, deletes the objects made so far and writes the driver's
 * log to error if one is given.
 */
#include "engine/render/gl_util.h"

namespace eng::render {
using namespace eng::gl;

const char* shader_preamble() {
#ifdef __EMSCRIPTEN__
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "precision highp sampler2D;\n"
           "precision highp sampler2DShadow;\n";
#else
    return "#version 330 core\n";
#endif
}

namespace {
GLuint compile(GLenum kind, const char* body, std::string* error) {
    std::string src = body;
    // The preamble's line numbers are not the source's: a #line keeps the compiler's messages
    // pointing at the source's own lines.
    int first_line = 1;
    // GLSL takes a single #version, ahead of all other code, so the source's own gives way to the
    // preamble's. Without it the text starts at its second line, hence first_line.
    if (src.rfind("#version", 0) == 0) {
        auto end = src.find('\n');
        src.erase(0, end == std::string::npos ? src.size() : end + 1);
        first_line = 2;
    }
    src = shader_preamble() + ("#line " + std::to_string(first_line) + "\n") + src;
    const char* text = src.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint make_program(const char* vertex_src, const char* fragment_src, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them when the program goes,
    // after a failed link too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace eng::render
