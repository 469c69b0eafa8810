// Locations of what vp_ObjToEye hands to the surface fragment programs (separately linked
// stages match by location, not by name).
#define SURFACE_POSITION 0
#define SURFACE_NORMAL 1
#define SURFACE_TEXCOORD 2
