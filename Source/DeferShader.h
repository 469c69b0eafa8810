#pragma once

#include "FboManager.h"
#include "FullScreenQuad.h"
#include "Geometry.h"
#include "ShaderProgFactory.h"
#include "ShadingState.h"
#include "Window.h"

// Base of the twelve deferred states. Object phase (activate ... deactivate): every object is
// drawn into the G-buffer (colour, position, normal). Lighting phase (deactivate): an ambient
// full-screen pass fills the window, then every light is drawn as one point that the state's
// geometry program expands over the screen region the light reaches, and the light fragment
// program's contribution is added by blending.
class DeferShader : public ShadingState {
public:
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

    void activate() override;
    void deactivate() override;
    void enableTexColor(GLuint texture) override;
    void disableTexColor() override;
    void enableAlphaReject(float threshold) override;
    void disableAlphaReject() override;
    void setNumLights(unsigned short count) override;

    void drawAmbientScene();

protected:
    DeferShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                const std::string& fragmentProgramFile, const std::string& description);

    // The light pass up to its draw: fragment stage off (the ambient vertex program stays),
    // additive blending, the G-buffer textures and the light programs on, the lights drawn.
    void drawLights();
    void disableLightTextures();
};

// Base of the three deferred Gooch states: the ambient and light passes are summed into an
// off-screen floating-point lighting buffer, which a last full-screen pass maps to the window.
class DeferGoochShader : public DeferShader {
public:
    Fbo* lightingFbo;
    CGprogram texProgram;
    CGparameter texParam;
    GLuint lightingTex;

    void deactivate() override;

protected:
    DeferGoochShader(Geometry* lightGeometry, const std::string& geometryProgramFile,
                     const std::string& fragmentProgramFile, const std::string& description);
};
