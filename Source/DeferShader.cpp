#include "DeferShader.h"

#include <algorithm>
#include <filesystem>
#include <utility>

static const char* const deferredPrograms = "Source/ShaderPrograms/DeferredShading/";

static std::string deferredProgram(const char* file) {
    return std::string(deferredPrograms) + file;
}

// The lights are summed in single floats: a half float keeps 11 significant bits, and at
// hundreds of overlapping lights each small contribution would be rounded away against the
// sum, where the forward programs add every light at full precision.
static const GLenum lightingFormat = GL_RGBA32F;

// Output locations a light primitive's vertex fills: gl_Position and the three of
// LightVaryings.glsl. Some compilers count each as four components, whatever its size.
static const int lightVertexOutputComponents = 4 * 4;

static bool rectangleBandsPreferred = false;

using shaderconstants::tilesOver;

void DeferShader::preferRectangleBands() { rectangleBandsPreferred = true; }

const DeferShader::LightBands& DeferShader::lightBands() {
    static const LightBands bands = [] {
        GLfloat lineWidths[2] = {1, 1};
        glGetFloatv(GL_ALIASED_LINE_WIDTH_RANGE, lineWidths);
        GLint maxVertices = 256, maxComponents = 1024; // the least a GL may offer
        glGetIntegerv(GL_MAX_GEOMETRY_OUTPUT_VERTICES, &maxVertices);
        glGetIntegerv(GL_MAX_GEOMETRY_TOTAL_OUTPUT_COMPONENTS, &maxComponents);
        const bool asLines = lineWidths[1] >= float(tileSize) && !rectangleBandsPreferred;
        const int vertices = asLines ? 2 : 4;
        // GPUs run geometry programs with small outputs best (some pack fewer runs together the
        // more each may emit), so a run draws a few rows and the instances draw the rest.
        const int perInstance =
            std::max(1, std::min({bandBudget, maxVertices / vertices,
                                  maxComponents / (vertices * lightVertexOutputComponents)}));
        return LightBands{asLines, vertices, perInstance};
    }();
    return bands;
}

std::string DeferShader::lightBandsInclude(bool asLines, int perInstance) {
    const int verticesPerBand = asLines ? 2 : 4;
    // The output size is a literal of its own: a layout qualifier takes no expression before
    // GLSL 4.40.
    return generatedInclude("Chosen by DeferShader::lightBands for this GL.", "LIGHTBANDS_GLSL",
                            {{"LIGHT_BANDS_AS_LINES", std::to_string(int(asLines))},
                             {"LIGHT_BAND_VERTICES", std::to_string(verticesPerBand)},
                             {"MAX_BANDS", std::to_string(perInstance)},
                             {"MAX_BAND_VERTICES", std::to_string(verticesPerBand * perInstance)}});
}

void DeferShader::defineLightBands(int perInstance) {
    const LightBands& bands = lightBands();
    if (perInstance <= 0)
        perInstance = bands.perInstance;
    const std::string text = lightBandsInclude(bands.asLines, perInstance);
    cgSetCompilerIncludeString(cg_Context, "LightBands.glsl", text.c_str());
}

// The rows per run that the light geometry programs try first: lightBands' choice, lowered for
// the states made later once a compiler has refused it.
static int bandsToTry = 0;

// A compiler may count a geometry program's outputs more dearly than the GL's limits say and
// refuse the program; it is then compiled for half as many rows per run, down to one, before
// its error stands. Only the local lights' program depends on the rows.
CGprogram DeferShader::loadLightGeometryProgram(const std::string& file) {
    if (bandsToTry == 0)
        bandsToTry = lightBands().perInstance;
    int rows = bandsToTry;
    for (; lightsUseTiles && rows > 1; rows /= 2) {
        defineLightBands(rows);
        if (CGprogram program = shaderProgFactory->tryLoadProgram(file, "main", GeometryProgram)) {
            bandsToTry = bandsPerInstance = rows;
            return program;
        }
    }
    defineLightBands(rows);
    bandsPerInstance = rows;
    return shaderProgFactory->loadProgram(file, "main", GeometryProgram);
}

// The geometry program of each light kind: the shape in which its lights reach the screen.
static const std::pair<LightKind, const char*> lightShapes[] = {
    {LightKind::Local, "gp_Billboard.cg"},
    {LightKind::Global, "gp_FullScreenQuad.cg"},
    {LightKind::Spot, "gp_Pyramid.cg"},
};

const LightKind* DeferShader::lightKindOf(const std::string& geometryProgramFile) {
    const std::string name = std::filesystem::path(geometryProgramFile).filename().string();
    for (const auto& shape : lightShapes)
        if (name == shape.second)
            return &shape.first;
    return nullptr;
}

