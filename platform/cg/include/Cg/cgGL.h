// GL side of the shader runtime stand-in: profiles, loading and binding programs into the
// one program pipeline, setting uniform and texture parameters.
//
// Profiles are stages of a program pipeline. cgGLBindProgram makes a program current for its
// stage; cgGLEnableProfile / cgGLDisableProfile switch the stage on and off (a stage that is off
// is processed by fixed function). With no stage on, no pipeline is bound.
//
// Setting CG_STANDIN_NO_GEOMETRY=1 in the environment makes cgGLGetLatestProfile report no
// geometry profile, as on a GL without geometry shaders (for tests).
#pragma once

#include <Cg/cg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum CGGLenum { CG_GL_VERTEX = 1, CG_GL_GEOMETRY = 2, CG_GL_FRAGMENT = 3 } CGGLenum;

// The profile for the stage, or CG_PROFILE_UNKNOWN when the GL cannot run it.
CGprofile cgGLGetLatestProfile(CGGLenum profileClass);
void cgGLSetOptimalOptions(CGprofile profile);
void cgGLEnableProfile(CGprofile profile);
void cgGLDisableProfile(CGprofile profile);

// Between these two calls, programs created and loaded in immediate mode are compiled and
// linked without waiting for their status, where the GL offers parallel compiling
// (KHR_parallel_shader_compile or ARB_parallel_shader_compile): the driver may then work on
// them all at once. The status of each is collected at the first call that needs its GL
// program (a bind, cgIsProgramCompiled, cgIsParameterReferenced) or at the end of the batch,
// in creation order; a failure is raised there, with its listing. Values set meanwhile reach
// the program once it is linked. Without parallel compiling each program is compiled, and its
// failure raised, as it is created. Batches nest: a batch begun inside another adds its programs
// to the outer one, whose end collects them all.
void cgGLBeginCompileBatch(CGcontext context);
void cgGLEndCompileBatch(CGcontext context);

void cgGLLoadProgram(CGprogram program);
void cgGLBindProgram(CGprogram program);

void cgGLSetParameter1f(CGparameter param, float x);
void cgGLSetParameter2f(CGparameter param, float x, float y);
void cgGLSetParameter3f(CGparameter param, float x, float y, float z);
void cgGLSetParameter4f(CGparameter param, float x, float y, float z, float w);

// Ties a texture name to a sampler parameter; enabling binds it on the sampler's unit with the
// sampler's target (and leaves unit 0 active), disabling unbinds it.
// (texture is a GL texture name; no GL header is included so that callers choose their loader.)
void cgGLSetTextureParameter(CGparameter param, unsigned int texture);
void cgGLEnableTextureParameter(CGparameter param);
void cgGLDisableTextureParameter(CGparameter param);

#ifdef __cplusplus
}
#endif
