#pragma once

#include "Eye.h"
#include "Geometry.h"
#include "LightTornados.h"
#include "SceneContent.h"
#include "Timer.h"

#include <string>

struct ObjModel;
class SceneReadAhead;

// The scene's objects, drawn every frame with the current shading state, and the unattended
// demonstration: while nobody touches the input, the camera circles the scene, lights are
// added while the frame rate allows and removed again, and every thirty seconds the shading
// method changes. Any input pauses the script for thirty seconds.
class Demonstration {
public:
    // The camera's start view, restored at the end of every pause.
    static constexpr float startZoom = -215, startTilt = 20, startRotation = 0;

    Eye* eye;
    Geometry* objects[numOpaqueObjects];           // drawn first
    Geometry* alphaObjects[numAlphaTestedObjects]; // drawn with alpha rejection
    unsigned short numObjects;                     // how many of objects are drawn (2 to 79)
    unsigned short numAlphaObjects;                // how many of alphaObjects are drawn (0 to 8)
    LightTornados* lightTornados;
    Timer* timer;
    double intervalStartTime;
    double lastStepTime;
    double lastRotationTime;
    void (Demonstration::*currentInterval)();
    bool traditional; // the method the demonstration itself last put in force
    // Whether the script runs at all. Off, a frame's step does nothing: the camera stays, no
    // light is added or removed and the method stays, whatever the time.
    bool running = true;

    Demonstration();

    void draw();
    // The object phase of a frame through `state`: the objects, each with its texture, then
    // the alpha-tested ones with alpha rejection on; first the opaque objects' depth alone
    // where the state asks for it (ObjectPass::depthPrepass). Tells `passes`, if given, where
    // the depth pre-pass, the state's own passes after it and the objects begin and end.
    static void drawObjects(ObjectPass* state, Geometry* const* objects, int numObjects,
                            Geometry* const* alphaObjects, int numAlphaObjects,
                            FramePassObserver* passes = nullptr);
    // The model set-up's mesh of a loaded model, not yet placed: with its image loaded from
    // `textureFile` (already decoded, if `decoded` is set) or, without a file, sharing
    // `texture`.
    static Geometry* createMesh(const ObjModel& model, const char* textureFile,
                                const TextureImage* decoded, GLuint texture);
    void timeStep();
    void enableUserInteraction();
    // Stops the script, or starts it again at once where a pause ends: the start view, then
    // lights added.
    void setRunning(bool on);
    // What the script does now, for the viewer: "pause", "adding lights" or "deleting lights".
    const char* phaseName() const;
    int getSwitchTime();
    void addObject();
    void deleteObject();

    void intervalUserInteraction();
    void intervalAnimationAddLights();
    void intervalAnimationDeleteLights();

    Geometry* setup3dModel(float x, float y, float z, float angle, float scale,
                           std::string modelFile, std::string textureFile);
    Geometry* setup3dModel(float x, float y, float z, float angle, float scale,
                           std::string modelFile, GLuint texture);
    Geometry* setup3dModelUnitized(float x, float y, float z, float angle, float scale,
                                   std::string modelFile, std::string textureFile);
    Geometry* setup3dModelUnitized(float x, float y, float z, float angle, float scale,
                                   std::string modelFile, GLuint texture);

private:
    // The scene's files, read on worker threads while the constructor runs; null afterwards.
    SceneReadAhead* readAhead = nullptr;

    void turnCamera();
    void endPause(double now);
    void changeShadingMethod();
    Geometry*& slot(SceneObjectRef object);
    Geometry* setup(float x, float y, float z, float angle, float scale,
                    const std::string& modelFile, bool fitted, const std::string* textureFile,
                    GLuint texture);
};
