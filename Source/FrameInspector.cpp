#include "FrameInspector.h"

#include "DeferShader.h"
#include "Fbo.h"
#include "FullScreenQuad.h"
#include "ShaderConstants.h"
#include "TiledShader.h"
#include "Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

const char* const viewNames[] = {
    "final image",       "scene colour (G-buffer)", "eye-space position (G-buffer)",
    "normal (G-buffer)", "lighting buffer",         "light count",
    "light lists"};

// What the view program reads, in its declaration order.
const char* const viewTextureNames[] = {"texSceneColor", "texScenePos", "texSceneNormal",
                                        "texLighting", "texLightCount"};

// The forward objects once more, each fragment adding the lights its program evaluated. Alpha
// rejection is the GL's alpha test on the texture's alpha, as in a forward frame.
class ForwardCountPass : public ObjectPass {
public:
    CGparameter texColor = nullptr;
    const ShadingState* frameState = nullptr; // the forward state whose frame is counted

    // The frame's own depth pre-pass, if it drew one: the count is of the fragments it shaded.
    bool depthPrepass() const override { return frameState->depthPrepass(); }
    bool depthPrepassAlphaTested() const override { return frameState->depthPrepassAlphaTested(); }

    void enableTexColor(GLuint texture) override {
        cgGLSetTextureParameter(texColor, texture);
        cgGLEnableTextureParameter(texColor);
    }
    void disableTexColor() override { cgGLDisableTextureParameter(texColor); }
    void enableAlphaReject(float threshold) override {
        glAlphaFunc(GL_GEQUAL, threshold);
        glEnable(GL_ALPHA_TEST);
    }
    void disableAlphaReject() override { glDisable(GL_ALPHA_TEST); }
};

// A count target of the window's size: one 32-bit float per pixel, exact for any count a frame
// can reach.
std::unique_ptr<Fbo> makeCountTarget() {
    Window* window = Window::getInstance();
    return std::make_unique<Fbo>(1, window->getWidth(), window->getHeight(),
                                 GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST, GL_NEAREST, GL_R32F, GL_RED);
}

std::string formatMs(double ms) {
    if (std::isnan(ms))
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

} // namespace

FrameInspector::FrameInspector(Demonstration* demonstration)
    : FrameInspector(
          demonstration->lightTornados, [demonstration] { demonstration->draw(); },
          [demonstration](ObjectPass* pass) {
              Demonstration::drawObjects(pass, demonstration->objects, demonstration->numObjects,
                                         demonstration->alphaObjects,
                                         demonstration->numAlphaObjects);
          }) {}

FrameInspector::FrameInspector(LightTornados* lights, std::function<void()> drawFrame,
                               std::function<void(ObjectPass*)> drawObjects)
    : lights(lights), drawFrame(std::move(drawFrame)), drawObjects(std::move(drawObjects)) {
    // All of it now, as the rest of the start-up: the first press of a key must not stall.
    loadPrograms();
    traditionalCount = makeCountTarget();
    tiledCount = makeCountTarget();
    deferredCount = makeCountTarget();
}

FrameInspector::~FrameInspector() = default;

const char* FrameInspector::viewName(View view) { return viewNames[int(view)]; }

bool FrameInspector::isDeferred(ShadingState* state) {
    return dynamic_cast<DeferShader*>(state) != nullptr;
}

ShadingMethod FrameInspector::methodOf(ShadingState* state) {
    if (isDeferred(state))
        return ShadingMethod::Deferred;
    return dynamic_cast<TiledShader*>(state) ? ShadingMethod::Tiled : ShadingMethod::Traditional;
}

const char* FrameInspector::methodName(ShadingMethod method) {
    switch (method) {
    case ShadingMethod::Deferred:
        return "Deferred shading";
    case ShadingMethod::Tiled:
        return "Tiled forward shading";
    default:
        return "Traditional shading";
    }
}

Fbo* FrameInspector::countTarget(ShadingMethod method) const {
    switch (method) {
    case ShadingMethod::Deferred:
        return deferredCount.get();
    case ShadingMethod::Tiled:
        return tiledCount.get();
    default:
        return traditionalCount.get();
    }
}

PassTimer* FrameInspector::timerOf(ShadingMethod method) const { return timers[int(method)].get(); }

