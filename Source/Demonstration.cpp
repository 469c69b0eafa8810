#include "Demonstration.h"

#include "SceneReadAhead.h"
#include "objloader/ObjLoader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

// How near and how far the camera may zoom.
static const float zoomLimit = 270;

static const double pauseSeconds = 30;
static const double addSeconds = 20;   // into a cycle, deleting starts
static const double cycleSeconds = 30; // into a cycle, the method changes
static const double stepSeconds = 0.3;
static const float addLightsAboveFps = 55;

Demonstration::Demonstration() {
    // Reading files starts at once, alongside the compiling of the shading states.
    readAhead = new SceneReadAhead(sceneObjects, numSceneObjects, sceneDataDirectory);
    eye = Eye::getInstance(startZoom, startTilt, startRotation, zoomLimit);
    lightTornados =
        LightTornados::getInstance(sceneLights.maxLights, sceneLights.startLights,
                                   sceneLights.tornadoDistance, sceneLights.tornadoRadius);
    lightTornados->shadingState = lightTornados->shadingState->enableTraditional();
    traditional = true;

    for (const SceneObject& o : sceneObjects) {
        const std::string model = std::string(sceneDataDirectory) + o.modelFile;
        Geometry* object;
        if (o.textureFile) {
            const std::string image = std::string(sceneDataDirectory) + o.textureFile;
            object = o.fitted ? setup3dModelUnitized(o.x, o.y, o.z, o.angle, o.scale, model, image)
                              : setup3dModel(o.x, o.y, o.z, o.angle, o.scale, model, image);
        } else {
            const GLuint texture = slot(o.textureOf)->texture;
            object = o.fitted
                         ? setup3dModelUnitized(o.x, o.y, o.z, o.angle, o.scale, model, texture)
                         : setup3dModel(o.x, o.y, o.z, o.angle, o.scale, model, texture);
        }
        slot({o.alphaTested, o.index}) = object;
        if (o.afterwards == SceneObject::Axis)
            object->setRotationAxis(o.values[0], o.values[1], o.values[2]);
        else if (o.afterwards == SceneObject::Scale)
            object->setScale(o.values[0], o.values[1], o.values[2]);
    }
    delete readAhead;
    readAhead = nullptr;
    numObjects = numOpaqueObjects;
    numAlphaObjects = numAlphaTestedObjects;

    timer = Timer::getInstance();
    lastRotationTime = intervalStartTime = timer->time;
    currentInterval = &Demonstration::intervalUserInteraction;
}

Geometry*& Demonstration::slot(SceneObjectRef object) {
    return object.alphaTested ? alphaObjects[object.index] : objects[object.index];
}

void Demonstration::draw() {
    lightTornados->activate();
    drawObjects(lightTornados->shadingState, objects, numObjects, alphaObjects, numAlphaObjects,
                lightTornados->passObserver);
    lightTornados->deactivate();
}

// The opaque objects' depth alone, through the vertex program in force, with the fragment
// stage off (the pass has it on) and colour writes off. The pass that follows, under the
// frame's depth test (less or equal), then shades each pixel once, and draws the same image as
// without: at a pixel where objects meet at equal depth, the one drawn last still wins. The
// alpha-tested objects are left out: they come after the opaque ones and are tested against
// them either way.
static void drawDepthPrepass(ObjectPass* state, Geometry* const* objects, int numObjects,
                             Geometry* const* alphaObjects, int numAlphaObjects,
                             FramePassObserver* passes) {
    if (passes)
        passes->passBegins(FramePass::DepthPrepass);
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    cgGLDisableProfile(fragmentProfile);
    for (int i = 0; i < numObjects; i++)
        objects[i]->draw();
    cgGLEnableProfile(fragmentProfile);
    // A pass that asks for them gets the alpha-tested objects too, through its own fragment
    // program (which gives the alpha that the rejection tests).
    if (state->depthPrepassAlphaTested()) {
        state->enableAlphaReject(alphaRejectThreshold);
        for (int i = 0; i < numAlphaObjects; i++) {
            state->enableTexColor(alphaObjects[i]->texture);
            alphaObjects[i]->draw();
        }
        state->disableAlphaReject();
    }
    glPopAttrib();
    if (passes)
        passes->passEnds(FramePass::DepthPrepass);
    state->depthPrepassDone(passes);
}

