#include "BenchScene.h"

#include "DeferShader.h"
#include "Demonstration.h"
#include "GlFeatures.h"
#include "Window.h"
#include "glext/TransformFeedbackNV.h"

#include <GL/freeglut.h>

// Static, so that the bench links next to other users of the same header.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace bench {

namespace {

// The timer reads this clock, which only moves when the bench moves it.
double frozenClock = 0;
double readFrozenClock() { return frozenClock; }

void noDisplay() {}

} // namespace

std::vector<float> lightPositions(Demonstration* demo) {
    LightTornados* lights = demo->lightTornados;
    std::vector<float> positions(size_t(lights->maxLights) * 4);
    // Not glGetNamedBufferSubData: that is GL 4.5, and the benchmark runs on 4.2.
    glBindBuffer(GL_ARRAY_BUFFER, *lights->lightGeometry->posBufferPtr);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(positions.size() * sizeof(float)),
                       positions.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return positions;
}

bool openWindow(int width, int height, std::string& error) {
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    // The G-buffer takes the window's size when the first deferred state is made, so the
    // window has its final size before the Demonstration exists.
    Window::getInstance()->setWindow(width, height, 0, 0, "shading-bench");
    glutDisplayFunc(noDisplay);
    if (!loadGlEntryPoints()) {
        error = "Failed to init GLEW";
        return false;
    }
    // The demonstration's own check: the states call the same entry points.
    error = glShortfall();
    if (!error.empty())
        return false;
    if (!installTransformFeedbackNV()) {
        error = "this GL has no transform feedback";
        return false;
    }
    // Let freeglut map the window and deliver its first reshape.
    for (int i = 0; i < 10; i++)
        glutMainLoopEvent();
    const int gotWidth = glutGet(GLUT_WINDOW_WIDTH), gotHeight = glutGet(GLUT_WINDOW_HEIGHT);
    if (gotWidth != width || gotHeight != height) {
        error = "the window is " + std::to_string(gotWidth) + "x" + std::to_string(gotHeight) +
                " instead of " + std::to_string(width) + "x" + std::to_string(height) +
                " (is the screen large enough?)";
        return false;
    }
    return true;
}

BenchScene::BenchScene(float angle, PassTimer::Method timing) : timing(timing) {
    // Every frame must draw the lights at the same places: the timer stands still.
    Timer::readClock = readFrozenClock;
    setFixedGlState();
    demo = new Demonstration();
    resetView(angle);

    timerQueries = PassTimer::hasTimerQueries();
    if (timing != PassTimer::Method::TimerQueries || timerQueries)
        passTimer = std::make_unique<PassTimer>(timing);
    glGenQueries(numFramePasses, fragmentQueries);
}

void BenchScene::resetView(float angle) {
    reshapeWindow(Window::getInstance()->getWidth(), Window::getInstance()->getHeight());
    // The demonstration's start view, turned about the vertical axis only.
    demo->eye->resetView(Demonstration::startZoom, Demonstration::startTilt,
                         Demonstration::startRotation + angle);
}

void BenchScene::advanceLightsTo(double seconds) {
    Timer* timer = demo->timer;
    LightTornados* lights = demo->lightTornados;
    // The animation integrates its steps, so reach the time in frame-sized steps.
    const double step = 1.0 / 60.0;
    while (timer->time + step < seconds) {
        timer->time += step;
        lights->tornadoAnimation();
    }
    timer->time = seconds;
    lights->tornadoAnimation();
    // From here on the animation sees dt = 0.
    lights->tornadoAnimation();
    glFinish();
}

bool BenchScene::lightsStayPut() {
    const std::vector<float> before = lightPositions(demo);
    for (int i = 0; i < 2; i++)
        drawFrame();
    return lightPositions(demo) == before;
}

ShadingState* BenchScene::selectState(const std::string& name) {
    ShadingState* state = demo->lightTornados->shadingStateFactory->find(name);
    if (state)
        demo->lightTornados->shadingState = state;
    return state;
}

