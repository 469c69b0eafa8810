#include "TiledShader.h"

#include <vector>

static const char* const tiledPrograms = "Source/ShaderPrograms/TiledShading/";

static std::string tiledProgram(const char* file) { return std::string(tiledPrograms) + file; }

using shaderconstants::tilesOver;

// The assignment geometry program of each light kind.
static const char* lightTilesFile(LightKind kind) {
    switch (kind) {
    case LightKind::Local:
        return "gp_LightTilesLocal.cg";
    case LightKind::Spot:
        return "gp_LightTilesSpot.cg";
    case LightKind::Global:
        break;
    }
    return "gp_LightTilesGlobal.cg";
}

size_t TiledShader::listMemory(int width, int height) {
    const size_t tiles = size_t(tilesOver(width)) * size_t(tilesOver(height));
    return tiles * (listCapacity * sizeof(GLushort) + sizeof(GLuint));
}

TiledShader::TiledShader(unsigned short maxLights, Geometry* lightGeometry,
                         const std::string& fragmentProgramFile, const std::string& description,
                         LightKind lightKind)
    : TradShader(maxLights, lightGeometry, fragmentProgramFile, description,
                 lightKind == LightKind::Spot,
                 lightKind == LightKind::Spot ? spotEdgeSoftness : pointLightSpotEdgeSoftness),
      lightKind(lightKind) {
    window = Window::getInstance();
    fullScreenQuad = FullScreenQuad::getInstance();
    // One tile depth target for the twelve states, at the window's tiles.
    tileDepthFbo = FboManager::getInstance()->createFbo(
        FboManager::tiledTileDepthSlot, 1, tilesOver(window->getWidth()),
        tilesOver(window->getHeight()), GL_TEXTURE_RECTANGLE, GL_NEAREST, GL_NEAREST, GL_RG32F,
        GL_RG);

    // The depth copy, the counts and the lists: the state's own, sized by followWindowSize.
    glGenTextures(1, &sceneDepthTex);
    glGenTextures(1, &tileCountsTex);
    glGenTextures(1, &tileListsTex);
    glGenBuffers(1, &zeroCounts);
    glBindTexture(GL_TEXTURE_RECTANGLE, sceneDepthTex);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    for (GLuint texture : {tileCountsTex, tileListsTex}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    followWindowSize();

    ShaderProgFactory* factory = shaderProgFactory;
    noTransformProgram =
        factory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg", "main", VertexProgram);
    tileDepthProgram =
        factory->loadProgram(tiledProgram("fp_TileDepth.cg"), "main", FragmentProgram);
    tileSceneDepthParam = cgGetNamedParameter(tileDepthProgram, "texSceneDepth");
    cgGLSetTextureParameter(tileSceneDepthParam, sceneDepthTex);
    lightTilesProgram =
        factory->loadProgram(tiledProgram(lightTilesFile(lightKind)), "main", GeometryProgram);
    lightTilesTileDepthParam = cgGetNamedParameter(lightTilesProgram, "texTileDepth");
    lightTilesScreenSizeParam = cgGetNamedParameter(lightTilesProgram, "screenSize");
    cgGLSetTextureParameter(lightTilesTileDepthParam, tileDepthFbo->getTex(0));
    assignProgram =
        factory->loadProgram(tiledProgram("fp_AssignLights.cg"), "main", FragmentProgram);
    assignTileDepthParam = cgGetNamedParameter(assignProgram, "texTileDepth");
    assignScreenSizeParam = cgGetNamedParameter(assignProgram, "screenSize");
    cgGLSetTextureParameter(assignTileDepthParam, tileDepthFbo->getTex(0));
    alphaDepthProgram =
        factory->loadProgram(tiledProgram("fp_AlphaDepth.cg"), "main", FragmentProgram);
    alphaTexColorParam = cgGetNamedParameter(alphaDepthProgram, "texColor");
}

// The textures follow the window's size, as the deferred states' targets do (resized in place,
// the same names).
void TiledShader::followWindowSize() {
    const int width = window->getWidth(), height = window->getHeight();
    if (width <= 0 || height <= 0)
        return;
    const int x = tilesOver(width), y = tilesOver(height);
    if (x == tilesX && y == tilesY && width == sceneDepthWidth && height == sceneDepthHeight)
        return;
    tilesX = x;
    tilesY = y;
    sceneDepthWidth = width;
    sceneDepthHeight = height;
    tileDepthFbo->resize(x, y);
    glBindTexture(GL_TEXTURE_RECTANGLE, sceneDepthTex);
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_DEPTH_COMPONENT24, width, height, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glBindTexture(GL_TEXTURE_2D, tileCountsTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R32UI, x, y, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, nullptr);
    glBindTexture(GL_TEXTURE_2D, tileListsTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, x * shaderconstants::tileListColumns,
                 y * shaderconstants::tileListRows, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    const std::vector<GLuint> zeros(size_t(x) * size_t(y), 0u);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, zeroCounts);
    glBufferData(GL_PIXEL_UNPACK_BUFFER, GLsizeiptr(zeros.size() * sizeof(GLuint)), zeros.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

// The lights into eye space, then the pre-pass's programs: the objects' vertex program, and
// for the alpha-tested objects a fragment program that gives only the texture's alpha.
// Without lights, the lit pass follows at once, over the empty lists.
void TiledShader::activate() {
    followWindowSize();
    lightsObjToEye();
    if (!depthPrepass()) {
        depthPrepassDone(nullptr);
        return;
    }
    inPrepass = true;
    cgGLBindProgram(objToEyeProgram);
    cgGLBindProgram(alphaDepthProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
}

void TiledShader::enableTexColor(GLuint texture) {
    const CGparameter param = inPrepass ? alphaTexColorParam : texColorParam;
    cgGLSetTextureParameter(param, texture);
    cgGLEnableTextureParameter(param);
}

void TiledShader::disableTexColor() {
    cgGLDisableTextureParameter(inPrepass ? alphaTexColorParam : texColorParam);
}

void TiledShader::drawFullScreen(CGprogram fragmentProgram) {
    fullScreenQuad->draw(noTransformProgram, fragmentProgram);
}

// The lists are then read by the lit pass: its programs on, as the traditional states have
// them, with the lists bound for reading.
void TiledShader::depthPrepassDone(FramePassObserver* passes) {
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableTextureParameter(alphaTexColorParam);
    inPrepass = false;
    assignLights(passes);
    cgGLEnableTextureParameter(tboLightPosParam);
    cgGLEnableTextureParameter(tboLightColorParam);
    if (tboSpotDirParam)
        cgGLEnableTextureParameter(tboSpotDirParam);
    cgGLBindProgram(objToEyeProgram);
    cgGLBindProgram(fragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
}

// Every pass here covers whole tiles or the whole screen and writes no depth: the depth test,
// the scissor (a split frame limits the frame to part of the window, in pixels, not tiles) and
// the colour writes of the assignment are off, and all comes back as it was.
void TiledShader::assignLights(FramePassObserver* passes) {
    const auto begin = [passes](FramePass pass) {
        if (passes)
            passes->passBegins(pass);
    };
    const auto end = [passes](FramePass pass) {
        if (passes)
            passes->passEnds(pass);
    };
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT |
                 GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    const bool lit = numLights > 0;

    if (lit) {
        begin(FramePass::TileDepths);
        // The pre-pass depth, copied from the frame's depth buffer for the tile pass to read.
        glBindTexture(GL_TEXTURE_RECTANGLE, sceneDepthTex);
        glCopyTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, 0, 0, sceneDepthWidth, sceneDepthHeight);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
        tileDepthFbo->bind(1);
        cgGLEnableTextureParameter(tileSceneDepthParam);
        drawFullScreen(tileDepthProgram);
        cgGLDisableTextureParameter(tileSceneDepthParam);
        tileDepthFbo->unbind();
        end(FramePass::TileDepths);
    }

    begin(FramePass::LightAssignment);
    // Clear the counts. The last frame's lit pass read them as images: its reads must be done
    // before the upload overwrites them.
    glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, zeroCounts);
    glBindTexture(GL_TEXTURE_2D, tileCountsTex);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tilesX, tilesY, GL_RED_INTEGER, GL_UNSIGNED_INT,
                    nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPopClientAttrib();

    if (lit) {
        // Each light's rectangle over the tile grid, one pixel a tile, in the frame's target
        // with its colour writes off: the fragments' only effect is on the lists. Two image
        // accesses of the same tile by different lights are ordered by the atomic counter.
        glBindImageTexture(0, tileCountsTex, 0, GL_FALSE, 0, GL_READ_WRITE, GL_R32UI);
        glBindImageTexture(1, tileListsTex, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_R16UI);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glViewport(0, 0, tilesX, tilesY);
        const float screen[2] = {float(sceneDepthWidth), float(sceneDepthHeight)};
        cgGLSetParameter2f(lightTilesScreenSizeParam, screen[0], screen[1]);
        cgGLSetParameter2f(assignScreenSizeParam, screen[0], screen[1]);
        cgGLEnableTextureParameter(lightTilesTileDepthParam);
        cgGLEnableTextureParameter(assignTileDepthParam);
        cgGLBindProgram(noTransformProgram);
        cgGLBindProgram(lightTilesProgram);
        cgGLBindProgram(assignProgram);
        cgGLEnableProfile(vertexProfile);
        cgGLEnableProfile(geometryProfile);
        cgGLEnableProfile(fragmentProfile);
        lightGeometry->draw(0, numLights);
        cgGLDisableProfile(vertexProfile);
        cgGLDisableProfile(geometryProfile);
        cgGLDisableProfile(fragmentProfile);
        cgGLDisableTextureParameter(lightTilesTileDepthParam);
        cgGLDisableTextureParameter(assignTileDepthParam);
    }
    glPopAttrib();

    // The lists' writes must be visible to the lit pass's image loads (and to a view that
    // samples the counts) before it starts: the GL orders incoherent image writes only at a
    // barrier.
    glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT);
    glBindImageTexture(0, tileCountsTex, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
    glBindImageTexture(1, tileListsTex, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R16UI);
    end(FramePass::LightAssignment);
}

void TiledShader::deactivate() {
    TradShader::deactivate();
    glBindImageTexture(0, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R32UI);
    glBindImageTexture(1, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_R16UI);
}
