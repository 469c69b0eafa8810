#include "FrameInspector.h"

#include "DeferShader.h"
#include "Fbo.h"
#include "FullScreenQuad.h"
#include "ShaderConstants.h"
#include "TiledShader.h"
#include "Window.h"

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
Fbo* makeCountTarget() {
    Window* window = Window::getInstance();
    return new Fbo(1, window->getWidth(), window->getHeight(), GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST,
                   GL_NEAREST, GL_R32F, GL_RED);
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
    forwardCount = makeCountTarget();
    deferredCount = makeCountTarget();
}

const char* FrameInspector::viewName(View view) { return viewNames[int(view)]; }

bool FrameInspector::isDeferred(ShadingState* state) {
    return dynamic_cast<DeferShader*>(state) != nullptr;
}

ShadingMethod FrameInspector::methodOf(ShadingState* state) {
    if (isDeferred(state))
        return ShadingMethod::Deferred;
    return dynamic_cast<TiledShader*>(state) ? ShadingMethod::Tiled : ShadingMethod::Traditional;
}

// Forward frames have no G-buffer and no lighting buffer: only their light count, and the
// tiled ones their light lists; deferred frames have no lists.
bool FrameInspector::methodHas(View view, ShadingMethod method) const {
    if (view == View::LightLists)
        return method == ShadingMethod::Tiled;
    return method == ShadingMethod::Deferred || view == View::Final || view == View::LightCount;
}

FrameInspector::View FrameInspector::view() const {
    const bool has = splitOn ? methodHas(chosen, ShadingMethod::Traditional)
                             : methodHas(chosen, methodOf(lights->shadingState));
    return has ? chosen : View::Final;
}

void FrameInspector::nextView() {
    const ShadingMethod method =
        splitOn ? ShadingMethod::Traditional : methodOf(lights->shadingState);
    int next = int(view());
    do
        next = (next + 1) % int(std::size(viewNames));
    while (!methodHas(View(next), method));
    chosen = View(next);
}

bool FrameInspector::offers(View view) const {
    return methodHas(view, splitOn ? ShadingMethod::Traditional : methodOf(lights->shadingState));
}

void FrameInspector::toggleSplit() { splitOn = !splitOn; }

void FrameInspector::togglePassTimes() {
    passTimesOn = !passTimesOn;
    if (passTimesOn && !forwardTimer) {
        forwardTimer = std::make_unique<PassTimer>(PassTimer::methodForThisGl());
        deferredTimer = std::make_unique<PassTimer>(PassTimer::methodForThisGl());
    }
}

ShadingState* FrameInspector::leftState() const {
    return lights->shadingState->enableTraditional();
}

ShadingState* FrameInspector::rightState() const { return lights->shadingState->enableDeferred(); }

FrameInspector::Region FrameInspector::leftHalf() const {
    Window* window = Window::getInstance();
    return {0, 0, window->getWidth() / 2, window->getHeight()};
}

FrameInspector::Region FrameInspector::rightHalf() const {
    Window* window = Window::getInstance();
    const int left = window->getWidth() / 2;
    return {left, 0, window->getWidth() - left, window->getHeight()};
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
    // Each half is a whole frame of its method, which the scissor keeps to its half. The lights
    // move once: the animation steps by the time since its last step, none the second time.
    ShadingState* const current = lights->shadingState;
    ShadingState* const halves[2] = {leftState(), rightState()};
    const Region regions[2] = {leftHalf(), rightHalf()};
    glEnable(GL_SCISSOR_TEST);
    for (int half = 0; half < 2; half++) {
        const Region& r = regions[half];
        glScissor(r.x, r.y, r.width, r.height);
        lights->shadingState = halves[half];
        drawInspected(halves[half]);
    }
    glDisable(GL_SCISSOR_TEST);
    lights->shadingState = current;
}

