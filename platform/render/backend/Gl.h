#pragma once
// The GL entry points the backends use: OpenGL ES 3.0 (WebGL2) where the
// build targets a browser, else desktop GL 3.3 core with its prototypes
// linked directly (no loader). Only calls both have are used.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#include <GL/glext.h>
#endif
