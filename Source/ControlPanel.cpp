#include "ControlPanel.h"

#include "SwapControl.h"
#include "UserInterface.h"
#include "Window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <imgui.h>
#include <imgui_impl_glut.h>
#include <imgui_impl_opengl2.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

// A choice of the panel and the key that makes it: the panel presses the key, so that the two
// cannot disagree. The transition says whether the choice is in force: it returns the current
// state itself when the state already has that property.
struct PanelChoice {
    const char* label;
    unsigned char key;
    ShadingState* (ShadingState::*transition)();
};

// One line per method, in the panel's order, which is ShadingMethod's (the pass times' names
// take the labels by it): a new method, with its transition and key, is one more line here.
namespace {

const PanelChoice methods[] = {
    {"traditional", 't', &ShadingState::enableTraditional},
    {"deferred", 'd', &ShadingState::enableDeferred},
    {"tiled forward", 'f', &ShadingState::enableTiled},
};
const PanelChoice models[] = {
    {"Phong", '1', &ShadingState::enablePhong},
    {"Blinn-Phong", '2', &ShadingState::enableBlinnPhong},
    {"Cook-Torrance", '3', &ShadingState::enableCookTorrance},
    {"Gooch", '4', &ShadingState::enableGooch},
};
const PanelChoice kinds[] = {
    {"local point", 'l', &ShadingState::enableLocal},
    {"global point", 'g', &ShadingState::enableGlobal},
    {"spot", 's', &ShadingState::enableSpot},
};

const FrameInspector::View views[] = {
    FrameInspector::View::Final,      FrameInspector::View::SceneColor,
    FrameInspector::View::Position,   FrameInspector::View::Normal,
    FrameInspector::View::Lighting,   FrameInspector::View::LightCount,
    FrameInspector::View::LightLists,
};

void plot(const char* label, const std::deque<float>& history) {
    if (history.empty())
        return;
    const std::vector<float> values(history.begin(), history.end());
    const ControlPanel::Summary s = ControlPanel::summarize(history);
    char overlay[96];
    snprintf(overlay, sizeof overlay, "%.1f ms, median %.1f, worst %.1f", s.current, s.median,
             s.worst);
    ImGui::TextUnformatted(label);
    ImGui::PlotLines((std::string("##") + label).c_str(), values.data(), int(values.size()), 0,
                     overlay, 0.0f, s.worst * 1.1f, ImVec2(320, 48));
}

} // namespace

ControlPanel::ControlPanel(Demonstration* demonstration, FrameInspector* inspector)
    : demonstration(demonstration), inspector(inspector) {}

void ControlPanel::toggle() {
    visible = !visible;
    // The graphs show the frames drawn with the panel open.
    lastFrameTime = -1;
    frameMs.clear();
    passMs.clear();
    pending.clear();
    dragOnPanel = false;
}

void ControlPanel::requestScreenshot() { screenshotPending = true; }

void ControlPanel::setUp() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written beside the program
    ImGui::StyleColorsDark();
    ImGui_ImplGLUT_Init();
    ImGui_ImplOpenGL2_Init();
    imguiReady = true;
}

bool ControlPanel::takesMouseButton(int button, int state, int x, int y) {
    if (!visible)
        return false;
    const bool wheel = button == Eye::WheelUp || button == Eye::WheelDown;
    if (wheel) {
        if (state == GLUT_DOWN)
            pending.push_back({MouseEvent::Wheel, button, state, x, y});
        return dragOnPanel || panelRect.contains(x, y);
    }
    pending.push_back({MouseEvent::Button, button, state, x, y});
    if (state == GLUT_DOWN && !dragOnPanel)
        dragOnPanel = panelRect.contains(x, y);
    const bool taken = dragOnPanel;
    if (state == GLUT_UP)
        dragOnPanel = false;
    return taken;
}

bool ControlPanel::takesMouseMotion(int x, int y) {
    if (!visible)
        return false;
    pending.push_back({MouseEvent::Motion, 0, 0, x, y});
    return dragOnPanel;
}

void ControlPanel::passiveMotion(int x, int y) {
    if (visible)
        pending.push_back({MouseEvent::Motion, 0, 0, x, y});
}

// Hands ImGui the events up to and including the next press or release.
void ControlPanel::feedMouse() {
    while (!pending.empty()) {
        const MouseEvent e = pending.front();
        pending.pop_front();
        switch (e.kind) {
        case MouseEvent::Motion:
            ImGui_ImplGLUT_MotionFunc(e.x, e.y);
            break;
        case MouseEvent::Wheel:
            ImGui_ImplGLUT_MouseWheelFunc(0, e.button == Eye::WheelUp ? 1 : -1, e.x, e.y);
            return;
        case MouseEvent::Button:
            ImGui_ImplGLUT_MouseFunc(e.button, e.state, e.x, e.y);
            return;
        }
    }
}