DeferShader::DeferShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                         const std::string& fragmentProgramFile, const std::string& description,
                         const char* ambientProgramFile, const char* finalProgramFile,
                         const char* unlitFinalProgramFile)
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
    cgGLSetParameter4f(materialParam, ambientReflectance, diffuseReflectance, spotEdgeSoftness,
                       specularExponent);

    // One G-buffer and one lighting buffer for all deferred states, at the window's size.
    fboManager = FboManager::getInstance();
    window = Window::getInstance();
    gBuffer = fboManager->createFbo(FboManager::gBufferSlot, gBufferTextures, window->getWidth(),
                                    window->getHeight(), GL_TEXTURE_RECTANGLE, GL_NEAREST,
                                    GL_NEAREST, GL_RGBA16F, GL_RGBA);
    sceneColorTex = gBuffer->getTex(0);
    scenePosTex = gBuffer->getTex(1);
    sceneNormalTex = gBuffer->getTex(2);
    lightingFbo = fboManager->createFbo(FboManager::lightingSlot, 1, window->getWidth(),
                                        window->getHeight(), GL_TEXTURE_RECTANGLE, GL_NEAREST,
                                        GL_NEAREST, lightingFormat, GL_RGBA);
    lightingTex = lightingFbo->getTex(0);
    // The light passes are depth-tested against the objects' depth, so that a light's
    // primitive skips the pixels whose surface lies beyond the light's reach.
    // The last pass reads the objects' depth, to hand it to the window.
    const GLuint sceneDepthTex = gBuffer->useDepthTexture();
    lightingFbo->shareDepth(*gBuffer);
    // The farthest and nearest object depth of each tile of the screen.
    tileDepthFbo = fboManager->createFbo(
        FboManager::tileDepthSlot, 1, tilesOver(window->getWidth()), tilesOver(window->getHeight()),
        GL_TEXTURE_RECTANGLE, GL_NEAREST, GL_NEAREST, GL_RG32F, GL_RG);

    ambientVertexProgram = shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg",
                                                          "main", VertexProgram);
    ambientFragmentProgram = shaderProgFactory->loadProgram(deferredProgram(ambientProgramFile),
                                                            "main", FragmentProgram);
    ambientSceneColorParam = cgGetNamedParameter(ambientFragmentProgram, "texSceneColor");
    cgGLSetTextureParameter(ambientSceneColorParam, sceneColorTex);

    // Local lights are drawn over the screen tiles they can reach; the others cover the whole
    // screen or their own volume and have no use for the tiles: their states neither compile
    // nor run the tile pass.
    const LightKind* kind = lightKindOf(geometryProgramFile);
    lightsUseTiles = kind && *kind == LightKind::Local;
    lightGeometryProgram = loadLightGeometryProgram(geometryProgramFile);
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
    texSceneDepthParam = cgGetNamedParameter(texProgram, "texSceneDepth");
    cgGLSetTextureParameter(texSceneDepthParam, sceneDepthTex);

    unlitProgram = shaderProgFactory->loadProgram(deferredProgram(unlitFinalProgramFile), "main",
                                                  FragmentProgram);
    unlitSceneColorParam = cgGetNamedParameter(unlitProgram, "texSceneColor");
    cgGLSetTextureParameter(unlitSceneColorParam, sceneColorTex);
    unlitSceneDepthParam = cgGetNamedParameter(unlitProgram, "texSceneDepth");
    cgGLSetTextureParameter(unlitSceneDepthParam, sceneDepthTex);
}

void DeferShader::setNumLights(unsigned short count) { numLights = count; }

// The off-screen targets take the window's size: a window manager may resize the window, and a
// full-screen window that game mode could not give is first made as large as the whole X
// screen, then fitted to one monitor. They are resized in place, so that every state keeps the
// same targets and texture names. A minimised window keeps them as they are.
void DeferShader::followWindowSize() {
    const int width = window->getWidth(), height = window->getHeight();
    if (width <= 0 || height <= 0 || (width == gBuffer->width && height == gBuffer->height))
        return;
    gBuffer->resize(width, height);
    lightingFbo->resize(width, height);
    tileDepthFbo->resize(tilesOver(width), tilesOver(height));
}

