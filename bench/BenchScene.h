// The real scene, drawn for measuring: the Demonstration with its objects, lights and 24
// states, a fixed camera and lights that stay where they are.
#pragma once

#include "BenchOptions.h"
#include "BenchReport.h"
#include "FrameInspector.h"
#include "PassTimer.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

class Demonstration;
class ShadingState;

namespace bench {

// One drawn frame: its time, the CPU time the main thread spent on it and, when the passes can
// be timed, the time of each pass; and the fragments that passed the depth test in the objects
// pass and in the lighting phase, per window pixel (in the lighting phase, the deferred states'
// full-screen passes add one each, the local lights' tile pass one per 64 pixels).
struct FrameTimes {
    double frameMs;
    double passMs[numFramePasses];
    double cpuMs;
    double lightingFragmentsPerPixel;
    double objectsFragmentsPerPixel;
};

// An 8-bit RGBA image, bottom row first (as the GL returns it).
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// Opens the GLUT window the scene is drawn in, with GLEW and the transform feedback stand-in.
// glutInit must have run. Returns false and sets `error` when the window does not get the
// asked size or the GL lacks something.
bool openWindow(int width, int height, std::string& error);

class BenchScene : private FramePassObserver {
public:
    // Sets the GL state the program entry sets and builds the whole Demonstration in the
    // current window (whose size Window already knows), with the timer on a clock that stands
    // still, then sets the projection and the camera.
    // `timing`: how frames and passes are timed. With timer queries, the frames are timed by
    // the wall clock, and the passes only where the GL has the queries.
    BenchScene(float angle, PassTimer::Method timing = PassTimer::Method::TimerQueries);

    // The projection for the window's size and the start view turned by `angle` degrees.
    void resetView(float angle);

    // Moves the lights on to animation time `seconds` in steps of 1/60 s, then leaves the
    // timer there, so that every later frame animates them by dt = 0.
    void advanceLightsTo(double seconds);
    // Whether drawing frames leaves the light positions as they are.
    bool lightsStayPut();

    // The state of that class (its getPointer()), made current; null for an unknown name.
    ShadingState* selectState(const std::string& name);
    void setLights(int count);

    // Draws every later frame as the demo shows it with `what` on (an --inspect value).
    void inspect(const std::string& what);

    // One frame through Demonstration::draw, with every pass timed; ends with glFinish.
    FrameTimes drawFrame();
    // One frame through Demonstration::draw itself, for comparison with drawFrame.
    void drawReferenceFrame();

    // Whether drawFrame times the passes (timer queries exist, or glFinish timing was asked).
    bool timesPasses() const { return passTimer != nullptr; }
    bool hasTimerQueries() const { return timerQueries; }
    Demonstration* demonstration() const { return demo; }
    // The inspector that draws the frames, once inspect was called.
    FrameInspector* frameInspector() const { return inspector.get(); }

    Image readWindow() const;
    // The G-buffer's colour, position and normal textures of the last deferred frame, mapped
    // to visible colours: colour as it is, eye-space position x, y, z as r, g, b, each scaled
    // from its 2nd to its 98th percentile over the covered pixels, normal as 0.5 + 0.5 n.
    // Pixels where no object was drawn are black.
    std::vector<Image> readGBuffer() const;

private:
    // Times the passes of the frame drawFrame draws, and counts their fragments.
    void passBegins(FramePass pass) override;
    void passEnds(FramePass pass) override;

    Demonstration* demo;
    PassTimer::Method timing;
    bool timerQueries;
    std::unique_ptr<PassTimer> passTimer;      // while timesPasses()
    std::unique_ptr<FrameInspector> inspector; // draws the frames, once inspect was called
    GLuint fragmentQueries[numFramePasses];
};

bool writePng(const std::string& path, const Image& image);

// Every light's position (four floats a light), read back from the light geometry.
std::vector<float> lightPositions(Demonstration* demo);

} // namespace bench