void ControlPanel::record(std::deque<float>& history, float ms) {
    history.push_back(ms);
    if (int(history.size()) > historyLength)
        history.pop_front();
}

ControlPanel::Summary ControlPanel::summarize(const std::deque<float>& times) {
    if (times.empty())
        return {0, 0, 0};
    std::vector<float> sorted(times.begin(), times.end());
    std::sort(sorted.begin(), sorted.end());
    return {times.back(), sorted[sorted.size() / 2], sorted.back()};
}

void ControlPanel::draw() {
    if (screenshotPending) {
        screenshotPending = false;
        const std::string path = freeScreenshotPath("screenshots");
        if (writeScreenshot(path)) {
            screenshotPath = path;
            printf("Screenshot: %s\n", path.c_str());
        } else {
            fprintf(stderr, "Could not write the screenshot %s\n", path.c_str());
        }
        fflush(stdout);
    }
    if (!visible)
        return;
    if (!imguiReady)
        setUp();

    // The overlay has just refreshed the timer: the time since the last panel frame is this
    // frame's.
    const double now = Timer::getInstance()->time;
    if (lastFrameTime >= 0)
        record(frameMs, float((now - lastFrameTime) * 1000));
    lastFrameTime = now;
    if (inspector && inspector->passTimesShown()) {
        const ShadingMethod current =
            FrameInspector::methodOf(LightTornados::getPointer()->shadingState);
        for (int part = 0; part < FrameInspector::splitParts; part++) {
            const ShadingMethod method = FrameInspector::splitMethod(part);
            if (!inspector->split() && method != current)
                continue;
            const std::string prefix = std::string(methods[int(method)].label) + ": ";
            for (const FrameInspector::PassTime& t : inspector->passTimes(method))
                record(passMs[prefix + t.name], float(t.ms));
        }
    }
    renderPanel();
}

// ImGui's GL 2 backend draws with the fixed-function pipeline and client-side arrays, which
// fits this compatibility context; it saves only some of the state it changes. Everything else
// it relies on is put in place here and given back afterwards: no program or pipeline (a bound
// pipeline's vertex stage would place the panel's vertices), no buffer behind the arrays, unit
// 0 active.
void ControlPanel::renderPanel() {
    GLint program = 0, pipeline = 0, arrayBuffer = 0, elementBuffer = 0, unpackBuffer = 0,
          vertexArray = 0, activeTexture = 0, clientActiveTexture = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &clientActiveTexture);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glUseProgram(0);
    glBindProgramPipeline(0);
    glBindVertexArray(0);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer); // of vertex array 0
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);

    Window* window = Window::getInstance();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(window->getWidth()), float(window->getHeight()));
    feedMouse();
    ImGui_ImplOpenGL2_NewFrame();
    // Before 1.89 the GLUT backend begins ImGui's frame itself; later ones leave it to us.
    const int frame = ImGui::GetFrameCount();
    ImGui_ImplGLUT_NewFrame();
    if (ImGui::GetFrameCount() == frame)
        ImGui::NewFrame();
    buildPanel();
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());

    glActiveTexture(GLenum(activeTexture));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(unpackBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBuffer));
    glPopClientAttrib();
    glPopAttrib();
    glClientActiveTexture(GLenum(clientActiveTexture));
    glBindVertexArray(GLuint(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
    glBindProgramPipeline(GLuint(pipeline));
    glUseProgram(GLuint(program));
}

ControlPanel::Rect ControlPanel::itemRect(const std::string& label) const {
    const auto found = items.find(label);
    return found == items.end() ? Rect{0, 0, 0, 0} : found->second;
}

void ControlPanel::remember(const std::string& label, bool track) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    // A slider's track is the item's width; its label follows it.
    items[label] = {min.x, min.y, track ? ImGui::CalcItemWidth() : max.x - min.x, max.y - min.y};
}

void ControlPanel::chooseOne(const char* title, const PanelChoice* choices, int count) {
    ShadingState* state = LightTornados::getPointer()->shadingState;
    ImGui::TextUnformatted(title);
    for (int i = 0; i < count; i++) {
        // The choices start in one column.
        ImGui::SameLine(i == 0 ? 84.0f : 0.0f);
        const bool clicked =
            ImGui::RadioButton(choices[i].label, (state->*choices[i].transition)() == state);
        remember(choices[i].label);
        if (clicked)
            keyPressed(choices[i].key, 0, 0);
    }
}

