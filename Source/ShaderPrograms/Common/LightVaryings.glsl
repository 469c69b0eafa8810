// Locations of what the deferred light programs hand on to one another. Separately linked
// stages match by location; a built-in varying such as gl_TexCoord is
// not guaranteed to cross between them.
#ifndef LIGHTVARYINGS_GLSL
#define LIGHTVARYINGS_GLSL

// vp_NoTransform to the geometry programs, per light point.
#define LIGHT_POINT_DIRECTION 0 // vec4: scene-space spot direction, w = the light's fourth value
#define LIGHT_POINT_INDEX 1     // ivec2: the light's index, and the instance that draws it

// The geometry programs to the light fragment programs; constant over a light's primitives.

#define LIGHT_COLOR 0     // vec3: the light's colour
#define LIGHT_POSITION 1  // vec3: eye space
#define LIGHT_DIRECTION 2 // vec4: eye-space spot direction, w = the light's fourth value

// The tiled states' light assignment, geometry to fragment program.
#define LIGHT_TILE_REACH 3 // vec4: eye-space centre and radius of what the light can reach; a
                           // negative radius reaches every tile
#define LIGHT_INDEX 4      // int: the light's index, which the tiles' lists hold

#endif
