#pragma once

#include "FboManager.h"
#include "FullScreenQuad.h"
#include "Geometry.h"
#include "ShaderConstants.h"
#include "ShaderProgFactory.h"
#include "ShadingState.h"
#include "ShadingStateTable.h"
#include "Window.h"

// Base of the twelve deferred states. Object phase (activate ... deactivate): every object is
// drawn into the G-buffer (colour; eye depth and material; normal). Lighting phase (deactivate): an
// ambient full-screen pass fills the floating-point lighting buffer, then every light is drawn as
// one point that the state's geometry program expands over the screen region the light reaches, and
// the light fragment program's contribution is added by blending. A last full-screen pass writes
// the sum and the scene's depth (for the light sprites) to the window; in a frame without
// lights, the ambient term itself, with no pass into the lighting buffer.
class DeferShader : public ShadingState {
public:
    // The G-buffer's colour textures: scene colour; the eye depth, split in two half floats,
    // with the material values (named scenePosTex and "texScenePos" after the position the
    // light programs rebuild from it); normal.
    static constexpr int gBufferTextures = 3;

    // Pixels along a screen tile's side, and so the width of the lines that local lights are
    // drawn as.
    static constexpr int tileSize = shaderconstants::tileSize;

    // How the local lights' tile rows reach the rasteriser on this GL, chosen once: as lines a
    // tile wide where the GL draws lines that wide, else as rectangles of two triangles; and
    // how many rows one run of the geometry program emits at most: a small budget, which GPUs
    // run well, within the GL's output limits. The rest of the screen's rows are more instances.
    struct LightBands {
        bool asLines;
        int verticesPerBand;
        int perInstance;
    };
    static constexpr int bandBudget = 8;
    static const LightBands& lightBands();
    // Draws the bands as rectangles even where the GL draws wide lines, so that the benchmark
    // can measure one way against the other. Takes effect before the first deferred state.
    static void preferRectangleBands();
    // Hands the bands to the shader programs as the include file "LightBands.glsl", which the
    // light geometry programs need, with `perInstance` rows per run (lightBands' by default).
    static void defineLightBands(int perInstance = 0);
    // The text of that include file for bands as lines or rectangles, `perInstance` rows per run.
    static std::string lightBandsInclude(bool asLines, int perInstance);

    // The light kind a light geometry program file draws (its name decides), or null for a
    // file that is none of the three.
    static const LightKind* lightKindOf(const std::string& geometryProgramFile);

    unsigned short numLights;
    Window* window;
    ShaderProgFactory* shaderProgFactory;
    FullScreenQuad* fullScreenQuad;
    CGparameter alphaRejectParam;
    Geometry* lightGeometry;
    FboManager* fboManager;
    Fbo* gBuffer;
    CGprogram gBufferVertexProgram;
    CGprogram gBufferFragmentProgram;
    GLuint sceneColorTex;
    GLuint scenePosTex;
    GLuint sceneNormalTex;
    CGparameter materialParam;
    CGparameter texColorParam;
    CGprogram ambientVertexProgram;
    CGprogram ambientFragmentProgram;
    CGparameter ambientSceneColorParam;
    CGprogram lightGeometryProgram;
    CGprogram lightFragmentProgram;
    CGparameter lightSceneColorParam;
    CGparameter lightScenePosParam;
    CGparameter lightSceneNormalParam;
    Fbo* lightingFbo;
    CGprogram texProgram; // the last pass, from the lighting buffer to the window
    CGparameter texParam;
    CGparameter texSceneDepthParam;
    // The last pass of a frame without lights: the ambient term from the G-buffer to the window.
    CGprogram unlitProgram;
    CGparameter unlitSceneColorParam;
    CGparameter unlitSceneDepthParam;
    GLuint lightingTex;
    // Each screen tile's depth range, so that the light programs skip tiles out of reach.
    Fbo* tileDepthFbo;
    CGprogram tileDepthProgram = nullptr; // only where the lights use the tiles
    CGparameter tileScenePosParam = nullptr;
    CGparameter lightTileDepthParam;
    CGparameter lightScreenSizeParam;
    // Local lights read the tiles and are drawn in tile-row bands, in instances; spot and
    // global lights cover their volume or the whole screen in one run each.
    bool lightsUseTiles;
    // The rows one run of this state's light geometry program emits at most: the program was
    // compiled for it (lightBands' choice, or fewer where the compiler refused that many).
    int bandsPerInstance = 0;

    void activate() override;
    void deactivate() override;
    void enableTexColor(GLuint texture) override;
    void disableTexColor() override;
    void enableAlphaReject(float threshold) override;
    void disableAlphaReject() override;
    void setNumLights(unsigned short count) override;

    // Fills every pixel of the current target with the ambient term (blending off).
    void drawAmbientScene();
    void drawTileDepth();

    // Draws this frame's lights once more as its light pass drew them (the same primitives, the
    // same depth test against the G-buffer, the same tiles), with `fragmentProgram` in the
    // light program's place, adding into `target`, which must share the G-buffer's depth and
    // which this clears first. With a program that writes one, each pixel gets the number of
    // light fragments that shaded it. Call it after the frame, before the next one.
    void redrawLights(Fbo* target, CGprogram fragmentProgram);

protected:
    // The ambient and final programs are files in the deferred program folder: the plain
    // ambient term, a copy of the lighting buffer and, for frames without lights, the ambient
    // term straight to the window, unless a model brings its own.
    DeferShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                const std::string& fragmentProgramFile, const std::string& description,
                const char* ambientProgramFile = "fp_Ambient.cg",
                const char* finalProgramFile = "fp_Copy.cg",
                const char* unlitFinalProgramFile = "fp_CopyUnlit.cg");

    void drawLights(CGprogram fragmentProgram);
    void drawFullScreen(CGprogram fragmentProgram);

private:
    CGprogram loadLightGeometryProgram(const std::string& file);
    void followWindowSize();
};

// Base of the three deferred Gooch states: a cool-toned ambient pass, and Gooch's final
// mapping of the summed light on its way to the window.
class DeferGoochShader : public DeferShader {
protected:
    DeferGoochShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                     const std::string& fragmentProgramFile, const std::string& description);
};
