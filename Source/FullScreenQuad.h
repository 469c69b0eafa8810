#pragma once

#include "Geometry.h"

#include <Cg/cg.h>

// The one screen-filling rectangle: corners at -1 and +1, so that with a pass-through vertex
// program it covers the viewport whatever the matrices are.
class FullScreenQuad {
public:
    Geometry* geometry;

    static FullScreenQuad* singleton;
    static FullScreenQuad* getInstance();

    void draw();
    // Drawn through `vertexProgram` (a pass-through one) and `fragmentProgram`, their stages
    // switched on for the draw and off again.
    void draw(CGprogram vertexProgram, CGprogram fragmentProgram);

private:
    FullScreenQuad();
};
