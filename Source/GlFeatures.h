#pragma once

#include <string>
#include <vector>

// What the program needs of the GL beyond 1.1, checked once at start by the demo and the
// benchmark alike: after the extension loader, before anything is compiled.

// Loads the GL's entry points through GLEW, the core ones of its version included: GLEW
// otherwise loads glUseProgramStages, glBindFramebuffer and the like only where the GL also
// lists the ARB extension they came from, which a GL that has them in its core need not.
// False when GLEW cannot start. Needs the context current.
bool loadGlEntryPoints();

// True when the GL's extension list names `name` ("GL_KHR_debug").
bool glListsExtension(const char* name);

// A version text ("4.5 (Compatibility Profile) Mesa ...", "4.50") as major * 100 + minor (405,
// 450 for the shading language's two-digit minor); 0 when it is not one.
int glVersionNumber(const unsigned char* text);

// The one line that says how this GL falls short of what the programs need, a GL 4.2
// compatibility profile with GLSL 4.20, or "" when it does not.
std::string glVersionShortfall();

// A feature the program calls directly, as this GL offers it.
struct GlFeature {
    struct EntryPoint {
        const char* name;
        bool loaded;
    };
    const char* name;      // "framebuffer objects"
    const char* offeredBy; // "GL 3.0 or GL_ARB_framebuffer_object"
    // The GL's version has it in its core, or the GL lists the extension.
    bool offered;
    // The core entry points the program calls.
    std::vector<EntryPoint> entryPoints;
};

// Every such feature, in the order they are checked.
std::vector<GlFeature> glFeatures();

// The one line naming the first feature that is not offered, or the first of its entry points
// that did not load (by its own name: a GL may list a feature and still lack one), or "".
std::string missingGlFeature(const std::vector<GlFeature>& features);

// glVersionShortfall, then missingGlFeature of glFeatures: the first line that says why the
// program cannot run on this GL, or "".
std::string glShortfall();
