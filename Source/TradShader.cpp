#include "TradShader.h"

#include <vector>

TradShader::TradShader(unsigned short maxLights, Geometry* lightGeometry,
                       const std::string& fragmentProgramFile, const std::string& description,
                       bool spotLights, float spotEdgeSoftness)
    : ShadingState(description), lightGeometry(lightGeometry), spotDirTexture(0),
      tboSpotDirParam(nullptr) {
    glGenTextures(1, &lightPosTexture);
    glGenTextures(1, &lightColorTexture);
    if (spotLights)
        glGenTextures(1, &spotDirTexture);
    shaderProgFactory = ShaderProgFactory::getInstance();
    objToEyeProgram = shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg", "main",
                                                     VertexProgram);
    lightsObjToEyeProgram = shaderProgFactory->loadProgram(
        "Source/ShaderPrograms/TraditionalShading/vp_LightsObjToEye.cg", "main", VertexProgram);
    fragmentProgram = shaderProgFactory->loadProgram(fragmentProgramFile, "main", FragmentProgram);

    materialParam = cgGetNamedParameter(fragmentProgram, "material");
    numLightsParam = cgGetNamedParameter(fragmentProgram, "numLights");
    tboLightPosParam = cgGetNamedParameter(fragmentProgram, "tboLightPos");
    tboLightColorParam = cgGetNamedParameter(fragmentProgram, "tboLightColor");
    if (spotLights)
        tboSpotDirParam = cgGetNamedParameter(fragmentProgram, "tboSpotDir");
    texColorParam = cgGetNamedParameter(fragmentProgram, "texColor");

    cgGLSetParameter4f(materialParam, ambientReflectance, diffuseReflectance, spotEdgeSoftness,
                       specularExponent);
    cgGLSetTextureParameter(tboLightPosParam, lightPosTexture);
    cgGLSetTextureParameter(tboLightColorParam, lightColorTexture);
    if (spotLights)
        cgGLSetTextureParameter(tboSpotDirParam, spotDirTexture);

    // Sized once for the light capacity; a frame with fewer lights uses the first ones. The GL
    // writes the buffers and reads them back every frame: they belong in the card's memory.
    // A spot light's position and direction go into one buffer, interleaved (texels 2i and
    // 2i + 1): softpipe appends a separate capture's second buffer to the last frame's instead
    // of starting it again at the first element. Both texture buffers read that one buffer.
    lightsFeedback = new TransformFeedback(maxLights, spotLights ? 2 : 1, GL_DYNAMIC_COPY);
    if (spotLights)
        lightsFeedback->interleave();
    lightsFeedback->enablePositions(4);
    if (spotLights)
        lightsFeedback->enableTexCoords(4);

    glBindTexture(GL_TEXTURE_BUFFER, lightColorTexture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, lightColorBuffer(maxLights));
    glBindTexture(GL_TEXTURE_BUFFER, 0);
}

// A light's colour depends on its index alone: captured once, when the first forward state is
// made, from the lights' own definition of it (Lights.glsl), and read by every forward state.
GLuint TradShader::lightColorBuffer(unsigned short maxLights) {
    static TransformFeedback* colours = nullptr;
    if (!colours) {
        colours = new TransformFeedback(maxLights, 1, GL_STATIC_COPY);
        colours->enableColors(4);
        const CGprogram program = ShaderProgFactory::getInstance()->loadProgram(
            "Source/ShaderPrograms/TraditionalShading/vp_LightColors.cg", "main", VertexProgram);
        // The program needs only the index, but in the compatibility profile only an enabled
        // position array (or generic attribute 0) provokes vertices: without one a GL may
        // draw, and capture, nothing. A position array of unread zeros it is.
        const std::vector<GLfloat> unread(2 * size_t(maxLights), 0.0f);
        GLuint positions = 0;
        glGenBuffers(1, &positions);
        glBindBuffer(GL_ARRAY_BUFFER, positions);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(unread.size() * sizeof(GLfloat)), unread.data(),
                     GL_STATIC_DRAW);
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glVertexPointer(2, GL_FLOAT, 0, nullptr);
        glEnableClientState(GL_VERTEX_ARRAY);
        colours->bind(GL_POINTS);
        cgGLBindProgram(program);
        cgGLEnableProfile(vertexProfile);
        glDrawArrays(GL_POINTS, 0, maxLights);
        cgGLDisableProfile(vertexProfile);
        colours->unbind();
        glPopClientAttrib();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDeleteBuffers(1, &positions);
    }
    return *colours->colorBufferPtr;
}

void TradShader::setNumLights(unsigned short count) {
    numLights = count;
    cgSetParameter1i(numLightsParam, count);
}

unsigned short TradShader::depthPrepassFromLights = 16;

bool TradShader::depthPrepass() const { return numLights >= depthPrepassFromLights; }

// Captures the lights in eye space (the camera's view is the current model-view matrix) and
// exposes the capture buffers to the fragment program as texture buffers, one texel a light
// (a spot light's two in one buffer).
void TradShader::lightsObjToEye() {
    lightsFeedback->bind(GL_POINTS);
    cgGLBindProgram(lightsObjToEyeProgram);
    cgGLEnableProfile(vertexProfile);
    lightGeometry->draw(0, numLights);
    cgGLDisableProfile(vertexProfile);
    lightsFeedback->unbind();
    // The GL makes captured data visible to later reads without a barrier, but softpipe (Mesa
    // 25) keeps the texture buffers' texels cached across the capture, so its fragment
    // programs read the last frame's lights. A texture fetch barrier drops that cache; where
    // the GL keeps captures coherent, as it must, it orders nothing more.
    glMemoryBarrier(GL_TEXTURE_FETCH_BARRIER_BIT);

    glBindTexture(GL_TEXTURE_BUFFER, lightPosTexture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, *lightsFeedback->posBufferPtr);
    if (spotLights()) {
        glBindTexture(GL_TEXTURE_BUFFER, spotDirTexture);
        glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, *lightsFeedback->texCoordsBufferPtr);
    }
    // The texture parameters bind them on their own units.
    glBindTexture(GL_TEXTURE_BUFFER, 0);
}

void TradShader::activate() {
    lightsObjToEye();
    cgGLEnableTextureParameter(tboLightPosParam);
    cgGLEnableTextureParameter(tboLightColorParam);
    if (spotLights())
        cgGLEnableTextureParameter(tboSpotDirParam);
    cgGLBindProgram(objToEyeProgram);
    cgGLBindProgram(fragmentProgram);
    cgGLEnableProfile(vertexProfile);
    cgGLEnableProfile(fragmentProfile);
}

void TradShader::deactivate() {
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableTextureParameter(tboLightPosParam);
    cgGLDisableTextureParameter(tboLightColorParam);
    if (spotLights())
        cgGLDisableTextureParameter(tboSpotDirParam);
    cgGLDisableTextureParameter(texColorParam);
}

void TradShader::enableTexColor(GLuint texture) {
    cgGLSetTextureParameter(texColorParam, texture);
    cgGLEnableTextureParameter(texColorParam);
}

void TradShader::disableTexColor() { cgGLDisableTextureParameter(texColorParam); }

// Fragments pass only where their alpha is at least the threshold.
void TradShader::enableAlphaReject(float threshold) {
    glAlphaFunc(GL_GEQUAL, threshold);
    glEnable(GL_ALPHA_TEST);
}

void TradShader::disableAlphaReject() { glDisable(GL_ALPHA_TEST); }
