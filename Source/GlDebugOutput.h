#pragma once

#include <GL/glew.h>

// Debug builds report the driver's messages through KHR_debug, where the GL offers it: every
// error as it happens, and each distinct performance or portability warning (a program
// compiled again for new state, a slow path taken, something another driver may refuse) once.
// Call it once, after the extension loader; without KHR_debug (GL 4.3) it does nothing.
void reportGlMessages();

// The callback, which writes the messages to the standard error stream.
void GLAPIENTRY reportGlMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                                GLsizei length, const GLchar* message, const void* user);
