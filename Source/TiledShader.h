#pragma once

#include "FboManager.h"
#include "FullScreenQuad.h"
#include "ShaderConstants.h"
#include "ShadingStateTable.h"
#include "TradShader.h"
#include "Window.h"

// Base of the twelve tiled forward states: forward shading whose fragment program loops only
// over the lights listed for its pixel's screen tile. A frame: the lights into eye space (as
// for the traditional states, by transform feedback into texture buffers); the depth pre-pass
// of the objects, the alpha-tested ones with their alpha rejection; each tile's depth range
// from it; the light assignment, each light drawn as one rectangle over the tiles its bounds
// touch, one pixel per tile, appending its index to the list of every tile whose depth range
// it can reach (image atomics, GL 4.2); then the objects, shaded once each.
class TiledShader : public TradShader {
public:
    // A list has room for every light, so that none is ever dropped.
    static constexpr int listCapacity =
        shaderconstants::tileListColumns * shaderconstants::tileListRows;

    LightKind lightKind;
    Window* window;
    FullScreenQuad* fullScreenQuad;
    Fbo* tileDepthFbo;    // each tile's farthest and nearest depth of the pre-pass
    GLuint sceneDepthTex; // the pre-pass depth, copied from the frame's depth buffer
    GLuint tileCountsTex; // each tile's number of lights listed (R32UI, a texel a tile)
    GLuint tileListsTex;  // the lists, a block of listCapacity texels a tile (R16UI)
    GLuint zeroCounts;    // a pixel buffer of zeros, that clears the counts on the GL
    int tilesX = 0, tilesY = 0;
    int sceneDepthWidth = 0, sceneDepthHeight = 0;
    CGprogram noTransformProgram;
    CGprogram tileDepthProgram;
    CGparameter tileSceneDepthParam;
    CGprogram lightTilesProgram; // the light kind's assignment geometry program
    CGparameter lightTilesTileDepthParam;
    CGparameter lightTilesScreenSizeParam;
    CGprogram assignProgram;
    CGparameter assignTileDepthParam;
    CGparameter assignScreenSizeParam;
    CGprogram alphaDepthProgram; // the alpha-tested objects in the pre-pass
    CGparameter alphaTexColorParam;

    // The bytes of the light lists and counts at a window of this size.
    static size_t listMemory(int width, int height);

    void activate() override;
    void deactivate() override;
    void enableTexColor(GLuint texture) override;
    void disableTexColor() override;
    // Without lights the lists are empty whatever the depths: no pre-pass, no tiles.
    bool depthPrepass() const override { return numLights > 0; }
    bool depthPrepassAlphaTested() const override { return true; }
    void depthPrepassDone(FramePassObserver* passes) override;

    // The tile depths and the light lists of this frame, from the depth buffer the pre-pass
    // filled; leaves the lists bound for reading (image units 0 and 1).
    void assignLights(FramePassObserver* passes = nullptr);

protected:
    TiledShader(unsigned short maxLights, Geometry* lightGeometry,
                const std::string& fragmentProgramFile, const std::string& description,
                LightKind lightKind);

private:
    bool inPrepass = false;
    void followWindowSize();
    void drawFullScreen(CGprogram fragmentProgram);
};
