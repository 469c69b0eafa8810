// The shader runtime used by the system: contexts, programs created from source files,
// named parameters and error reporting. Our own stand-in, implemented over GLSL separable
// programs (see cgGL.h for the GL side). Only what the system uses is declared.
//
// Program files are GLSL, each at the lowest "#version ... compatibility" it needs (4.20 at
// most: GL 4.2 is the oldest GL the system runs on), with entry "main"; they may include
// other files with '#include "relative/path"' (resolved against the including file). Every
// failing call records its error, fills the context's listing and calls the error callback
// before it returns.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CgStandinContext* CGcontext;
typedef struct CgStandinProgram* CGprogram;
typedef struct CgStandinParameter* CGparameter;

typedef int CGbool;

typedef enum CGprofile {
    CG_PROFILE_UNKNOWN = 0,
    // One separable GLSL program per stage, at the version its source declares.
    CG_PROFILE_GLSLV = 1,
    CG_PROFILE_GLSLG = 2,
    CG_PROFILE_GLSLF = 3
} CGprofile;

typedef enum CGenum {
    CG_UNKNOWN = 0,
    // Program type of cgCreateProgramFromFile: the file holds source text.
    CG_SOURCE = 1,
    // Compile modes of cgSetAutoCompile.
    CG_COMPILE_MANUAL = 2,
    CG_COMPILE_IMMEDIATE = 3
} CGenum;

typedef enum CGerror {
    CG_NO_ERROR = 0,
    CG_COMPILER_ERROR,
    CG_FILE_READ_ERROR,
    CG_INVALID_CONTEXT_HANDLE_ERROR,
    CG_INVALID_PROGRAM_HANDLE_ERROR,
    CG_INVALID_PARAM_HANDLE_ERROR,
    CG_INVALID_PARAMETER_ERROR,
    CG_INVALID_PROFILE_ERROR,
    CG_INVALID_ENUMERANT_ERROR,
    CG_INVALID_ENTRY_ERROR,
    CG_PROGRAM_NOT_LOADED_ERROR,
    CG_PROGRAM_LOAD_ERROR,
    CG_INVALID_TEXTURE_PARAMETER_ERROR
} CGerror;

typedef void (*CGerrorCallbackFunc)(void);

CGcontext cgCreateContext(void);

// The handler is called after any failing call, before that call returns.
void cgSetErrorCallback(CGerrorCallbackFunc func);
CGerrorCallbackFunc cgGetErrorCallback(void);
// The latest error, which is then cleared.
CGerror cgGetError(void);
const char* cgGetErrorString(CGerror error);
// The listing of the latest compilation or failure in the context: the file name with the
// compiler's log, or a sentence naming what was missing. Never null ("" when empty).
const char* cgGetLastListing(CGcontext context);

void cgSetAutoCompile(CGcontext context, CGenum mode);

// Makes '#include "name"' in the context's later programs take `source` instead of a file:
// text that the system generates, such as values it shares with the programs. Registering a
// name again replaces its text for the programs created afterwards.
void cgSetCompilerIncludeString(CGcontext context, const char* name, const char* source);

// Reads and (in immediate mode) compiles and links the program. args must be null or empty.
CGprogram cgCreateProgramFromFile(CGcontext context, CGenum programType, const char* file,
                                  CGprofile profile, const char* entry, const char** args);

// Whether the program compiled and linked; a program whose status is still being worked out
// (see cgGLBeginCompileBatch) is waited for, and its failure raised, here.
CGbool cgIsProgramCompiled(CGprogram program);

// A uniform the program source declares; undeclared names are an error.
CGparameter cgGetNamedParameter(CGprogram program, const char* name);
// Whether the compiled program may use the parameter: a declared uniform that the compiler
// dropped is not referenced.
CGbool cgIsParameterReferenced(CGparameter param);
void cgSetParameter1i(CGparameter param, int x);

#ifdef __cplusplus
}
#endif
