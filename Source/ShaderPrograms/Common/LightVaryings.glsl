// Locations of what the deferred geometry programs hand to the light fragment programs
// (separately linked stages match by location). All are constant over a light's primitives.
#ifndef LIGHTVARYINGS_GLSL
#define LIGHTVARYINGS_GLSL

#define LIGHT_COLOR 0     // vec3: the light's colour
#define LIGHT_POSITION 1  // vec3: eye space
#define LIGHT_DIRECTION 2 // vec4: eye-space spot direction, w = the light's fourth value

#endif