void BenchScene::setLights(int count) {
    demo->lightTornados->numLights = static_cast<unsigned short>(count);
}

// CPU time of the calling thread. A software GL spends its vertex work, triangle set-up and
// binning on the thread that draws, and the rest of the frame on threads of its own: this
// shows the first part apart from the wall time.
static double threadCpuMs() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
}

void BenchScene::passBegins(FramePass pass) {
    if (passTimer)
        passTimer->passBegins(pass);
    if (pass == FramePass::Lighting || pass == FramePass::Objects)
        glBeginQuery(GL_SAMPLES_PASSED, fragmentQueries[int(pass)]);
}

void BenchScene::passEnds(FramePass pass) {
    if (pass == FramePass::Lighting || pass == FramePass::Objects)
        glEndQuery(GL_SAMPLES_PASSED);
    if (passTimer)
        passTimer->passEnds(pass);
}

FrameTimes BenchScene::drawFrame() {
    FrameTimes times{};
    for (double& ms : times.passMs)
        ms = NAN;
    const double start = PassTimer::clockMs(timing);
    const double cpuStart = threadCpuMs();

    if (passTimer)
        passTimer->beginFrame();
    demo->lightTornados->passObserver = this;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (inspector)
        inspector->drawScene();
    else
        demo->draw();
    demo->lightTornados->passObserver = nullptr;
    if (passTimer)
        passTimer->endFrame();
    glFinish();

    times.frameMs = PassTimer::clockMs(timing) - start;
    times.cpuMs = threadCpuMs() - cpuStart;
    const double pixels =
        double(Window::getInstance()->getWidth()) * Window::getInstance()->getHeight();
    const auto perPixel = [&](FramePass pass) {
        GLuint64 fragments = 0;
        glGetQueryObjectui64v(fragmentQueries[int(pass)], GL_QUERY_RESULT, &fragments);
        return double(fragments) / pixels;
    };
    times.lightingFragmentsPerPixel = perPixel(FramePass::Lighting);
    times.objectsFragmentsPerPixel = perPixel(FramePass::Objects);
    if (passTimer)
        passTimer->waitForLast(times.passMs);
    return times;
}

void BenchScene::inspect(const std::string& what) {
    inspector = std::make_unique<FrameInspector>(demo);
    if (what == "split") {
        inspector->toggleSplit();
    } else if (what == "pass-times") {
        // Its timer takes the passes' timer queries, which do not nest: the bench's own pass
        // times are left out.
        passTimer.reset();
        inspector->togglePassTimes();
    } else if (what != "off") {
        // The views, named in the order key v reaches them. A state whose method lacks the view
        // draws its final image, as the demo does.
        const std::vector<std::string>& names = inspectionNames();
        const long index = std::find(names.begin(), names.end(), what) - names.begin();
        inspector->chooseView(FrameInspector::View(int(FrameInspector::View::SceneColor) + index));
    }
}

void BenchScene::drawReferenceFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    demo->draw();
    glFinish();
}

