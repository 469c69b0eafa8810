#include "LightTornados.h"

#include "ShaderConstants.h"
#include "TradPhongLocal.h"

#include <GL/glew.h>
#include <SOIL/SOIL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

LightTornados* LightTornados::singleton = nullptr;

LightTornados* LightTornados::getInstance(unsigned short maxLights, unsigned short numLights,
                                          float tornadoDistance, float tornadoRadius) {
    if (!singleton)
        singleton = new LightTornados(maxLights, numLights, tornadoDistance, tornadoRadius);
    return singleton;
}

LightTornados* LightTornados::getPointer() { return singleton; }

void LightTornados::tornadoCentre(int k, float d, float centre[3]) {
    const float centres[numTornados][3] = {
        {-d, 0, 0}, {d, 0, 0}, {0, 0, -d}, {0, 0, d}, {0, 0, 0.25f * d}};
    for (int c = 0; c < 3; c++)
        centre[c] = centres[k][c];
}

// The lights are shared out in runs of maxLights / numTornados, tornado by tornado; the last
// tornado takes the remainder as well.
int LightTornados::firstLightOf(int k) const {
    return k >= numTornados ? maxLights : k * (maxLights / numTornados);
}

int LightTornados::tornadoOf(int light) const {
    int k = numTornados - 1;
    while (k > 0 && light < firstLightOf(k))
        k--;
    return k;
}

// A number from the platform's generator scaled to [0, 1], in single precision.
static float unitRand() { return static_cast<float>(rand()) * (1.0f / 2147483648.0f); }

LightTornados::LightTornados(unsigned short maxLights, unsigned short numLights,
                             float tornadoDistance, float tornadoRadius)
    : maxLights(maxLights), numLights(numLights), tornadoDistance(tornadoDistance) {
    lightGeometry = new Geometry(maxLights, maxLights);
    // The states' programs are compiled together: a GL that compiles in parallel works on all
    // of them at once, and their status is collected afterwards.
    shaderProgFactory = ShaderProgFactory::getInstance();
    cgGLBeginCompileBatch(cg_Context);
    shadingStateFactory = new ShadingStateFactory(maxLights, lightGeometry);
    cgGLEndCompileBatch(cg_Context);
    shadingState = TradPhongLocal::getPointer();

    tornadoProgram = shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_Tornado.cg", "main",
                                                    VertexProgram);
    tornadoPosParam = cgGetNamedParameter(tornadoProgram, "tornadoPos");
    iParam = cgGetNamedParameter(tornadoProgram, "i");
    oParam = cgGetNamedParameter(tornadoProgram, "o");
    aParam = cgGetNamedParameter(tornadoProgram, "a");
    scaledStepSum = 0;

    // The positions never leave the card: the GL writes them every frame and reads them for
    // drawing and lighting, and the two buffers change roles each frame.
    transformFeedback = new TransformFeedback(maxLights, 1, GL_DYNAMIC_COPY);
    transformFeedback->enablePositions(4);

    // Every light starts on a circle around its tornado's axis, at a height that cycles
    // through the tornado (period 23), tornado by tornado. The generator is never seeded, so
    // the layout is the same in every run.
    const double radius = tornadoRadius;
    // Whole steps within the lights' band of heights; the random part adds less than one.
    const int heightSteps = int(shaderconstants::lightHighest - shaderconstants::lightLowest) + 1;
    std::vector<float> positions(size_t(maxLights) * 4);
    for (int i = 0; i < maxLights; i++) {
        const int k = tornadoOf(i);
        const float r1 = unitRand();
        const float r2 = unitRand();
        const float theta = 2.0f * float(M_PI) * r1;
        float centre[3];
        tornadoCentre(k, tornadoDistance, centre);
        positions[i * 4 + 0] = static_cast<float>(radius * std::cos(double(theta)) + centre[0]);
        positions[i * 4 + 1] = float((6 * i) % heightSteps) + shaderconstants::lightLowest + r2;
        positions[i * 4 + 2] = static_cast<float>(radius * std::sin(double(theta)) + centre[2]);
        positions[i * 4 + 3] = 1.0f;
    }
    // Straight down; the fourth value is for the programs (a per-light random from 0 to
    // maxLightVariety).
    std::vector<float> directions(size_t(maxLights) * 4);
    for (int i = 0; i < maxLights; i++) {
        directions[i * 4 + 0] = 0.0f;
        directions[i * 4 + 1] = -1.0f;
        directions[i * 4 + 2] = 0.0f;
        directions[i * 4 + 3] = shaderconstants::maxLightVariety * unitRand();
    }
    std::vector<GLuint> indices(maxLights);
    for (GLuint i = 0; i < maxLights; i++)
        indices[i] = i;
    // From the first animation step on, this buffer and the capture buffer take turns.
    lightGeometry->setPositions(FourComponents, positions.data(), GL_DYNAMIC_COPY);
    lightGeometry->setTexCoords(FourComponents, directions.data(), GL_STATIC_DRAW);
    lightGeometry->setIndices(GL_POINTS, indices.data(), GL_STATIC_DRAW);

    particleTexture = loadSoilTexture(
        "Source/particle.png", SOIL_FLAG_POWER_OF_TWO | SOIL_FLAG_MIPMAPS | SOIL_FLAG_INVERT_Y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // State that holds for the whole run: sprites show the whole particle image, replacing
    // the colour, and every additive pass of the system blends (one, one).
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPointSize(15);
    glBlendFunc(GL_ONE, GL_ONE);

    timer = Timer::getInstance();
    lastTime = timer->time;
}

