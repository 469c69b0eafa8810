#include "ShaderProgFactory.h"

#include "ShaderConstants.h"

#include <cstdio>
#include <cstdlib>

CGcontext cg_Context = nullptr;
CGprofile vertexProfile = CG_PROFILE_UNKNOWN;
CGprofile geometryProfile = CG_PROFILE_UNKNOWN;
CGprofile fragmentProfile = CG_PROFILE_UNKNOWN;

ShaderProgFactory* ShaderProgFactory::singleton = nullptr;

void errorCallback() {
    const CGerror error = cgGetError();
    if (error == CG_NO_ERROR)
        return;
    fprintf(stderr, "%s\n", cgGetErrorString(error));
    const char* listing = cg_Context ? cgGetLastListing(cg_Context) : nullptr;
    if (listing && *listing)
        fprintf(stderr, "%s\n", listing);
    exit(-1);
}

ShaderProgFactory* ShaderProgFactory::getInstance() {
    if (!singleton)
        singleton = new ShaderProgFactory();
    return singleton;
}

ShaderProgFactory::ShaderProgFactory() : program(nullptr) {
    cg_Context = cgCreateContext();
    if (!cg_Context) {
        fprintf(stderr, "Failed to create Cg context\n");
        exit(-1);
    }
    cgSetErrorCallback(errorCallback);
    vertexProfile = cgGLGetLatestProfile(CG_GL_VERTEX);
    geometryProfile = cgGLGetLatestProfile(CG_GL_GEOMETRY);
    fragmentProfile = cgGLGetLatestProfile(CG_GL_FRAGMENT);
    if (vertexProfile == CG_PROFILE_UNKNOWN || geometryProfile == CG_PROFILE_UNKNOWN ||
        fragmentProfile == CG_PROFILE_UNKNOWN) {
        fprintf(stderr, "Invalid profile type\n");
        exit(-1);
    }
    // Every program may include the values it shares with the C++ side.
    cgSetCompilerIncludeString(cg_Context, "Constants.glsl", shaderConstantsInclude().c_str());
    cgGLSetOptimalOptions(vertexProfile);
    cgGLSetOptimalOptions(geometryProfile);
    cgGLSetOptimalOptions(fragmentProfile);
}

// An unknown kind yields no profile, which the runtime reports as an error.
static CGprofile profileOfKind(unsigned char kind) {
    switch (kind) {
    case VertexProgram:
        return vertexProfile;
    case GeometryProgram:
        return geometryProfile;
    case FragmentProgram:
        return fragmentProfile;
    default:
        return CG_PROFILE_UNKNOWN;
    }
}

CGprogram ShaderProgFactory::loadProgram(std::string file, std::string entry, unsigned char kind) {
    program = cgCreateProgramFromFile(cg_Context, CG_SOURCE, file.c_str(), profileOfKind(kind),
                                      entry.c_str(), nullptr);
    // A failed create has raised its error already: loading no program would only raise another
    // and replace the compiler's listing with it.
    if (program)
        cgGLLoadProgram(program);
    return program;
}

CGprogram ShaderProgFactory::tryLoadProgram(const std::string& file, const std::string& entry,
                                            unsigned char kind) {
    const CGerrorCallbackFunc handler = cgGetErrorCallback();
    cgSetErrorCallback(nullptr);
    cgGetError(); // nothing earlier counts against this program
    const CGprogram previous = program;
    const CGprogram loaded = loadProgram(file, entry, kind);
    // In a compile batch the status is still to come: this program's is waited for here.
    const bool failed = cgGetError() != CG_NO_ERROR || !loaded || !cgIsProgramCompiled(loaded) ||
                        cgGetError() != CG_NO_ERROR;
    cgSetErrorCallback(handler);
    if (failed) {
        program = previous;
        return nullptr;
    }
    return loaded;
}

CGprogram ShaderProgFactory::createProgram(std::string file, std::string entry,
                                           unsigned char kind) {
    cgSetAutoCompile(cg_Context, CG_COMPILE_MANUAL);
    program = cgCreateProgramFromFile(cg_Context, CG_SOURCE, file.c_str(), profileOfKind(kind),
                                      entry.c_str(), nullptr);
    cgSetAutoCompile(cg_Context, CG_COMPILE_IMMEDIATE);
    return program;
}
