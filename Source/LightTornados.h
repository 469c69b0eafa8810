#pragma once

#include "FramePassObserver.h"
#include "Geometry.h"
#include "ShaderProgFactory.h"
#include "ShadingState.h"
#include "ShadingStateFactory.h"
#include "Timer.h"
#include "TransformFeedback.h"

// Every light of the scene, whirling around five vertical axes. The lights live on the
// graphics card: one point per light (position, and direction as texture coordinates), moved
// every frame by a vertex program whose output is captured back by transform feedback. Also
// holds the current shading state, through which the scene is drawn, and draws the visible
// light sources as sprites.
class LightTornados {
public:
    ShaderProgFactory* shaderProgFactory;
    ShadingStateFactory* shadingStateFactory;
    ShadingState* shadingState; // the current state; replaced by the results of transitions
    unsigned short maxLights;
    unsigned short numLights; // in use: lights 0 to numLights - 1
    Geometry* lightGeometry;
    GLuint particleTexture;
    float tornadoDistance;
    TransformFeedback* transformFeedback;
    Timer* timer;
    double lastTime;
    float scaledStepSum;
    float scaledStep;
    CGprogram tornadoProgram;
    CGparameter tornadoPosParam;
    CGparameter oParam;
    CGparameter iParam;
    CGparameter aParam;
    // Told of each pass of the frame, if set; nobody is by default.
    FramePassObserver* passObserver = nullptr;

    static LightTornados* singleton;
    static LightTornados* getInstance(unsigned short maxLights, unsigned short numLights,
                                      float tornadoDistance, float tornadoRadius);
    static LightTornados* getPointer();

    void activate();
    void deactivate();
    void addLights(unsigned short n);
    void deleteLights(unsigned short n);
    void drawLightSources();
    void tornadoAnimation();
    void beginPass(FramePass pass) {
        if (passObserver)
            passObserver->passBegins(pass);
    }
    void endPass(FramePass pass) {
        if (passObserver)
            passObserver->passEnds(pass);
    }

    static const int numTornados = 5;
    // Centre of tornado k (0 to 4) for a tornado distance d.
    static void tornadoCentre(int k, float d, float centre[3]);
    // The first light of tornado k (maxLights for k = numTornados), and the tornado of a light.
    int firstLightOf(int k) const;
    int tornadoOf(int light) const;

private:
    LightTornados(unsigned short maxLights, unsigned short numLights, float tornadoDistance,
                  float tornadoRadius);
};