void DeferShader::activate() {
    followWindowSize();
    gBuffer->bind(gBufferTextures);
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

// A pass over the whole viewport: the pass-through vertex program and `fragmentProgram`,
// switched on for the draw and off again.
void DeferShader::drawFullScreen(CGprogram fragmentProgram) {
    fullScreenQuad->draw(ambientVertexProgram, fragmentProgram);
}

// Fills every pixel of the current target with the ambient term of the G-buffer's colour
// (blending is off).
void DeferShader::drawAmbientScene() {
    cgGLEnableTextureParameter(ambientSceneColorParam);
    drawFullScreen(ambientFragmentProgram);
    cgGLDisableTextureParameter(ambientSceneColorParam);
}

// One fragment per screen tile: the farthest and nearest depth of its objects. A scissor that
// limits the frame to part of the window is in window pixels, not tiles, so it is off here:
// tiles outside the part keep whatever the G-buffer holds there, and only pixels outside it,
// which the scissor drops, use them.
void DeferShader::drawTileDepth() {
    glPushAttrib(GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    tileDepthFbo->bind(1);
    cgGLEnableTextureParameter(tileScenePosParam);
    drawFullScreen(tileDepthProgram);
    cgGLDisableTextureParameter(tileScenePosParam);
    tileDepthFbo->unbind();
    glPopAttrib();
}

// The light pass: additive blending, the G-buffer textures and the three light programs on,
// the lights drawn, and all of it switched off again. The depth test (greater or equal against
// the objects' depth) is on for the draw and stays on, back at the frame's function. Lights that
// read the tiles are drawn as lines one tile row wide, in a viewport of whole tiles, and in as many
// instances as the screen's tile rows need (LightPrimitive.glsl), or as rectangles where the GL's
// lines are narrower.
void DeferShader::drawLights(CGprogram fragmentProgram) {
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GEQUAL);
    cgGLEnableTextureParameter(lightSceneColorParam);
    cgGLEnableTextureParameter(lightScenePosParam);
    cgGLEnableTextureParameter(lightSceneNormalParam);
    if (lightsUseTiles)
        cgGLEnableTextureParameter(lightTileDepthParam);
    cgGLBindProgram(ambientVertexProgram);
    cgGLBindProgram(lightGeometryProgram);
    cgGLBindProgram(fragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(geometryProfile);
    cgGLEnableProfile(fragmentProfile);
    if (lightsUseTiles) {
        // The targets may have followed the window since this state last drew.
        cgGLSetParameter2f(lightScreenSizeParam, float(gBuffer->width), float(gBuffer->height));
        const LightBands& bands = lightBands();
        if (bands.asLines)
            glLineWidth(float(tileSize));
        glViewport(0, 0, tileDepthFbo->width * tileSize, tileDepthFbo->height * tileSize);
        const int instances = (tileDepthFbo->height + bandsPerInstance - 1) / bandsPerInstance;
        lightGeometry->draw(0, numLights, instances);
        glViewport(0, 0, lightingFbo->width, lightingFbo->height);
        if (bands.asLines)
            glLineWidth(1.0f);
    } else {
        lightGeometry->draw(0, numLights);
    }
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(geometryProfile);
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableTextureParameter(lightSceneColorParam);
    cgGLDisableTextureParameter(lightScenePosParam);
    cgGLDisableTextureParameter(lightSceneNormalParam);
    if (lightsUseTiles)
        cgGLDisableTextureParameter(lightTileDepthParam);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
}

// The lighting phase. The lighting buffer renders against the G-buffer's depth, which holds
// the objects; depth writes stay off. The tile and ambient passes cover the whole screen and
// run without the depth test, which would only cost them a read per pixel. The ambient pass
// replaces every pixel, so the buffer needs no clearing. The light primitives lie at the
// farthest depth their light reaches (the far plane where they cover the whole screen), so the
// depth test drops every pixel whose surface lies beyond, before the light's fragment program
// runs. Without lights, the tiles and the lighting buffer are left alone: the last pass, a
// program of its own, takes the ambient term from the G-buffer's colour itself, two full-screen
// passes fewer. (One program for both, choosing by a parameter, would cost the frames with
// lights: a software rasteriser runs both sides of such a branch, texture reads included.)
void DeferShader::deactivate() {
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    // The frame loop leaves the last object's texture on; it is no input of the lighting.
    cgGLDisableTextureParameter(texColorParam);
    gBuffer->unbind();
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    const bool lit = numLights > 0;
    if (lit) {
        if (lightsUseTiles)
            drawTileDepth();
        lightingFbo->bind(1);
        drawAmbientScene();
        drawLights(lightFragmentProgram);
        glDisable(GL_DEPTH_TEST);
        lightingFbo->unbind();
    }

    // The last pass replaces the window's colour (blending is off) and writes the objects'
    // depth, pixel for pixel over the G-buffer's size: the depth test is on for the writes
    // only.
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, gBuffer->width, gBuffer->height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    const CGparameter inputs[] = {lit ? texParam : unlitSceneColorParam,
                                  lit ? texSceneDepthParam : unlitSceneDepthParam};
    for (CGparameter input : inputs)
        cgGLEnableTextureParameter(input);
    drawFullScreen(lit ? texProgram : unlitProgram);
    for (CGparameter input : inputs)
        cgGLDisableTextureParameter(input);
    glDepthFunc(GL_LEQUAL);
    glPopAttrib();
}

void DeferShader::redrawLights(Fbo* target, CGprogram fragmentProgram) {
    target->bind(1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    drawLights(fragmentProgram);
    glDepthMask(GL_TRUE);
    target->unbind();
}

DeferGoochShader::DeferGoochShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                                   const std::string& fragmentProgramFile,
                                   const std::string& description)
    : DeferShader(lightGeometry, geometryProgramFile, fragmentProgramFile, description,
                  "fp_AmbientGooch.cg", "fp_Tex.cg", "fp_TexUnlit.cg") {}
