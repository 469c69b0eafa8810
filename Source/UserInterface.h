#pragma once

#include "ControlPanel.h"
#include "Demonstration.h"
#include "FrameInspector.h"
#include "ShaderProgFactory.h"
#include "Timer.h"

#include <string>
#include <vector>

// The text overlay drawn over every frame, and the owner of the input callbacks: the top
// line shows the frame rate, the lights in use, the current state and the countdown to the
// demonstration's next change; the lower part a hint or, after the key c, the controls.
class UserInterface {
public:
    Timer* timer;
    ShaderProgFactory* shaderProgFactory;
    CGprogram noTransformProgram; // places text in normalised device coordinates

    // The top line's texts, left to right.
    struct TopLine {
        std::string fps, lights, description, countdown;
    };

    // `inspector`, if given, is what the keys v, x and i switch and what the overlay describes.
    explicit UserInterface(Demonstration* demonstration, FrameInspector* inspector = nullptr);

    // The overlay, then the control panel where shown (key m).
    void drawInfo();
    ControlPanel* controlPanel();
    TopLine topLine();
    // The lines under the top line, for what the inspector shows: the split's labels, the pass
    // times, the view. Each at a position in normalised device coordinates.
    struct OverlayText {
        float x, y;
        std::string text;
    };
    std::vector<OverlayText> inspectionLines();
    // The lower part's texts: the hint, or the controls help.
    static std::vector<OverlayText> lowerTexts(bool controls, int width, int height);

    // A text where the overlay draws it: its raster position in normalised device coordinates
    // and the box it covers in window pixels (bottom row 0, ends exclusive).
    struct PlacedText {
        float x, y;
        std::string text;
        int left, bottom, right, top;
    };
    // Every text of this frame's overlay: the top line, the inspector's lines, the lower part.
    std::vector<PlacedText> layout();

private:
    void drawInspectionBackdrop(const std::vector<PlacedText>& texts);
    void drawInspection(const std::vector<PlacedText>& texts);
};

// The texts at their positions in a window of that size, where they fit; otherwise moved just
// enough that none leaves the window or meets one placed before it.
std::vector<UserInterface::PlacedText>
placeTexts(const std::vector<UserInterface::OverlayText>& texts, int width, int height);

void drawBitmapString(float x, float y, const char* text);
void drawNoControls();
void drawControls();

void keyPressed(unsigned char key, int x, int y);
void mouseButtonPressed(int button, int state, int x, int y);
void mouseMotion(int x, int y);
void mousePassiveMotion(int x, int y);

// The function that draws the lower part of the overlay: drawNoControls or drawControls.
extern void (*pointerControls)();