void Demonstration::drawObjects(ObjectPass* state, Geometry* const* objects, int numObjects,
                                Geometry* const* alphaObjects, int numAlphaObjects,
                                FramePassObserver* passes) {
    if (state->depthPrepass())
        drawDepthPrepass(state, objects, numObjects, alphaObjects, numAlphaObjects, passes);
    if (passes)
        passes->passBegins(FramePass::Objects);
    for (int i = 0; i < numObjects; i++) {
        state->enableTexColor(objects[i]->texture);
        objects[i]->draw();
    }
    state->enableAlphaReject(alphaRejectThreshold);
    for (int i = 0; i < numAlphaObjects; i++) {
        state->enableTexColor(alphaObjects[i]->texture);
        alphaObjects[i]->draw();
    }
    state->disableAlphaReject();
    if (passes)
        passes->passEnds(FramePass::Objects);
}

void Demonstration::timeStep() {
    if (running)
        (this->*currentInterval)();
}

void Demonstration::setRunning(bool on) {
    if (on && !running)
        endPause(timer->time);
    running = on;
}

const char* Demonstration::phaseName() const {
    if (currentInterval == &Demonstration::intervalAnimationAddLights)
        return "adding lights";
    if (currentInterval == &Demonstration::intervalAnimationDeleteLights)
        return "deleting lights";
    return "pause";
}

void Demonstration::enableUserInteraction() {
    currentInterval = &Demonstration::intervalUserInteraction;
    intervalStartTime = timer->time;
}

int Demonstration::getSwitchTime() {
    return static_cast<int>(pauseSeconds + 0.5 - (timer->time - intervalStartTime));
}

void Demonstration::addObject() {
    if (numObjects < numOpaqueObjects)
        numObjects++;
    else if (numAlphaObjects < numAlphaTestedObjects)
        numAlphaObjects++;
}

// Hides the alpha-tested objects from the last, then the opaque ones down to the ground:
// the sky and the ground always stay.
void Demonstration::deleteObject() {
    if (numAlphaObjects > 0)
        numAlphaObjects--;
    else if (numObjects > 2)
        numObjects--;
}

// Ten degrees per second, whatever the frame rate.
void Demonstration::turnCamera() {
    const double now = timer->time;
    const double degrees = (now - lastRotationTime) * 10;
    lastRotationTime = now;
    eye->rotateLeft(static_cast<float>(degrees));
}

void Demonstration::intervalUserInteraction() {
    const double now = timer->time;
    if (now - intervalStartTime > pauseSeconds)
        endPause(now);
}

void Demonstration::endPause(double now) {
    eye->resetView(startZoom, startTilt, startRotation);
    currentInterval = &Demonstration::intervalAnimationAddLights;
    intervalStartTime = lastRotationTime = lastStepTime = now;
}

void Demonstration::intervalAnimationAddLights() {
    turnCamera();
    const double now = timer->time;
    if (!(now - lastStepTime > stepSeconds))
        return;
    if (timer->fps > addLightsAboveFps) {
        // A count beyond 16 bits would wrap into a wrong one; any such count fills up anyway.
        const double n = std::min(timer->fps * 0.06, double(USHRT_MAX));
        lightTornados->addLights(static_cast<unsigned short>(n));
    }
    if (now - intervalStartTime > addSeconds)
        currentInterval = &Demonstration::intervalAnimationDeleteLights;
    lastStepTime = now;
}

// Spreads the removal of all lights but those lit at start over the seconds left until the
// cycle ends.
void Demonstration::intervalAnimationDeleteLights() {
    turnCamera();
    const double now = timer->time;
    if (!(now - lastStepTime > stepSeconds))
        return;
    const double elapsed = now - intervalStartTime;
    const double perStep =
        (int(lightTornados->numLights) - sceneLights.startLights) / (cycleSeconds - elapsed);
    if (perStep >= 0 && std::isfinite(perStep)) {
        const double n = std::trunc(perStep);
        if (n <= lightTornados->numLights)
            lightTornados->deleteLights(static_cast<unsigned short>(n));
    }
    if (elapsed > cycleSeconds) {
        currentInterval = &Demonstration::intervalAnimationAddLights;
        changeShadingMethod();
        intervalStartTime = now;
    }
    lastStepTime = now;
}

