// The NV transform feedback entry points the system calls, made to work on a GL that only
// has core transform feedback.
#pragma once

// Installs our glTransformFeedbackAttribsNV, glBindBufferBaseNV, glBeginTransformFeedbackNV and
// glEndTransformFeedbackNV behind GLEW's function pointers. Call once, right after glewInit.
// Returns whether the four entry points are usable.
bool installTransformFeedbackNV();
