#include "engine/render/gl_util.h"

#include <cstring>

namespace eng::render {
using namespace eng::gl;

namespace {
GLuint compile(GLenum kind, const char* src, const char* defines, std::string* error) {
    GLuint s = glCreateShader(kind);
    std::string with;
    if (defines && *defines) {
        const char* eol = std::strchr(src, '\n');
        const size_t head = eol ? size_t(eol - src) + 1 : std::strlen(src);
        with.assign(src, head);
        with += defines;
        with += src + head;
        src = with.c_str();
    }
    glShaderSource(s, 1, &src, nullptr);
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

GLuint make_program(const char* vertex_src, const char* fragment_src, std::string* error,
                    const char* defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_src, defines, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_src, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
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