// Forward frames have no G-buffer and no lighting buffer: only their light count, and the
// tiled ones their light lists; deferred frames have no lists. Split, only what all three have:
// the final image and the light count.
bool FrameInspector::methodHas(View view, ShadingMethod method) const {
    if (splitOn)
        return view == View::Final || view == View::LightCount;
    if (view == View::LightLists)
        return method == ShadingMethod::Tiled;
    return method == ShadingMethod::Deferred || view == View::Final || view == View::LightCount;
}

FrameInspector::View FrameInspector::view() const {
    return methodHas(chosen, methodOf(lights->shadingState)) ? chosen : View::Final;
}

void FrameInspector::nextView() {
    const ShadingMethod method = methodOf(lights->shadingState);
    int next = int(view());
    do
        next = (next + 1) % int(std::size(viewNames));
    while (!methodHas(View(next), method));
    chosen = View(next);
}

bool FrameInspector::offers(View view) const {
    return methodHas(view, methodOf(lights->shadingState));
}

void FrameInspector::toggleSplit() { splitOn = !splitOn; }

void FrameInspector::togglePassTimes() {
    passTimesOn = !passTimesOn;
    if (passTimesOn && !timers[0])
        for (std::unique_ptr<PassTimer>& timer : timers)
            timer = std::make_unique<PassTimer>(PassTimer::methodForThisGl());
}

ShadingMethod FrameInspector::splitMethod(int part) {
    static const ShadingMethod methods[splitParts] = {
        ShadingMethod::Traditional, ShadingMethod::Tiled, ShadingMethod::Deferred};
    return methods[part];
}

ShadingState* FrameInspector::splitState(int part) const {
    ShadingState* const current = lights->shadingState;
    switch (splitMethod(part)) {
    case ShadingMethod::Deferred:
        return current->enableDeferred();
    case ShadingMethod::Tiled:
        return current->enableTiled();
    default:
        return current->enableTraditional();
    }
}

// The thirds' edges, each at the tile edge nearest to a third of the width: the deferred and
// tiled states find each tile's depth range over all its pixels, and a tile shared with the
// next part would take in pixels that part draws, or left over from other frames. Such a range
// is only wider, which keeps the image but adds lights to the tile's count.
FrameInspector::Region FrameInspector::splitRegion(int part) const {
    Window* window = Window::getInstance();
    const int width = window->getWidth();
    const auto edge = [width](int k) {
        if (k == 0 || k == splitParts)
            return k == 0 ? 0 : width;
        const int tile = shaderconstants::tileSize;
        return std::clamp((width * k / splitParts + tile / 2) / tile * tile, 0, width);
    };
    const int left = edge(part), right = edge(part + 1);
    return {left, 0, right - left, window->getHeight()};
}

// Centred near the bottom, above the hint line: a third of the window wide, 10 pixels high.
FrameInspector::Region FrameInspector::legendBar() const {
    Window* window = Window::getInstance();
    const int width = window->getWidth() / 3;
    return {(window->getWidth() - width) / 2, window->getHeight() * 5 / 100, width, 10};
}

void FrameInspector::drawScene() {
    if (!splitOn && !passTimesOn && view() == View::Final) {
        drawFrame();
        return;
    }
    if (!splitOn) {
        drawInspected(lights->shadingState);
        return;
    }
    // Each part is a whole frame of its method, which the scissor keeps to its part. The lights
    // move once: the animation steps by the time since its last step, none the other times.
    ShadingState* const current = lights->shadingState;
    ShadingState* parts[splitParts];
    Region regions[splitParts];
    for (int part = 0; part < splitParts; part++) {
        parts[part] = splitState(part);
        regions[part] = splitRegion(part);
    }
    glEnable(GL_SCISSOR_TEST);
    for (int part = 0; part < splitParts; part++) {
        const Region& r = regions[part];
        glScissor(r.x, r.y, r.width, r.height);
        lights->shadingState = parts[part];
        drawInspected(parts[part]);
    }
    glDisable(GL_SCISSOR_TEST);
    lights->shadingState = current;
}

