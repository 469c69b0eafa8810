#include "DeferShader.h"

static const char* const deferredPrograms = "Source/ShaderPrograms/DeferredShading/";

static std::string deferredProgram(const char* file) {
    return std::string(deferredPrograms) + file;
}

DeferShader::DeferShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                         const std::string& fragmentProgramFile, const std::string& description)
    : ShadingState(description), lightGeometry(lightGeometry) {
    shaderProgFactory = ShaderProgFactory::getInstance();
    fullScreenQuad = FullScreenQuad::getInstance();

    gBufferVertexProgram =
        shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_ObjToEye.cg", "main", 0);
    gBufferFragmentProgram =
        shaderProgFactory->loadProgram(deferredProgram("fp_Gbuffer.cg"), "main", 2);
    alphaRejectParam = cgGetNamedParameter(gBufferFragmentProgram, "alphaReject");
    materialParam = cgGetNamedParameter(gBufferFragmentProgram, "material");
    texColorParam = cgGetNamedParameter(gBufferFragmentProgram, "texColor");
    cgGLSetParameter1f(alphaRejectParam, 0.0f);
    cgGLSetParameter4f(materialParam, 0.5f, 1.0f, 0.5f, 16.0f);

    // One G-buffer for all deferred states, at the window's size.
    fboManager = FboManager::getInstance();
    window = Window::getInstance();
    gBuffer = fboManager->createFbo(0, 3, window->getWidth(), window->getHeight(),
                                    GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST, GL_NEAREST,
                                    GL_RGBA16F_ARB, GL_RGBA);
    sceneColorTex = gBuffer->getTex(0);
    scenePosTex = gBuffer->getTex(1);
    sceneNormalTex = gBuffer->getTex(2);

    ambientVertexProgram =
        shaderProgFactory->loadProgram("Source/ShaderPrograms/vp_NoTransform.cg", "main", 0);
    ambientFragmentProgram =
        shaderProgFactory->loadProgram(deferredProgram("fp_Ambient.cg"), "main", 2);
    ambientSceneColorParam = cgGetNamedParameter(ambientFragmentProgram, "texSceneColor");
    cgGLSetTextureParameter(ambientSceneColorParam, sceneColorTex);

    lightGeometryProgram = shaderProgFactory->loadProgram(geometryProgramFile, "main", 1);
    lightFragmentProgram = shaderProgFactory->loadProgram(fragmentProgramFile, "main", 2);
    lightSceneColorParam = cgGetNamedParameter(lightFragmentProgram, "texSceneColor");
    lightScenePosParam = cgGetNamedParameter(lightFragmentProgram, "texScenePos");
    lightSceneNormalParam = cgGetNamedParameter(lightFragmentProgram, "texSceneNormal");
    cgGLSetTextureParameter(lightSceneColorParam, sceneColorTex);
    cgGLSetTextureParameter(lightScenePosParam, scenePosTex);
    cgGLSetTextureParameter(lightSceneNormalParam, sceneNormalTex);

    glBlendFunc(GL_ONE, GL_ONE);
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

void DeferShader::drawLights() {
    cgGLDisableProfile(fragmentProfile);
    glEnable(GL_BLEND);
    cgGLEnableTextureParameter(lightSceneColorParam);
    cgGLEnableTextureParameter(lightScenePosParam);
    cgGLEnableTextureParameter(lightSceneNormalParam);
    cgGLBindProgram(lightGeometryProgram);
    cgGLBindProgram(lightFragmentProgram);
    cgGLEnableProfile(geometryProfile);
    cgGLEnableProfile(fragmentProfile);
    lightGeometry->draw(0, numLights);
}

void DeferShader::disableLightTextures() {
    cgGLDisableTextureParameter(lightSceneColorParam);
    cgGLDisableTextureParameter(lightScenePosParam);
    cgGLDisableTextureParameter(lightSceneNormalParam);
}

// The lighting phase. The window's depth buffer is never written in a deferred frame (the
// scene's depth is the G-buffer's own), so its passes only meet the cleared depth.
void DeferShader::deactivate() {
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    gBuffer->unbind();
    glDepthMask(GL_FALSE);
    drawAmbientScene();
    drawLights();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(geometryProfile);
    cgGLDisableProfile(fragmentProfile);
    disableLightTextures();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

DeferGoochShader::DeferGoochShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                                   const std::string& fragmentProgramFile,
                                   const std::string& description)
    : DeferShader(lightGeometry, geometryProgramFile, fragmentProgramFile, description) {
    // The fp_Ambient instance the base loaded stays loaded and is never bound.
    ambientFragmentProgram =
        shaderProgFactory->loadProgram(deferredProgram("fp_AmbientGooch.cg"), "main", 2);
    ambientSceneColorParam = cgGetNamedParameter(ambientFragmentProgram, "texSceneColor");
    cgGLSetTextureParameter(ambientSceneColorParam, sceneColorTex);

    lightingFbo = fboManager->createFbo(1, 1, window->getWidth(), window->getHeight(),
                                        GL_TEXTURE_RECTANGLE_ARB, GL_NEAREST, GL_NEAREST,
                                        GL_RGBA16F_ARB, GL_RGBA);
    texProgram = shaderProgFactory->loadProgram(deferredProgram("fp_Tex.cg"), "main", 2);
    lightingTex = lightingFbo->getTex(0);
    texParam = cgGetNamedParameter(texProgram, "tex");
    cgGLSetTextureParameter(texParam, lightingTex);
}

// The lighting phase into the floating-point lighting buffer, then one full-screen pass that
// maps it to the window.
void DeferGoochShader::deactivate() {
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    gBuffer->unbind();
    lightingFbo->bind(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
    drawAmbientScene();
    drawLights();
    cgGLDisableProfile(geometryProfile);
    cgGLDisableProfile(fragmentProfile);
    disableLightTextures();
    glDisable(GL_BLEND);
    lightingFbo->unbind();

    cgGLEnableTextureParameter(texParam);
    cgGLBindProgram(texProgram);
    cgGLEnableProfile(fragmentProfile);
    fullScreenQuad->draw();
    cgGLDisableProfile(vertexProfile);
    cgGLDisableProfile(fragmentProfile);
    cgGLDisableTextureParameter(texParam);
    glDepthMask(GL_TRUE);
}
