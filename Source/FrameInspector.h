#pragma once

#include "Demonstration.h"
#include "PassTimer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DeferShader;
class Fbo;
class TiledShader;

// Lets the viewer look inside a frame, as the demonstration is meant to teach:
// - views (key v) of what a deferred frame is made of: the G-buffer's scene colour, eye-space
//   position and normal, the lighting buffer before the final pass; and, in either method, how
//   many light evaluations each pixel paid for;
// - the three methods side by side (key x): traditional, tiled forward and deferred shading,
//   each pipeline drawing its own third of the window;
// - each pass's time (key i).
// With all of them off, a frame is Demonstration::draw and nothing else.
class FrameInspector {
public:
    // The order in which key v steps through them; a method shows only the views it has.
    enum class View { Final, SceneColor, Position, Normal, Lighting, LightCount, LightLists };

    // The ranges the views map to colours, also stated on screen and in the README. Eye-space x
    // from -positionRangeX to positionRangeX goes to red from 0 to 1, y from -positionRangeY to
    // positionRangeY to green, the distance in front of the eye from nearDepth to farDepth to
    // blue. They frame the scene's objects, which stand within 120 of its centre, as the
    // scripted camera sees them from 215 away: x within about +-110, y within -45 and 60,
    // distances from 90 to 330. The sky (at 308 from the centre) lies beyond them and shows at
    // their ends, so that it does not squeeze the objects into a few shades.
    static constexpr float positionRangeX = 120.0f;
    static constexpr float positionRangeY = 60.0f;
    static constexpr float nearDepth = 80.0f;
    static constexpr float farDepth = 330.0f;
    // The light count's ramp is logarithmic: 0, then 1, 10, 100 and 1000 evenly spaced; more
    // than 1000 shows as 1000.
    static constexpr int countDecades = 3;

    // Where a frame is drawn: the whole window, or one part of the split view.
    struct Region {
        int x, y, width, height;
    };

    // Looks into the demonstration's frames. Compiles the programs of the views and the light
    // counts (in the compile batch open, if any) and makes the count targets.
    explicit FrameInspector(Demonstration* demonstration);
    // Looks into the frames `drawFrame` draws with the lights' current state (everything
    // Demonstration::draw does), whose objects `drawObjects` draws again, in the same order,
    // through another pass.
    FrameInspector(LightTornados* lights, std::function<void()> drawFrame,
                   std::function<void(ObjectPass*)> drawObjects);
    ~FrameInspector();

    // The scene of one frame (what Demonstration::draw draws), as the keys ask for it.
    void drawScene();

    // The keys.
    void nextView();
    void toggleSplit();
    void togglePassTimes();

    // The view shown: the chosen one, or the final image where the method (or one of the three,
    // when split) does not have it.
    View view() const;
    bool split() const { return splitOn; }
    // The view chosen with key v, shown where the method has it; and choosing it directly (the
    // start-up warm-up draws each view once).
    View chosenView() const { return chosen; }
    void chooseView(View view) { chosen = view; }
    // Whether key v can reach `view` now: what the method drawn (or all three, when split) has.
    bool offers(View view) const;
    bool passTimesShown() const { return passTimesOn; }
    static const char* viewName(View view);
    // Whether the state shades by the deferred method; by which method it shades; the method's
    // name, as the split view labels its part.
    static bool isDeferred(ShadingState* state);
    static ShadingMethod methodOf(ShadingState* state);
    static const char* methodName(ShadingMethod method);

    // The overlay's lines for what is on: the view's name and the pass times of a method shown.
    // Empty where there is nothing to say.
    std::string viewLine() const;
    std::string passTimesLine(ShadingMethod method);
    // The same times, one per pass the line names, in milliseconds; empty while none is in.
    struct PassTime {
        const char* name;
        double ms;
    };
    std::vector<PassTime> passTimes(ShadingMethod method);
    static std::string passTimeText(const PassTime& time);
    // How the pass times were taken, where the way slows the frame down.
    std::string passTimesNote() const;
    // The split view's parts, left to right: traditional, tiled forward and deferred shading, of
    // the current state's model and light kind; the method and state each draws, and where, in
    // window pixels. The parts meet at tile edges, so that no tile holds pixels of two methods.
    static constexpr int splitParts = 3;
    static ShadingMethod splitMethod(int part);
    ShadingState* splitState(int part) const;
    Region splitRegion(int part) const;
    // Whether the view shows the light count's legend: the light count and the light lists,
    // which read on the same ramp.
    static bool hasLegend(View view) {
        return view == View::LightCount || view == View::LightLists;
    }
    // The light count's legend bar, in window pixels, and the count at a point along it (0 to
    // 1), for the labels.
    Region legendBar() const;

    // The light count of the last frame drawn with that method, per window pixel, bottom row
    // first (for the tests): exact counts, read back from the method's count target.
    std::vector<float> readLightCounts(ShadingMethod method) const;

private:
    LightTornados* lights;
    std::function<void()> drawFrame;
    std::function<void(ObjectPass*)> drawObjects;
    View chosen = View::Final;
    bool splitOn = false;
    bool passTimesOn = false;
    // One pass timer per method, so that a split frame times each part.
    std::unique_ptr<PassTimer> timers[splitParts];

    // Made at construction, with the rest of the start-up: the programs and the count targets.
    CGprogram viewVertexProgram = nullptr;
    CGprogram viewProgram = nullptr;
    CGparameter viewParam = nullptr, legendParam = nullptr;
    CGparameter goochAmbientParam = nullptr, lightsDrawnParam = nullptr;
    CGparameter viewTextures[5] = {};
    CGprogram forwardCountVertexProgram = nullptr;
    CGprogram forwardCountProgram = nullptr;
    CGparameter lightsPerFragmentParam = nullptr, countTexColorParam = nullptr;
    CGprogram deferredCountProgram = nullptr;
    // One count target per method, so that each part of the split keeps its own.
    std::unique_ptr<Fbo> traditionalCount; // its own depth, as a forward frame has
    std::unique_ptr<Fbo> tiledCount;       // the same
    std::unique_ptr<Fbo> deferredCount;    // the G-buffer's depth, as the light pass has
    Fbo* countTarget(ShadingMethod method) const;
    PassTimer* timerOf(ShadingMethod method) const;

    void loadPrograms();
    bool methodHas(View view, ShadingMethod method) const;
    void drawInspected(ShadingState* state);
    void drawRegion(PassTimer* timer);
    void countLights(ShadingState* state);
    void countTraditionalLights(const ShadingState* state);
    void redrawForwardObjects(const ShadingState* state, Fbo* target, CGprogram fragmentProgram,
                              CGparameter texColor);
    void countDeferredLights(DeferShader* state);
    void countTiledLights(TiledShader* state);
    void showListLengths(TiledShader* state);
    CGprogram tiledCountProgram = nullptr;
    CGparameter tiledCountTexColorParam = nullptr;
    CGprogram listLengthProgram = nullptr;
    void showView(View view, ShadingMethod method);
    DeferShader* frameDeferredState() const;
};
