// A small scene for the lighting tests: a textured ground and a few boxes, a camera looking
// at them, and lights placed among them (written straight into the light geometry).
#pragma once

#include "Geometry.h"
#include "LightTornados.h"
#include "ShadingState.h"

#include "GlTestEnvironment.h"

#include <vector>

namespace lightingtest {

struct LightPlacement {
    float x, y, z;
};

class Scene {
public:
    Scene();
    ~Scene();

    // Loads the test view into the model-view matrix.
    void setView() const;
    // One frame with the state's own passes, depth-tested as in the program: the program's
    // depth state, for this frame only, around frame() and the light sprites if asked for.
    void render(ShadingState* state, unsigned short numLights, bool sprites = false) const;
    // The frame alone, leaving the GL state as the state's passes leave it: clear, set the view,
    // setNumLights, activate, the objects (the last one alpha-tested), deactivate.
    void frame(ShadingState* state, unsigned short numLights) const;
    // Moves the first lights of the light geometry to the given places.
    static void placeLights(const std::vector<LightPlacement>& lights);

    std::vector<Geometry*> objects;
    GLuint texture = 0;
    // The camera, looking at (0, 5, 0).
    LightPlacement eye{10, 45, 95};
};

// Lights near the objects and in view, some close to the camera.
std::vector<LightPlacement> testLights();

} // namespace lightingtest
