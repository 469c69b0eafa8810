#pragma once

#include "Geometry.h"
#include "ShaderProgFactory.h"
#include "ShadingState.h"
#include "TransformFeedback.h"

// What the traditional (forward) states share, with point and with spot lights: every object
// is drawn once with a fragment program that loops over all lights in use. Once per frame the
// lights are brought into eye space by transform feedback and reach the fragment program
// through texture buffers: positions always, directions too for spot lights, and the colours,
// which depend on the lights' indices alone and are captured once. What depends on a light
// alone is worked out there, not by every pixel for every light.
class TradShader : public ShadingState {
public:
    unsigned short numLights;
    ShaderProgFactory* shaderProgFactory;
    TransformFeedback* lightsFeedback; // a light each: eye-space position (and direction)
    Geometry* lightGeometry;
    GLuint lightPosTexture;
    GLuint lightColorTexture;
    GLuint spotDirTexture; // 0 for point lights
    CGparameter numLightsParam;
    CGparameter tboLightPosParam;
    CGparameter tboLightColorParam;
    CGparameter tboSpotDirParam; // null for point lights
    CGprogram lightsObjToEyeProgram;
    CGprogram objToEyeProgram;
    CGprogram fragmentProgram;
    CGparameter materialParam;
    CGparameter texColorParam;

    void activate() override;
    void deactivate() override;
    void enableTexColor(GLuint texture) override;
    void disableTexColor() override;
    void enableAlphaReject(float threshold) override;
    void disableAlphaReject() override;
    void setNumLights(unsigned short count) override;
    bool depthPrepass() const override;

    // From this many lights on, the objects' depth is drawn first: the fragment program's loop
    // over the lights then runs once per pixel, not on the fragments covered later (a quarter
    // more in the demonstration's view). Below, drawing the objects twice costs more than it
    // saves (llvmpipe breaks even near 15 lights; a GPU sooner). Tests may change it.
    static unsigned short depthPrepassFromLights;

    void lightsObjToEye();

protected:
    // The fragment program's material is the shared one, with the spot edges' softness given
    // here: point lights, which have no edge, pass 0.7.
    TradShader(unsigned short maxLights, Geometry* lightGeometry,
               const std::string& fragmentProgramFile, const std::string& description,
               bool spotLights, float spotEdgeSoftness);

private:
    bool spotLights() const { return tboSpotDirParam != nullptr; }
    static GLuint lightColorBuffer(unsigned short maxLights);
};
