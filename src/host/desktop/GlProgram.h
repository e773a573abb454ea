#pragma once
// Compiling and linking the desktop renderers' GLSL programs. Needs a current GL context.
#include <string>

#include "host/desktop/GlHeaders.h"

namespace rb::desktop {

// A program of a vertex and a fragment shader, each given as `prelude` (the version line and any
// defines) followed by its source. 0 on failure, with the compiler's or linker's log in `error`
// ("shader: ..." or "program: ...").
GLuint LinkProgram(const char* prelude, const char* vertexSource, const char* fragmentSource,
                   std::string& error);

} // namespace rb::desktop
