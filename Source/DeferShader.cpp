#include "DeferShader.h"

static const char* const deferredPrograms = "Source/ShaderPrograms/DeferredShading/";

static std::string deferredProgram(const char* file) {
    return std::string(deferredPrograms) + file;
}

// The lights are summed in single floats: a half float keeps 11 significant bits, and at
// hundreds of overlapping lights each small contribution would be rounded away against the
// sum, where the forward programs add every light at full precision.
static const GLenum lightingFormat = GL_RGBA32F_ARB;

// Tile rows that one instance of a light draws: MAX_BANDS of LightPrimitive.glsl.
static const int maxBandsPerInstance = 36;

DeferShader::DeferShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                         const std::string& fragmentProgramFile, const std::string& description,
                         const char* ambientProgramFile, const char* finalProgramFile)
    : ShadingState(description), lightGeometry(lightGeometry) {
    shaderProgFactory = ShaderProgFactory::getInstance();
    fullScreenQuad = FullScreenQuad::getInstance();

    gBufferVertexProgram = shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg",
                                                          "main", VertexProgram);
    gBufferFragmentProgram =
        shaderProgFactory->loadProgram(deferredProgram("fp_Gbuffer.cg"), "main", FragmentProgram);
    alphaRejectParam = cgGetNamedParameter(gBufferFragmentProgram, "alphaReject");
    materialParam = cgGetNamedParameter(gBufferFragmentProgram, "material");
    texColorParam = cgGetNamedParameter(gBufferFragmentProgram, "texColor");
    cgGLSetParameter1f(alphaRejectParam, 0.0f);
    cgGLSetParameter4f(materialParam, 0.5f, 1.0f, 0.5f, 16.0f);

    // One G-buffer and one lighting buffer for all deferred states, at the window's size.
    fboManager = FboManager::getInstance();
    window = Window::getInstance();
    gBuffer = fboManager->createFbo(FboManager::gBufferSlot, 3, window->getWidth(),
                                    window->getHeight(), GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST,
                                    GL_NEAREST, GL_RGBA16F_ARB, GL_RGBA);
    sceneColorTex = gBuffer->getTex(0);
    scenePosTex = gBuffer->getTex(1);
    sceneNormalTex = gBuffer->getTex(2);
    lightingFbo = fboManager->createFbo(FboManager::lightingSlot, 1, window->getWidth(),
                                        window->getHeight(), GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST,
                                        GL_NEAREST, lightingFormat, GL_RGBA);
    lightingTex = lightingFbo->getTex(0);
    // The light passes are depth-tested against the objects' depth, so that a light's
    // primitive skips the pixels whose surface lies beyond the light's reach.
    lightingFbo->shareDepth(*gBuffer);
    // The farthest and nearest object depth of each tile of the screen.
    tileDepthFbo = fboManager->createFbo(
        FboManager::tileDepthSlot, 1, (window->getWidth() + tileSize - 1) / tileSize,
        (window->getHeight() + tileSize - 1) / tileSize, GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST,
        GL_NEAREST, GL_RG32F, GL_RG);

    ambientVertexProgram = shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg",
                                                          "main", VertexProgram);
    ambientFragmentProgram = shaderProgFactory->loadProgram(deferredProgram(ambientProgramFile),
                                                            "main", FragmentProgram);
    ambientSceneColorParam = cgGetNamedParameter(ambientFragmentProgram, "texSceneColor");
    cgGLSetTextureParameter(ambientSceneColorParam, sceneColorTex);

    lightGeometryProgram =
        shaderProgFactory->loadProgram(geometryProgramFile, "main", GeometryProgram);
    lightFragmentProgram =
        shaderProgFactory->loadProgram(fragmentProgramFile, "main", FragmentProgram);
    lightSceneColorParam = cgGetNamedParameter(lightFragmentProgram, "texSceneColor");
    lightScenePosParam = cgGetNamedParameter(lightFragmentProgram, "texScenePos");
    lightSceneNormalParam = cgGetNamedParameter(lightFragmentProgram, "texSceneNormal");
    cgGLSetTextureParameter(lightSceneColorParam, sceneColorTex);
    cgGLSetTextureParameter(lightScenePosParam, scenePosTex);
    cgGLSetTextureParameter(lightSceneNormalParam, sceneNormalTex);
    lightTileDepthParam = cgGetNamedParameter(lightGeometryProgram, "texTileDepth");
    lightScreenSizeParam = cgGetNamedParameter(lightGeometryProgram, "screenSize");
    cgGLSetTextureParameter(lightTileDepthParam, tileDepthFbo->getTex(0));
    cgGLSetParameter2f(lightScreenSizeParam, float(gBuffer->width), float(gBuffer->height));
    // Lights that cover the whole screen, or their own volume, have no use for the tiles: their
    // states neither compile nor run the tile pass.
    lightsUseTiles = cgIsParameterReferenced(lightTileDepthParam);
    if (lightsUseTiles) {
        tileDepthProgram = shaderProgFactory->loadProgram(deferredProgram("fp_TileDepth.cg"),
                                                          "main", FragmentProgram);
        tileScenePosParam = cgGetNamedParameter(tileDepthProgram, "texScenePos");
        cgGLSetTextureParameter(tileScenePosParam, scenePosTex);
    }

    texProgram =
        shaderProgFactory->loadProgram(deferredProgram(finalProgramFile), "main", FragmentProgram);
    texParam = cgGetNamedParameter(texProgram, "tex");
    cgGLSetTextureParameter(texParam, lightingTex);
}

