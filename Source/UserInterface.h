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
    // The lines under the top line, for what the inspector shows: the halves' labels, the pass
    // times, the view. Each at a position in normalised device coordinates.
    struct OverlayText {
        float x, y;
        std::string text;
    };
    std::vector<OverlayText> inspectionLines();

private:
    void drawInspectionBackdrop(const std::vector<OverlayText>& lines);
    void drawInspection(const std::vector<OverlayText>& lines);
};

void drawBitmapString(float x, float y, const char* text);
void drawNoControls();
void drawControls();

void keyPressed(unsigned char key, int x, int y);
void mouseButtonPressed(int button, int state, int x, int y);
void mouseMotion(int x, int y);
void mousePassiveMotion(int x, int y);

// The function that draws the lower part of the overlay: drawNoControls or drawControls.
extern void (*pointerControls)();
