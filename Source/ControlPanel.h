#pragma once

#include "Demonstration.h"
#include "FrameInspector.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// The control panel (key m), drawn with Dear ImGui after the overlay and before the swap: every
// choice the keys offer, the number of lights and objects as sliders, the scripted
// demonstration on or off, swap control, a screenshot (also key k), and the frame and pass
// times plotted. A thin layer over the keys: each choice calls what its key calls. Hidden, it
// draws nothing and takes no input; ImGui is not even set up before it is first shown.
struct PanelChoice;

class ControlPanel {
public:
    // The frames the graphs keep.
    static constexpr int historyLength = 300;

    ControlPanel(Demonstration* demonstration, FrameInspector* inspector);

    bool shown() const { return visible; }
    void toggle();
    // Key k: the frame being drawn is saved when it is complete but for the panel.
    void requestScreenshot();
    // After the overlay: takes a requested screenshot, then draws the panel where shown.
    void draw();

    // The mouse callbacks' events while shown. Each is handed to ImGui, and true is returned
    // when the panel takes it: a press over the panel, and every event of a drag that began
    // there; the camera then sees nothing of it. Hidden, nothing is taken.
    bool takesMouseButton(int button, int state, int x, int y);
    bool takesMouseMotion(int x, int y);
    void passiveMotion(int x, int y);

    // Where the last screenshot went; empty before the first.
    const std::string& lastScreenshot() const { return screenshotPath; }
    // The first name screenshots/screenshot-NNNN.png under `folder` that no file has yet.
    static std::string freeScreenshotPath(const std::string& folder);
    // The window's pixels as a PNG at `path`, top row first; false if it cannot be written.
    static bool writeScreenshot(const std::string& path);

    // The frame times in milliseconds, oldest first, and their summary.
    struct Summary {
        float current, median, worst;
    };
    static Summary summarize(const std::deque<float>& times);
    const std::deque<float>& frameTimes() const { return frameMs; }

    // The panel's window in window pixels (top-left origin) as last drawn; empty before.
    struct Rect {
        float x, y, width, height;
        bool contains(int px, int py) const {
            return px >= x && px < x + width && py >= y && py < y + height;
        }
    };
    Rect bounds() const { return panelRect; }
    // Where the widget of that label was last drawn (a choice's, a slider's track, a switch's
    // or a button's, by its label as shown); empty if it was not.
    Rect itemRect(const std::string& label) const;

private:
    Demonstration* demonstration;
    FrameInspector* inspector;
    bool visible = false;
    bool imguiReady = false;
    bool screenshotPending = false;
    bool dragOnPanel = false; // a button went down over the panel and is not up yet
    bool vsync = false;       // the program starts with unpaced swaps
    std::string screenshotPath;
    Rect panelRect{0, 0, 0, 0};
    double lastFrameTime = -1;
    std::deque<float> frameMs;
    std::map<std::string, std::deque<float>> passMs; // by method and pass
    std::map<std::string, Rect> items;

    // Mouse events for ImGui, handed over in draw: at most one press or release per frame, so
    // that a click shorter than a frame (one of several hundred milliseconds here) is seen.
    struct MouseEvent {
        enum Kind { Button, Wheel, Motion } kind;
        int button, state, x, y;
    };
    std::deque<MouseEvent> pending;

    void setUp();
    void feedMouse();
    void record(std::deque<float>& history, float ms);
    void buildPanel();
    void remember(const std::string& label, bool track = false);
    void chooseOne(const char* title, const PanelChoice* choices, int count);
    void renderPanel();
};