void LightTornados::activate() {
    beginPass(FramePass::Animation);
    tornadoAnimation();
    endPass(FramePass::Animation);
    beginPass(FramePass::Activate);
    shadingState->setNumLights(numLights);
    shadingState->activate();
    endPass(FramePass::Activate);
}

void LightTornados::deactivate() {
    beginPass(FramePass::Lighting);
    shadingState->deactivate();
    endPass(FramePass::Lighting);
    beginPass(FramePass::Sprites);
    drawLightSources();
    endPass(FramePass::Sprites);
}

void LightTornados::addLights(unsigned short n) {
    numLights = static_cast<unsigned short>(std::min<int>(numLights + n, maxLights));
}

void LightTornados::deleteLights(unsigned short n) {
    if (numLights >= n)
        numLights = static_cast<unsigned short>(numLights - n);
}

// Sprites are drawn over the finished image, depth-tested against the window's depth: the
// objects' depth, which a forward frame leaves there and the last pass of a deferred frame
// writes there, hides those behind objects.
void LightTornados::drawLightSources() {
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, particleTexture);
    glEnable(GL_POINT_SPRITE);
    lightGeometry->draw(0, numLights);
    glDisable(GL_POINT_SPRITE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Moves every light (in use or not, so that an added light appears at its current place) by
// one frame's time, on the graphics card: the capture goes into the second buffer, which then
// becomes the lights' positions by an exchange of names.
void LightTornados::tornadoAnimation() {
    const double dt = timer->time - lastTime;
    lastTime = timer->time;
    transformFeedback->bind(GL_POINTS);
    scaledStep = static_cast<float>(0.3 * dt);
    scaledStepSum += scaledStep;
    cgGLSetParameter1f(iParam, static_cast<float>(10 * dt));
    cgGLSetParameter1f(aParam, scaledStep);
    cgGLSetParameter1f(oParam, scaledStepSum);
    cgGLBindProgram(tornadoProgram);
    cgGLEnableProfile(vertexProfile);
    for (int k = 0; k < numTornados; k++) {
        float centre[3];
        tornadoCentre(k, tornadoDistance, centre);
        cgGLSetParameter3f(tornadoPosParam, centre[0], centre[1], centre[2]);
        lightGeometry->draw(firstLightOf(k), firstLightOf(k + 1) - firstLightOf(k));
    }
    cgGLDisableProfile(vertexProfile);
    transformFeedback->unbind();
    TransformFeedback::swapBuffers(lightGeometry->posBufferPtr, transformFeedback->posBufferPtr);
}