void ControlPanel::buildPanel() {
    LightTornados* lights = LightTornados::getPointer();
    // Below the overlay's top line, at the left, where it covers the fewest overlay texts.
    ImGui::SetNextWindowPos(ImVec2(8, 24), ImGuiCond_Always);
    ImGui::Begin("Control panel [m]", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    items.clear();
    chooseOne("Method", methods, int(std::size(methods)));
    chooseOne("Model", models, int(std::size(models)));
    chooseOne("Light kind", kinds, int(std::size(kinds)));

    int numLights = lights->numLights;
    const bool lightsMoved = ImGui::SliderInt("lights", &numLights, 0, lights->maxLights);
    remember("lights", true);
    if (lightsMoved) {
        // Through the lights' own operations, which keep their bounds.
        if (numLights > lights->numLights)
            lights->addLights(static_cast<unsigned short>(numLights - lights->numLights));
        else if (numLights < lights->numLights)
            lights->deleteLights(static_cast<unsigned short>(lights->numLights - numLights));
        demonstration->enableUserInteraction();
    }
    int numObjects = demonstration->numObjects + demonstration->numAlphaObjects;
    const bool objectsMoved =
        ImGui::SliderInt("objects", &numObjects, 2, numOpaqueObjects + numAlphaTestedObjects);
    remember("objects", true);
    if (objectsMoved) {
        for (int shown = demonstration->numObjects + demonstration->numAlphaObjects;
             shown != numObjects; shown += shown < numObjects ? 1 : -1)
            keyPressed(shown < numObjects ? 'p' : 'o', 0, 0);
    }

    // The script's and the window's controls come before the views, whose list is longer for
    // deferred shading, so that they stay where they are whatever the method.
    ImGui::Separator();
    bool running = demonstration->running;
    // Not a pause: this switch is the script's own.
    const bool switched = ImGui::Checkbox("scripted demonstration", &running);
    remember("scripted demonstration");
    if (switched)
        demonstration->setRunning(running);
    ImGui::SameLine();
    if (demonstration->running)
        ImGui::Text("%s, %d s", demonstration->phaseName(), demonstration->getSwitchTime());
    else
        ImGui::TextUnformatted("off");
    const bool reset = ImGui::Button("reset camera");
    remember("reset camera");
    if (reset) {
        demonstration->eye->resetView(Demonstration::startZoom, Demonstration::startTilt,
                                      Demonstration::startRotation);
        demonstration->enableUserInteraction();
    }
    ImGui::SameLine();
    const bool shoot = ImGui::Button("screenshot [k]");
    remember("screenshot [k]");
    if (shoot)
        keyPressed('k', 0, 0);
    if (availableSwapControl() != SwapControl::Unavailable) {
        if (ImGui::Checkbox("wait for the display's refresh (vsync)", &vsync)) {
            requestSwapInterval(vsync ? 1 : 0);
            demonstration->enableUserInteraction();
        }
    } else {
        ImGui::TextDisabled("vsync: this GL offers no swap control");
    }
    if (!screenshotPath.empty())
        ImGui::Text("saved %s", screenshotPath.c_str());

    ImGui::Separator();
    if (inspector) {
        ImGui::TextUnformatted("View [v]");
        for (const FrameInspector::View view : views) {
            if (!inspector->offers(view))
                continue;
            if (ImGui::RadioButton(FrameInspector::viewName(view), inspector->view() == view))
                for (int i = 0; i < int(std::size(views)) && inspector->view() != view; i++)
                    keyPressed('v', 0, 0);
        }
        bool split = inspector->split();
        if (ImGui::Checkbox("the three methods side by side [x]", &split))
            keyPressed('x', 0, 0);
        bool passTimes = inspector->passTimesShown();
        if (ImGui::Checkbox("pass times [i]", &passTimes))
            keyPressed('i', 0, 0);
    }

    ImGui::Separator();
    plot("frame time", frameMs);
    for (const auto& [name, history] : passMs)
        plot(name.c_str(), history);
    panelRect = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowSize().x,
                 ImGui::GetWindowSize().y};
    ImGui::End();
}

std::string ControlPanel::freeScreenshotPath(const std::string& folder) {
    std::filesystem::create_directories(folder);
    for (int n = 1;; n++) {
        char name[32];
        snprintf(name, sizeof name, "screenshot-%04d.png", n);
        const std::string path = folder + "/" + name;
        if (!std::filesystem::exists(path))
            return path;
    }
}

bool ControlPanel::writeScreenshot(const std::string& path) {
    Window* window = Window::getInstance();
    const int width = window->getWidth(), height = window->getHeight();
    std::vector<unsigned char> pixels(size_t(width) * height * 3);
    GLint readBuffer = 0, packBuffer = 0, alignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glReadBuffer(GLenum(readBuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, GLuint(packBuffer));
    // The GL's rows run bottom up, a PNG's top down.
    stbi_flip_vertically_on_write(1);
    return stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3) != 0;
}