// One frame of `state`, the current one, timed with its method's timer if asked, and the view
// in its place.
void FrameInspector::drawInspected(ShadingState* state) {
    const ShadingMethod method = methodOf(state);
    drawRegion(timerOf(method));
    const View shown = view();
    if (shown == View::LightLists) {
        showListLengths(static_cast<TiledShader*>(state));
        showView(View::LightCount, method);
        return;
    }
    if (shown == View::LightCount)
        countLights(state);
    if (shown != View::Final)
        showView(shown, method);
}

void FrameInspector::drawRegion(PassTimer* timer) {
    if (!passTimesOn || !timer) {
        drawFrame();
        return;
    }
    // Whoever already watches the passes (the benchmark) goes on being told of them.
    struct Both : FramePassObserver {
        FramePassObserver *first, *second;
        Both(FramePassObserver* first, FramePassObserver* second) : first(first), second(second) {}
        void passBegins(FramePass pass) override {
            first->passBegins(pass);
            if (second)
                second->passBegins(pass);
        }
        void passEnds(FramePass pass) override {
            if (second)
                second->passEnds(pass);
            first->passEnds(pass);
        }
    };
    FramePassObserver* const before = lights->passObserver;
    Both both(timer, before);
    timer->beginFrame();
    lights->passObserver = &both;
    drawFrame();
    lights->passObserver = before;
    timer->endFrame();
}

void FrameInspector::loadPrograms() {
    // The view program's numbers, the same on both sides.
    cgSetCompilerIncludeString(
        cg_Context, "FrameViews.glsl",
        generatedInclude("Chosen by FrameInspector.", "FRAMEVIEWS_GLSL",
                         {{"VIEW_SCENE_COLOR", std::to_string(int(View::SceneColor))},
                          {"VIEW_POSITION", std::to_string(int(View::Position))},
                          {"VIEW_NORMAL", std::to_string(int(View::Normal))},
                          {"VIEW_LIGHTING", std::to_string(int(View::Lighting))},
                          {"VIEW_LIGHT_COUNT", std::to_string(int(View::LightCount))},
                          {"POSITION_RANGE_X", glslFloat(positionRangeX)},
                          {"POSITION_RANGE_Y", glslFloat(positionRangeY)},
                          {"NEAR_DEPTH", glslFloat(nearDepth)},
                          {"FAR_DEPTH", glslFloat(farDepth)},
                          {"COUNT_DECADES", glslFloat(float(countDecades))}})
            .c_str());
    ShaderProgFactory* factory = ShaderProgFactory::getInstance();
    viewVertexProgram =
        factory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg", "main", VertexProgram);
    viewProgram =
        factory->loadProgram("Source/ShaderPrograms/fp_FrameView.cg", "main", FragmentProgram);
    viewParam = cgGetNamedParameter(viewProgram, "view");
    legendParam = cgGetNamedParameter(viewProgram, "legend");
    goochAmbientParam = cgGetNamedParameter(viewProgram, "goochAmbient");
    lightsDrawnParam = cgGetNamedParameter(viewProgram, "lightsDrawn");
    for (int t = 0; t < int(std::size(viewTextures)); t++)
        viewTextures[t] = cgGetNamedParameter(viewProgram, viewTextureNames[t]);
    forwardCountVertexProgram =
        factory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg", "main", VertexProgram);
    forwardCountProgram = factory->loadProgram(
        "Source/ShaderPrograms/TraditionalShading/fp_LightCount.cg", "main", FragmentProgram);
    lightsPerFragmentParam = cgGetNamedParameter(forwardCountProgram, "lightsPerFragment");
    countTexColorParam = cgGetNamedParameter(forwardCountProgram, "texColor");
    deferredCountProgram = factory->loadProgram(
        "Source/ShaderPrograms/DeferredShading/fp_LightCount.cg", "main", FragmentProgram);
    tiledCountProgram = factory->loadProgram("Source/ShaderPrograms/TiledShading/fp_LightCount.cg",
                                             "main", FragmentProgram);
    tiledCountTexColorParam = cgGetNamedParameter(tiledCountProgram, "texColor");
    listLengthProgram = factory->loadProgram("Source/ShaderPrograms/TiledShading/fp_ListLength.cg",
                                             "main", FragmentProgram);
}

void FrameInspector::countLights(ShadingState* state) {
    if (auto* deferred = dynamic_cast<DeferShader*>(state))
        countDeferredLights(deferred);
    else if (auto* tiled = dynamic_cast<TiledShader*>(state))
        countTiledLights(tiled);
    else
        countTraditionalLights(state);
}

