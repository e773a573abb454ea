/*
 * Turns a pair of GLSL sources into a linked GL program, reporting failure as 0 plus the driver's
 * log. Both shaders get the same prelude, and whatever was created before a failing step is
 * deleted before returning.
 */
#include "host/desktop/GlProgram.h"

namespace rb::desktop {
namespace {

GLuint Compile(GLenum kind, const char* prelude, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {prelude, source};
    // With null lengths both strings must be NUL-terminated. GL joins them with nothing between,
    // so the prelude has to bring its own final line break.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GLuint LinkProgram(const char* prelude, const char* vertexSource, const char* fragmentSource,
                   std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, prelude, vertexSource, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, prelude, fragmentSource, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked here; GL frees them once the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace rb::desktop
