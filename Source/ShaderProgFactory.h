#pragma once

#include <Cg/cg.h>
#include <Cg/cgGL.h>

#include <string>

// The one shader context and the latest profile of each program kind.
extern CGcontext cg_Context;
extern CGprofile vertexProfile;
extern CGprofile geometryProfile;
extern CGprofile fragmentProfile;

// Reports a shader runtime error with its listing and ends the process: callers of the
// factory therefore always receive a valid, loaded program.
void errorCallback();

// The kinds of program loadProgram takes.
enum ProgramKind : unsigned char { VertexProgram = 0, GeometryProgram = 1, FragmentProgram = 2 };

// Owns the shader context and turns a program file plus entry function into a loaded program
// of a ProgramKind.
class ShaderProgFactory {
public:
    CGprogram program; // the program created last

    static ShaderProgFactory* singleton;
    static ShaderProgFactory* getInstance();

    CGprogram loadProgram(std::string file, std::string entry, unsigned char kind);
    // As loadProgram, but a program that cannot be read, compiled or linked is no fatal error:
    // the result is null and the context's listing says why.
    CGprogram tryLoadProgram(const std::string& file, const std::string& entry, unsigned char kind);
    CGprogram createProgram(std::string file, std::string entry, unsigned char kind);

private:
    ShaderProgFactory();
};