// The forward objects drawn again into `target` as the frame drew them (its depth test, its
// depth pre-pass, the alpha-tested objects in it too where it had them), each fragment adding
// what `fragmentProgram` gives.
void FrameInspector::redrawForwardObjects(const ShadingState* state, Fbo* target,
                                          CGprogram fragmentProgram, CGparameter texColor) {
    Window* window = Window::getInstance();
    target->resize(window->getWidth(), window->getHeight());
    ForwardCountPass pass;
    pass.texColor = texColor;
    pass.frameState = state;
    target->bind(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    cgGLBindProgram(forwardCountVertexProgram);
    cgGLBindProgram(fragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    drawObjects(&pass);
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    pass.disableTexColor();
    glDisable(GL_BLEND);
    target->unbind();
}

// A forward fragment program evaluates every light in use, for every fragment it shades: each
// fragment adds the number of lights.
void FrameInspector::countTraditionalLights(const ShadingState* state) {
    cgGLSetParameter1f(lightsPerFragmentParam, float(lights->numLights));
    redrawForwardObjects(state, traditionalCount.get(), forwardCountProgram, countTexColorParam);
}

// A tiled fragment evaluates the lights of its tile's list: each fragment adds its tile's list
// length, read from the lists the frame left behind.
void FrameInspector::countTiledLights(TiledShader* state) {
    glBindImageTexture(0, state->tileCountsTex, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
    redrawForwardObjects(state, tiledCount.get(), tiledCountProgram, tiledCountTexColorParam);
    glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
}

// Every pixel gets its tile's list length, in the count target that the light count view
// shows, so that the lists read on the same ramp.
void FrameInspector::showListLengths(TiledShader* state) {
    Window* window = Window::getInstance();
    tiledCount->resize(window->getWidth(), window->getHeight());
    glBindImageTexture(0, state->tileCountsTex, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
    tiledCount->bind(1);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    FullScreenQuad::getInstance()->draw(viewVertexProgram, listLengthProgram);
    glPopAttrib();
    tiledCount->unbind();
    glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
}

// A deferred light costs one run of its fragment program per fragment of its primitive that
// passes the depth test: the light pass is drawn again, each fragment adding one.
void FrameInspector::countDeferredLights(DeferShader* state) {
    deferredCount->resize(state->gBuffer->width, state->gBuffer->height);
    deferredCount->shareDepth(*state->gBuffer);
    state->redrawLights(deferredCount.get(), deferredCountProgram);
}

DeferShader* FrameInspector::frameDeferredState() const {
    // The current state's deferred counterpart: the current state itself, or the split's
    // deferred part. Every deferred state shares the one G-buffer and lighting buffer.
    return dynamic_cast<DeferShader*>(lights->shadingState->enableDeferred());
}

// Replaces the frame's colour (in the scissor's part, if on) with the view; the window's depth
// stays the frame's.
void FrameInspector::showView(View shown, ShadingMethod method) {
    DeferShader* frameState = frameDeferredState();
    const GLuint textures[] = {frameState->sceneColorTex, frameState->scenePosTex,
                               frameState->sceneNormalTex, frameState->lightingTex,
                               countTarget(method)->getTex(0)};
    for (int t = 0; t < int(std::size(viewTextures)); t++)
        cgGLSetTextureParameter(viewTextures[t], textures[t]);
    cgSetParameter1i(viewParam, int(shown));
    // The lighting buffer holds the ambient term that the frame's deferred state (the current
    // one) wrote first, with the lights added to it: the view takes
    // that state's term out again.
    cgSetParameter1i(goochAmbientParam,
                     dynamic_cast<DeferGoochShader*>(frameState) != nullptr ? 1 : 0);
    cgGLSetParameter1f(lightsDrawnParam, frameState->numLights > 0 ? 1.0f : 0.0f);
    const Region bar = legendBar();
    cgGLSetParameter4f(legendParam, float(bar.x), float(bar.y), float(bar.x + bar.width),
                       float(bar.y + bar.height));
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    for (CGparameter texture : viewTextures)
        cgGLEnableTextureParameter(texture);
    FullScreenQuad::getInstance()->draw(viewVertexProgram, viewProgram);
    for (CGparameter texture : viewTextures)
        cgGLDisableTextureParameter(texture);
    glPopAttrib();
}

std::string FrameInspector::viewLine() const {
    const View shown = view();
    switch (shown) {
    case View::Final:
        return "";
    case View::Position: {
        const auto number = [](float v) { return std::to_string(int(v)); };
        return "View: eye-space position (G-buffer): x from -" + number(positionRangeX) + " to " +
               number(positionRangeX) + " as red, y from -" + number(positionRangeY) + " to " +
               number(positionRangeY) + " as green, distance " + number(nearDepth) + " to " +
               number(farDepth) + " as blue";
    }
    case View::Normal:
        return "View: normal (G-buffer), as n x 0.5 + 0.5";
    case View::Lighting:
        // A frame without lights leaves the lighting buffer alone.
        if (lights->numLights == 0)
            return "View: lighting buffer, the lights' sum without the ambient term: black, no "
                   "lights";
        return "View: lighting buffer, the lights' sum without the ambient term, as E / (1 + E)";
    case View::LightCount:
        return "View: light count, the light evaluations each pixel paid for in this frame";
    case View::LightLists:
        return "View: light lists, the lights listed for each 8 x 8 tile (global lights reach "
               "every tile)";
    default:
        return std::string("View: ") + viewName(shown);
    }
}

std::vector<FrameInspector::PassTime> FrameInspector::passTimes(ShadingMethod method) {
    PassTimer* timer = timerOf(method);
    double ms[numFramePasses];
    if (!passTimesOn || !timer || !timer->latest(ms))
        return {};
    const auto at = [&](FramePass pass) { return ms[int(pass)]; };
    // The passes a state may leave out count nothing where it did.
    const auto optional = [&](FramePass pass) {
        return std::isnan(ms[int(pass)]) ? 0.0 : ms[int(pass)];
    };
    if (method == ShadingMethod::Tiled)
        return {
            {"depth pre-pass", optional(FramePass::DepthPrepass)},
            {"tile depths", optional(FramePass::TileDepths)},
            {"light assignment", optional(FramePass::LightAssignment)},
            {"objects", at(FramePass::Activate) + at(FramePass::Objects) + at(FramePass::Lighting)},
            {"sprites", at(FramePass::Sprites)}};
    // A state's activation belongs to its objects pass: traditional, it brings the lights into
    // eye space; deferred, it binds and clears the G-buffer.
    if (method == ShadingMethod::Deferred)
        return {{"objects into the G-buffer", at(FramePass::Activate) + at(FramePass::Objects)},
                {"lighting", at(FramePass::Lighting)},
                {"sprites", at(FramePass::Sprites)}};
    return {{"objects", at(FramePass::Activate) + optional(FramePass::DepthPrepass) +
                            at(FramePass::Objects) + at(FramePass::Lighting)},
            {"sprites", at(FramePass::Sprites)}};
}

std::string FrameInspector::passTimesLine(ShadingMethod method) {
    if (!passTimesOn || !timerOf(method))
        return "";
    std::string line = method == ShadingMethod::Deferred ? "Deferred: "
                       : method == ShadingMethod::Tiled  ? "Tiled: "
                                                         : "Traditional: ";
    const std::vector<PassTime> times = passTimes(method);
    if (times.empty())
        return line + "measuring";
    for (size_t i = 0; i < times.size(); i++)
        line += (i ? ", " : "") + passTimeText(times[i]);
    return line;
}

std::string FrameInspector::passTimeText(const PassTime& time) {
    return std::string(time.name) + " " + formatMs(time.ms);
}

std::string FrameInspector::passTimesNote() const {
    const PassTimer* timer = timers[0].get();
    if (!passTimesOn || !timer || timer->method() != PassTimer::Method::Finish)
        return "";
    return "Timed with glFinish after each pass, which slows the frame: this GL's timer queries "
           "cannot split it";
}

std::vector<float> FrameInspector::readLightCounts(ShadingMethod method) const {
    Fbo* target = countTarget(method);
    std::vector<float> counts(size_t(target->width) * target->height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, target->getTex(0));
    glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RED, GL_FLOAT, counts.data());
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    return counts;
}
