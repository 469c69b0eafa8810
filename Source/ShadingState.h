#pragma once

#include "FramePassObserver.h"

#include <GL/glew.h>

#include <string>

// What drawing the scene's objects asks of whoever shades them (Demonstration::drawObjects):
// each object's colour texture, and alpha rejection around the alpha-tested objects. The
// shading states are one kind; a pass that replays the objects for another purpose is another.
class ObjectPass {
public:
    virtual void enableTexColor(GLuint texture) = 0;
    virtual void disableTexColor() = 0;
    virtual void enableAlphaReject(float threshold) = 0;
    virtual void disableAlphaReject() = 0;
    // Whether the opaque objects are first drawn into the depth buffer alone, so that the pass
    // itself runs its fragment program once per pixel, on the fragments that stay visible,
    // rather than on every fragment that is later covered. Worth it where the program costs
    // more than drawing the objects twice.
    virtual bool depthPrepass() const { return false; }
    // Whether that pre-pass also draws the alpha-tested objects, with their alpha rejection,
    // for a pass that needs the depth of everything it will shade.
    virtual bool depthPrepassAlphaTested() const { return false; }
    // The depth pre-pass is drawn: called after it, before the objects are drawn to be shaded.
    // Passes of its own it reports to `passes`, if given.
    virtual void depthPrepassDone(FramePassObserver* passes) { (void)passes; }

protected:
    ~ObjectPass() = default;
};

// One of the 36 ways of shading the scene: a method (traditional, deferred or tiled forward), an
// illumination model and a light kind. The transitions return the state that differs from
// this one in the named respect only (or this state itself); the drawing operations are what
// the frame loop calls, in the order setNumLights, activate, per object enableTexColor and a
// draw (with enableAlphaReject/disableAlphaReject around the alpha-tested objects),
// deactivate.
class ShadingState : public ObjectPass {
public:
    std::string description; // shown by the overlay

    // The surface material every object shares, as the programs' "material" parameter takes
    // it: ambient reflectance, diffuse reflectance, how soft a spot light's edge is (0 hard,
    // 1 soft), specular exponent.
    static constexpr float ambientReflectance = 0.5f;
    static constexpr float diffuseReflectance = 1.0f;
    static constexpr float spotEdgeSoftness = 0.5f;
    static constexpr float specularExponent = 16.0f;
    // The point-light states' material carries this in the spot softness's place; their
    // programs do not read it.
    static constexpr float pointLightSpotEdgeSoftness = 0.7f;

    virtual ShadingState* enableTraditional() = 0;
    virtual ShadingState* enableDeferred() = 0;
    virtual ShadingState* enableTiled() = 0;
    virtual ShadingState* enableLocal() = 0;
    virtual ShadingState* enableSpot() = 0;
    virtual ShadingState* enableGlobal() = 0;
    virtual ShadingState* enablePhong() = 0;
    virtual ShadingState* enableBlinnPhong() = 0;
    virtual ShadingState* enableCookTorrance() = 0;
    virtual ShadingState* enableGooch() = 0;

    virtual void activate() = 0;
    virtual void deactivate() = 0;
    virtual void setNumLights(unsigned short count) = 0;

protected:
    explicit ShadingState(std::string description) : description(std::move(description)) {}
    // States live for the whole run and are never destroyed through this interface.
    ~ShadingState() = default;
};
