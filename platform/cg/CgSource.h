// Source handling of the shader runtime stand-in, independent of the GL: include expansion,
// uniform declarations and compiler logs that name the real file and line.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace cgstandin {

// Include files registered by name rather than read from disk: '#include "name"' takes the
// registered text when the name matches exactly, before any path is resolved.
using VirtualFiles = std::map<std::string, std::string>;

// A program file with its '#include "relative/path"' lines replaced by the included files.
// #line directives keep line numbers; their source-string numbers index `files`.
struct ExpandedSource {
    std::string text;
    std::vector<std::string> files; // source-string number -> file name (0 = the program file)
    std::string error;              // set when a file cannot be read; names that file
    bool mainFileMissing = false;   // the error is about the program file itself
};

ExpandedSource expandIncludes(const std::string& file, const VirtualFiles& virtualFiles = {});

struct UniformDeclaration {
    std::string type; // GLSL type name, e.g. "vec4", "sampler2DRect"
    std::string name;
};

// The uniforms declared in the source, in declaration order (comments and preprocessor lines
// skipped; members of uniform blocks are not parameters).
std::vector<UniformDeclaration> findUniforms(const std::string& source);

// A GL info log with source-string numbers replaced by file names: "0:12(5): error: ..."
// becomes "dir/x.cg:12:5: error: ...".
std::string rewriteLog(const std::string& log, const std::vector<std::string>& files);

} // namespace cgstandin
