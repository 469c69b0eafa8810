// What the tests ask the shader runtime stand-in about the programs it has compiled.
#pragma once

#include <string>
#include <vector>

namespace cgstandin {

struct CompiledText {
    int stage;        // 0 vertex, 1 geometry, 2 fragment
    std::string file; // the program file it was first created from
    std::string text; // as handed to the GL: includes expanded, generated ones too
};

// Every distinct program text compiled so far (or issued for compiling), in no set order.
std::vector<CompiledText> compiledTexts();

// How many GL programs have been linked so far (or issued for linking), the transform feedback
// capture variants included: a count that does not change means nothing was compiled.
int linkCount();

} // namespace cgstandin
