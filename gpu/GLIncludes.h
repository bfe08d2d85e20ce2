#pragma once

// The OpenGL 2.1-level entry points come straight from GLVND's libOpenGL;
// prototypes instead of a loader, because one desktop driver serves the process.
#ifndef GL_GLEXT_PROTOTYPES
 #define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
