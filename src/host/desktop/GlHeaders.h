#pragma once
// OpenGL 3.3 core entry points. Linux's libGL exports every core function, so they are called
// directly rather than through a loader; the host only creates 3.3 core contexts.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
