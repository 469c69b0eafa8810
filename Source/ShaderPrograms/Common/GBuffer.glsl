// What the G-buffer's three RGBA16F textures hold, written by fp_Gbuffer and read by the
// deferred light programs:
//   colour    rgb = texture colour,            a = 1 - material.x (1 - ambient)
//   position  r, g = eye depth z, high part and remainder; b = material.z; a = material.w
//   normal    rgb = unit eye-space normal,     a = material.y (diffuse)
// Half floats keep 11 significant bits, too coarse for a depth of a few hundred units (the
// forward programs light with full floats), so the depth is split into a part that is exactly
// a half float and the small remainder; x and y follow from the pixel and the projection.
// Uncovered pixels keep the clear colour (0, 0, 0, 1): a zero normal means "nothing here" to
// the light passes, and the ambient passes, which read only the colour, see no ambient
// reflectance there.
#ifndef GBUFFER_GLSL
#define GBUFFER_GLSL

#include "Illumination.glsl"

// The eye-space depth a position texel holds.
float eyeDepth(vec4 position) {
    return position.r + position.g;
}

// z cut to a half float's 11 significant bits (for depths within its normal range, which the
// scene's are), so that it is stored exactly whatever the GL's rounding when it writes a half
// float, and z - highPart(z) is stored almost exactly. Cut from its bits, not rounded through
// packHalf2x16: a compiler may take unpackHalf2x16(packHalf2x16(z)) for z (Zink, Mesa 25),
// and then the high part loses the bits the remainder was to keep.
float highPart(float z) {
    return uintBitsToFloat(floatBitsToUint(z) & 0xFFFFE000u);
}

void encodeGBuffer(Surface s, out vec4 colour, out vec4 position, out vec4 normal) {
    float zHigh = highPart(s.position.z);
    colour = vec4(s.albedo, 1.0 - s.material.x);
    position = vec4(zHigh, s.position.z - zHigh, s.material.z, s.material.w);
    normal = vec4(s.normal, s.material.y);
}

// The surface seen at this pixel; false where no object was drawn. The light passes draw into
// the lighting buffer, which has the G-buffer's size (the local lights' viewport grows beyond
// it to whole tiles, with the same origin and pixels), so a fragment's pixel is the G-buffer's
// texel and its normalised device coordinates follow from the texture size.
bool decodeGBuffer(vec4 colour, vec4 position, vec4 normal, vec2 fragCoord, vec2 size,
                   mat4 projection, out Surface s) {
    if (dot(normal.xyz, normal.xyz) < 0.25)
        return false;
    float z = eyeDepth(position);
    vec2 ndc = fragCoord / size * 2.0 - 1.0;
    // Invert the projection of x and y at depth z (perspective or orthographic).
    float w = projection[2][3] * z + projection[3][3];
    float x = (ndc.x * w - projection[2][0] * z - projection[3][0]) / projection[0][0];
    float y = (ndc.y * w - projection[2][1] * z - projection[3][1]) / projection[1][1];
    s.position = vec3(x, y, z);
    s.normal = normalize(normal.xyz);
    s.albedo = colour.rgb;
    s.material = vec4(1.0 - colour.a, normal.a, position.b, position.a);
    return true;
}

#endif