// One frame of `state`, the current one, timed with its method's timer if asked, and the view
// in its place.
void FrameInspector::drawInspected(ShadingState* state) {
    const bool deferred = isDeferred(state);
    drawRegion(deferred ? deferredTimer.get() : forwardTimer.get());
    const View shown = view();
    if (shown == View::LightLists) {
        showListLengths(static_cast<TiledShader*>(state));
        showView(View::LightCount, false);
        return;
    }
    if (shown == View::LightCount)
        countLights(state);
    if (shown != View::Final)
        showView(shown, deferred);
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
        countForwardLights(state);
}

// A forward fragment program evaluates every light in use, for every fragment it shades: the
// objects are drawn again in the frame's order, with its depth test and its depth pre-pass,
// each fragment adding the number of lights.
void FrameInspector::countForwardLights(const ShadingState* state) {
    Window* window = Window::getInstance();
    forwardCount->resize(window->getWidth(), window->getHeight());
    ForwardCountPass pass;
    pass.texColor = countTexColorParam;
    pass.frameState = state;
    forwardCount->bind(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    cgGLSetParameter1f(lightsPerFragmentParam, float(lights->numLights));
    cgGLBindProgram(forwardCountVertexProgram);
    cgGLBindProgram(forwardCountProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    drawObjects(&pass);
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    pass.disableTexColor();
    glDisable(GL_BLEND);
    forwardCount->unbind();
}

// A tiled fragment evaluates the lights of its tile's list: the objects are drawn again as the
// frame drew them (its pre-pass, the alpha-tested objects in it too), each fragment adding its
// tile's list length, read from the lists the frame left behind.
void FrameInspector::countTiledLights(TiledShader* state) {
    Window* window = Window::getInstance();
    if (!forwardCount)
        forwardCount = makeCountTarget();
    forwardCount->resize(window->getWidth(), window->getHeight());
    ForwardCountPass pass;
    pass.texColor = tiledCountTexColorParam;
    pass.frameState = state;
    glBindImageTexture(0, state->tileCountsTex, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
    forwardCount->bind(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    cgGLBindProgram(forwardCountVertexProgram);
    cgGLBindProgram(tiledCountProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    drawObjects(&pass);
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    pass.disableTexColor();
    glDisable(GL_BLEND);
    forwardCount->unbind();
    glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
}

// Every pixel gets its tile's list length, in the count target that the light count view
// shows, so that the lists read on the same ramp.
void FrameInspector::showListLengths(TiledShader* state) {
    loadPrograms();
    Window* window = Window::getInstance();
    if (!forwardCount)
        forwardCount = makeCountTarget();
    forwardCount->resize(window->getWidth(), window->getHeight());
    glBindImageTexture(0, state->tileCountsTex, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
    forwardCount->bind(1);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    cgGLBindProgram(viewVertexProgram);
    cgGLBindProgram(listLengthProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    FullScreenQuad::getInstance()->draw();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    glPopAttrib();
    forwardCount->unbind();
    glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
}

// A deferred light costs one run of its fragment program per fragment of its primitive that
// passes the depth test: the light pass is drawn again, each fragment adding one.
void FrameInspector::countDeferredLights(DeferShader* state) {
    deferredCount->resize(state->gBuffer->width, state->gBuffer->height);
    deferredCount->shareDepth(*state->gBuffer);
    state->redrawLights(deferredCount, deferredCountProgram);
}

DeferShader* FrameInspector::frameDeferredState() const {
    // The current state's deferred counterpart: the current state itself, or the split's right
    // half. Every deferred state shares the one G-buffer and lighting buffer.
    return dynamic_cast<DeferShader*>(lights->shadingState->enableDeferred());
}

// Replaces the frame's colour (in the scissor's part, if on) with the view; the window's depth
// stays the frame's.
void FrameInspector::showView(View shown, bool deferred) {
    DeferShader* frameState = frameDeferredState();
    const GLuint textures[] = {frameState->sceneColorTex, frameState->scenePosTex,
                               frameState->sceneNormalTex, frameState->lightingTex,
                               deferred ? (deferredCount ? deferredCount->getTex(0) : 0)
                                        : (forwardCount ? forwardCount->getTex(0) : 0)};
    for (int t = 0; t < int(std::size(viewTextures)); t++)
        cgGLSetTextureParameter(viewTextures[t], textures[t]);
    cgSetParameter1i(viewParam, int(shown));
    // The lighting buffer holds the ambient term that the frame's deferred state (the current
    // one, or the split's right half) wrote first, with the lights added to it: the view takes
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
    cgGLBindProgram(viewVertexProgram);
    cgGLBindProgram(viewProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    FullScreenQuad::getInstance()->draw();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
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

std::vector<FrameInspector::PassTime> FrameInspector::passTimes(bool deferred) {
    PassTimer* timer = deferred ? deferredTimer.get() : forwardTimer.get();
    double ms[numFramePasses];
    if (!passTimesOn || !timer || !timer->latest(ms))
        return {};
    const auto at = [&](FramePass pass) { return ms[int(pass)]; };
    // The passes a state may leave out count nothing where it did.
    const auto optional = [&](FramePass pass) {
        return std::isnan(ms[int(pass)]) ? 0.0 : ms[int(pass)];
    };
    if (!deferred && !splitOn && methodOf(lights->shadingState) == ShadingMethod::Tiled)
        return {
            {"depth pre-pass", optional(FramePass::DepthPrepass)},
            {"tile depths", optional(FramePass::TileDepths)},
            {"light assignment", optional(FramePass::LightAssignment)},
            {"objects", at(FramePass::Activate) + at(FramePass::Objects) + at(FramePass::Lighting)},
            {"sprites", at(FramePass::Sprites)}};
    // A state's activation belongs to its objects pass: traditional, it brings the lights into
    // eye space; deferred, it binds and clears the G-buffer.
    if (deferred)
        return {{"objects into the G-buffer", at(FramePass::Activate) + at(FramePass::Objects)},
                {"lighting", at(FramePass::Lighting)},
                {"sprites", at(FramePass::Sprites)}};
    return {{"objects", at(FramePass::Activate) + optional(FramePass::DepthPrepass) +
                            at(FramePass::Objects) + at(FramePass::Lighting)},
            {"sprites", at(FramePass::Sprites)}};
}

std::string FrameInspector::passTimesLine(bool deferred) {
    if (!passTimesOn || !(deferred ? deferredTimer : forwardTimer))
        return "";
    const bool tiled =
        !deferred && !splitOn && methodOf(lights->shadingState) == ShadingMethod::Tiled;
    std::string line = deferred ? "Deferred: " : tiled ? "Tiled: " : "Traditional: ";
    const std::vector<PassTime> times = passTimes(deferred);
    if (times.empty())
        return line + "measuring";
    for (size_t i = 0; i < times.size(); i++)
        line += (i ? ", " : "") + std::string(times[i].name) + " " + formatMs(times[i].ms);
    return line;
}

std::string FrameInspector::passTimesNote() const {
    const PassTimer* timer = forwardTimer ? forwardTimer.get() : deferredTimer.get();
    if (!passTimesOn || !timer || timer->method() != PassTimer::Method::Finish)
        return "";
    return "Timed with glFinish after each pass, which slows the frame: this GL's timer queries "
           "cannot split it";
}

std::vector<float> FrameInspector::readLightCounts(bool deferred) const {
    Fbo* target = deferred ? deferredCount : forwardCount;
    if (!target)
        return {};
    std::vector<float> counts(size_t(target->width) * target->height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, target->getTex(0));
    glGetTexImage(GL_TEXTURE_RECTANGLE_ARB, 0, GL_RED, GL_FLOAT, counts.data());
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    return counts;
}