void DeferShader::setNumLights(unsigned short count) { numLights = count; }

void DeferShader::activate() {
    gBuffer->bind(3);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cgGLBindProgram(gBufferVertexProgram);
    cgGLBindProgram(gBufferFragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
}

void DeferShader::enableTexColor(GLuint texture) {
    cgGLSetTextureParameter(texColorParam, texture);
    cgGLEnableTextureParameter(texColorParam);
}

void DeferShader::disableTexColor() { cgGLDisableTextureParameter(texColorParam); }

// Rejection happens in the G-buffer program, which discards below a positive threshold.
void DeferShader::enableAlphaReject(float threshold) {
    cgGLSetParameter1f(alphaRejectParam, threshold);
}

void DeferShader::disableAlphaReject() { cgGLSetParameter1f(alphaRejectParam, 0.0f); }

// Fills every pixel of the current target with the ambient term of the G-buffer's colour
// (blending is off). Leaves the vertex and fragment profiles enabled: the pass-through vertex
// program is also the light pass's.
void DeferShader::drawAmbientScene() {
    cgGLEnableTextureParameter(ambientSceneColorParam);
    cgGLBindProgram(ambientVertexProgram);
    cgGLBindProgram(ambientFragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    fullScreenQuad->draw();
    cgGLDisableTextureParameter(ambientSceneColorParam);
}

// One fragment per screen tile: the farthest and nearest depth of its objects. Leaves the
// vertex and fragment profiles enabled, as the ambient pass finds them.
void DeferShader::drawTileDepth() {
    tileDepthFbo->bind(1);
    cgGLEnableTextureParameter(tileScenePosParam);
    cgGLBindProgram(ambientVertexProgram);
    cgGLBindProgram(tileDepthProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
    fullScreenQuad->draw();
    cgGLDisableTextureParameter(tileScenePosParam);
    tileDepthFbo->unbind();
}

// The light pass: fragment stage off (the ambient vertex program stays), additive blending,
// the G-buffer textures and the light programs on, the lights drawn and everything but the
// vertex stage switched off again. Lights that read the tiles are drawn as lines one tile row
// wide, in a viewport of whole tiles, and in as many instances as the screen's tile rows need
// (LightPrimitive.glsl).
void DeferShader::drawLights() {
    cgGLDisableProfile(fragmentProfile);
    glEnable(GL_BLEND);
    cgGLEnableTextureParameter(lightSceneColorParam);
    cgGLEnableTextureParameter(lightScenePosParam);
    cgGLEnableTextureParameter(lightSceneNormalParam);
    if (lightsUseTiles)
        cgGLEnableTextureParameter(lightTileDepthParam);
    cgGLBindProgram(lightGeometryProgram);
    cgGLBindProgram(lightFragmentProgram);
    cgGLEnableProfile(geometryProfile);
    cgGLEnableProfile(fragmentProfile);
    if (lightsUseTiles) {
        glLineWidth(float(tileSize));
        glViewport(0, 0, tileDepthFbo->width * tileSize, tileDepthFbo->height * tileSize);
        const int instances =
            (tileDepthFbo->height + maxBandsPerInstance - 1) / maxBandsPerInstance;
        lightGeometry->draw(0, numLights, instances);
        glViewport(0, 0, lightingFbo->width, lightingFbo->height);
        glLineWidth(1.0f);
    } else {
        lightGeometry->draw(0, numLights);
    }
    cgGLDisableProfile(geometryProfile);
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableTextureParameter(lightSceneColorParam);
    cgGLDisableTextureParameter(lightScenePosParam);
    cgGLDisableTextureParameter(lightSceneNormalParam);
    if (lightsUseTiles)
        cgGLDisableTextureParameter(lightTileDepthParam);
    glDisable(GL_BLEND);
}

// The lighting phase. The lighting buffer renders against the G-buffer's depth, which holds
// the objects; depth writes stay off. The passes that cover the whole screen (tiles, ambient,
// final) run without the depth test, which would only cost them a read per pixel. The ambient
// pass replaces every pixel, so the buffer needs no clearing. The light primitives lie at the
// farthest depth their light reaches (the far plane where they cover the whole screen), so the
// depth test drops every pixel whose surface lies beyond, before the light's fragment program
// runs.
void DeferShader::deactivate() {
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    gBuffer->unbind();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    if (lightsUseTiles && numLights > 0)
        drawTileDepth();
    lightingFbo->bind(1);
    drawAmbientScene();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GEQUAL);
    drawLights();
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    lightingFbo->unbind();

    // Blending is off: the last pass replaces every window pixel.
    cgGLEnableTextureParameter(texParam);
    cgGLBindProgram(texProgram);
    cgGLEnableProfile(fragmentProfile);
    fullScreenQuad->draw();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableTextureParameter(texParam);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);

    // The objects' depth lives in the G-buffer; the window gets it so that the light sprites
    // drawn next hide behind objects, as they do in a forward frame.
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, gBuffer->framebuffer);
    glBlitFramebufferEXT(0, 0, gBuffer->width, gBuffer->height, 0, 0, window->getWidth(),
                         window->getHeight(), GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, 0);
}

DeferGoochShader::DeferGoochShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                                   const std::string& fragmentProgramFile,
                                   const std::string& description)
    : DeferShader(lightGeometry, geometryProgramFile, fragmentProgramFile, description,
                  "fp_AmbientGooch.cg", "fp_Tex.cg") {}