// Alternates the method; on the way back to traditional shading a model and a light kind
// are drawn at random.
void Demonstration::changeShadingMethod() {
    ShadingState*& state = lightTornados->shadingState;
    if (traditional) {
        state = state->enableDeferred();
        traditional = false;
        return;
    }
    state = state->enableTraditional();
    traditional = true;
    // The model first, then the light kind, each from one rand() in that order.
    using Transition = ShadingState* (ShadingState::*)();
    static const Transition models[] = {&ShadingState::enablePhong, &ShadingState::enableBlinnPhong,
                                        &ShadingState::enableCookTorrance,
                                        &ShadingState::enableGooch};
    static const Transition kinds[] = {&ShadingState::enableLocal, &ShadingState::enableGlobal,
                                       &ShadingState::enableSpot};
    const int model = rand();
    const int kind = rand();
    state = (state->*models[model % std::size(models)])();
    state = (state->*kinds[kind % std::size(kinds)])();
}

Geometry* Demonstration::setup(float x, float y, float z, float angle, float scale,
                               const std::string& modelFile, bool fitted,
                               const std::string* textureFile, GLuint texture) {
    ObjModel own;
    const ObjModel* model = readAhead ? readAhead->model(modelFile, fitted) : nullptr;
    if (!model) {
        if (!own.load(modelFile.c_str(), fitted)) {
            // A mesh built from unwritten arrays would crash or draw garbage.
            fprintf(stderr, "Failed to load model \"%s\"\n", modelFile.c_str());
            exit(-1);
        }
        model = &own;
    }
    const TextureImage* decoded =
        readAhead && textureFile ? readAhead->image(*textureFile) : nullptr;
    Geometry* mesh =
        createMesh(*model, textureFile ? textureFile->c_str() : nullptr, decoded, texture);
    mesh->setTransform(x, y, z, angle, scale);
    return mesh;
}

Geometry* Demonstration::createMesh(const ObjModel& model, const char* textureFile,
                                    const TextureImage* decoded, GLuint texture) {
    Geometry* mesh;
    if (textureFile)
        mesh = decoded ? new Geometry(model.vertexCount, model.indexCount, textureFile, *decoded)
                       : new Geometry(model.vertexCount, model.indexCount, textureFile);
    else
        mesh = new Geometry(model.vertexCount, model.indexCount, texture);
    mesh->setPositions(ThreeComponents, model.positions, GL_STATIC_DRAW);
    mesh->setTexCoords(TwoComponents, model.texCoords, GL_STATIC_DRAW);
    mesh->setNormals(model.normals, GL_STATIC_DRAW);
    mesh->setIndices(GL_TRIANGLES, model.indices, GL_STATIC_DRAW);
    if (textureFile) {
        // The new texture is still bound: repeat it, filtered trilinearly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return mesh;
}

Geometry* Demonstration::setup3dModel(float x, float y, float z, float angle, float scale,
                                      std::string modelFile, std::string textureFile) {
    return setup(x, y, z, angle, scale, modelFile, false, &textureFile, 0);
}

Geometry* Demonstration::setup3dModel(float x, float y, float z, float angle, float scale,
                                      std::string modelFile, GLuint texture) {
    return setup(x, y, z, angle, scale, modelFile, false, nullptr, texture);
}

Geometry* Demonstration::setup3dModelUnitized(float x, float y, float z, float angle, float scale,
                                              std::string modelFile, std::string textureFile) {
    return setup(x, y, z, angle, scale, modelFile, true, &textureFile, 0);
}

Geometry* Demonstration::setup3dModelUnitized(float x, float y, float z, float angle, float scale,
                                              std::string modelFile, GLuint texture) {
    return setup(x, y, z, angle, scale, modelFile, true, nullptr, texture);
}