Image BenchScene::readWindow() const {
    Image image;
    image.width = Window::getInstance()->getWidth();
    image.height = Window::getInstance()->getHeight();
    image.rgba.resize(size_t(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    return image;
}

// The eye-space position at every pixel of the G-buffer, as fp_EyePosition decodes it.
static std::vector<float> eyePositions(const DeferShader& deferred, int width, int height) {
    static Fbo* target = nullptr;
    static CGprogram program = nullptr;
    static CGparameter textures[3];
    if (!target) {
        target = new Fbo(1, width, height, GL_TEXTURE_RECTANGLE, GL_NEAREST, GL_NEAREST, GL_RGBA32F,
                         GL_RGBA);
        program = ShaderProgFactory::getInstance()->loadProgram("bench/fp_EyePosition.cg", "main",
                                                                FragmentProgram);
        const char* names[3] = {"texSceneColor", "texScenePos", "texSceneNormal"};
        const GLuint gBuffer[3] = {deferred.sceneColorTex, deferred.scenePosTex,
                                   deferred.sceneNormalTex};
        for (int t = 0; t < 3; t++) {
            textures[t] = cgGetNamedParameter(program, names[t]);
            cgGLSetTextureParameter(textures[t], gBuffer[t]);
        }
    }
    target->resize(width, height); // the G-buffer follows the window, and so does this
    target->bind(1);
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    for (CGparameter texture : textures)
        cgGLEnableTextureParameter(texture);
    cgGLBindProgram(deferred.ambientVertexProgram);
    cgGLBindProgram(program);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    FullScreenQuad::getInstance()->draw();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    for (CGparameter texture : textures)
        cgGLDisableTextureParameter(texture);
    glPopAttrib();
    target->unbind();

    std::vector<float> positions(size_t(width) * height * 4);
    glBindTexture(GL_TEXTURE_RECTANGLE, target->getTex(0));
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_FLOAT, positions.data());
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    return positions;
}

std::vector<Image> BenchScene::readGBuffer() const {
    // Every deferred state shares the one G-buffer; DeferPhongLocal's names reach it.
    const auto* deferred = static_cast<const DeferShader*>(
        demo->lightTornados->shadingStateFactory->find("DeferPhongLocal"));
    const int width = Window::getInstance()->getWidth();
    const int height = Window::getInstance()->getHeight();
    const size_t count = size_t(width) * height;
    std::vector<float> texels[3];
    const GLuint textures[3] = {deferred->sceneColorTex, deferred->scenePosTex,
                                deferred->sceneNormalTex};
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int t : {0, 2}) { // the positions are decoded below
        texels[t].resize(count * 4);
        glBindTexture(GL_TEXTURE_RECTANGLE, textures[t]);
        glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_FLOAT, texels[t].data());
    }
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);

    // Eye-space positions, decoded on the GL by the light programs' own code: a = 1 where an
    // object was drawn.
    const std::vector<float> decoded = eyePositions(*deferred, width, height);
    const auto covered = [&](size_t i) { return decoded[i * 4 + 3] > 0.5f; };
    std::vector<float> axes[3];
    for (size_t i = 0; i < count; i++)
        if (covered(i))
            for (int c = 0; c < 3; c++)
                axes[c].push_back(decoded[i * 4 + c]);
    // Each axis spread over the colour range from its 2nd to its 98th percentile: the far sky
    // would otherwise squeeze the scene's objects into a few shades.
    float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
    for (int c = 0; c < 3 && !axes[c].empty(); c++) {
        const auto at = [&](double fraction) {
            auto nth = axes[c].begin() + ptrdiff_t(fraction * double(axes[c].size() - 1));
            std::nth_element(axes[c].begin(), nth, axes[c].end());
            return *nth;
        };
        low[c] = at(0.02);
        high[c] = at(0.98);
    }

    const auto toByte = [](float v) {
        return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    std::vector<Image> images(3);
    for (Image& image : images) {
        image.width = width;
        image.height = height;
        image.rgba.assign(count * 4, 0);
    }
    for (size_t i = 0; i < count; i++) {
        for (Image& image : images)
            image.rgba[i * 4 + 3] = 255;
        if (!covered(i))
            continue;
        for (int c = 0; c < 3; c++) {
            images[0].rgba[i * 4 + c] = toByte(texels[0][i * 4 + c]);
            const float range = high[c] - low[c];
            images[1].rgba[i * 4 + c] =
                toByte(range > 0 ? (decoded[i * 4 + c] - low[c]) / range : 0.5f);
            images[2].rgba[i * 4 + c] = toByte(0.5f + 0.5f * texels[2][i * 4 + c]);
        }
    }
    return images;
}

bool writePng(const std::string& path, const Image& image) {
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

} // namespace bench
