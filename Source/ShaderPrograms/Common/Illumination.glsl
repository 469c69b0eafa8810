// The four illumination models, the three light kinds and the ambient terms, shared by the
// forward programs (all lights in one pass) and the deferred ones (one light per pass), so
// that both methods compute the same colour.
//
// A lighting program defines one model, MODEL_PHONG, MODEL_BLINN_PHONG, MODEL_COOK_TORRANCE or
// MODEL_GOOCH, and one light kind, LIGHT_LOCAL, LIGHT_GLOBAL or LIGHT_SPOT, before including.
//
// The surface's "material" (four floats) means:
//   x  ambient reflectance: how much of the dusk sky light the surface returns;
//   y  diffuse reflectance, scaling the texture colour under each light;
//   z  spot edge softness: the fraction of a spot cone's half-angle over which its light fades
//      out towards the rim (0 hard, 1 fading from the axis). Point lights have no cone, so it
//      only matters for spot lights; this is why the point-light states' 0.7 there and the
//      G-buffer's 0.5 give the same point-lit image;
//   w  shininess: the Phong and Blinn-Phong exponent and the Gooch highlight exponent; the
//      Cook-Torrance microfacet roughness is derived from it, m = sqrt(2 / (w + 2)).
#ifndef ILLUMINATION_GLSL
#define ILLUMINATION_GLSL

#include "Lights.glsl"

struct Surface {
    vec3 position; // eye space
    vec3 normal;   // eye space, unit length
    vec3 albedo;   // the texture colour
    vec4 material;
};

// Dim blue dusk light that keeps unlit parts readable.
const vec3 DUSK_SKY = vec3(0.62, 0.68, 0.95);
// Weight of the specular highlights of every model (the material has no slot for it).
const float SPECULAR = 0.5;
// Cook-Torrance: reflectance at normal incidence (Schlick's Fresnel approximation).
const float FRESNEL_F0 = 0.12;
// Gooch tones: a blue and a yellow that the surface colour is mixed into, cool facing away
// from the light, warm facing it.
const vec3 GOOCH_BLUE = vec3(0.0, 0.05, 0.36);
const vec3 GOOCH_YELLOW = vec3(0.36, 0.30, 0.0);
const float GOOCH_ALPHA = 0.25;
const float GOOCH_BETA = 0.6;
// The Gooch image is summed in floating point and compressed once at the end, so that many
// overlapping lights roll off instead of clipping.
const float GOOCH_EXPOSURE = 1.1;

// A unit normal from an interpolated one; a degenerate normal faces the viewer.
vec3 surfaceNormal(vec3 normal) {
    float lengthSquared = dot(normal, normal);
    return lengthSquared > 1e-20 ? normal * inversesqrt(lengthSquared) : vec3(0.0, 0.0, 1.0);
}

vec3 ambientTerm(vec3 albedo, float ambient) {
    return ambient * DUSK_SKY * albedo;
}

vec3 goochAmbientTerm(vec3 albedo, float ambient) {
    return ambient * (GOOCH_BLUE * 0.6 + DUSK_SKY * albedo);
}

// Gooch's final mapping of the summed light to display values.
vec3 goochFinalMapping(vec3 light) {
    return vec3(1.0) - exp(-GOOCH_EXPOSURE * max(light, vec3(0.0)));
}

// The per-light part, for programs that chose a light kind (and a model).
#if defined(LIGHT_LOCAL) || defined(LIGHT_GLOBAL) || defined(LIGHT_SPOT)

// What the model's response to every light at one surface point shares: the view and the
// surface's own terms, worked out once per pixel, not once per light.
struct SurfaceView {
    vec3 V; // unit direction from the surface to the eye
    float shininess;
#if defined(MODEL_GOOCH)
    vec3 cool; // the tone facing away from a light
    vec3 warm; // ... and facing it
#else
    vec3 diffuse; // the diffuse reflectance times the texture colour
#endif
#if defined(MODEL_COOK_TORRANCE)
    float NdotV;     // bounded below: grazing views would divide by almost nothing
    float m2;        // Beckmann slope variance
    float piM2;      // pi m2, the first factor of the distribution's denominator
    float fourNdotV; // the denominator of the microfacet highlight
#endif
#if defined(LIGHT_SPOT)
    float coneInner; // the fraction of a cone's half-angle that is fully lit
#endif
};

SurfaceView viewSurface(Surface s) {
    SurfaceView v;
    // The eye is at the origin of eye space.
    v.V = normalize(-s.position);
    v.shininess = max(s.material.w, 1.0);
#if defined(MODEL_GOOCH)
    v.cool = GOOCH_BLUE + GOOCH_ALPHA * s.material.y * s.albedo;
    v.warm = GOOCH_YELLOW + GOOCH_BETA * s.material.y * s.albedo;
#else
    v.diffuse = s.material.y * s.albedo;
#endif
#if defined(MODEL_COOK_TORRANCE)
    v.NdotV = max(dot(s.normal, v.V), 0.1);
    v.m2 = 2.0 / (v.shininess + 2.0);
    v.piM2 = 3.14159265 * v.m2;
    v.fourNdotV = 4.0 * v.NdotV;
#endif
#if defined(LIGHT_SPOT)
    v.coneInner = 1.0 - clamp(s.material.z, 0.02, 1.0);
#endif
    return v;
}

// How much of the light reaches the surface (distance and cone), 0 outside its reach; L is
// the unit direction from the surface to the light.
float lightReach(Surface s, SurfaceView v, vec3 lightPosition, vec4 lightDirection, out vec3 L) {
    vec3 toLight = lightPosition - s.position;
    float distance = length(toLight);
    L = toLight / max(distance, 1e-6);
#if defined(LIGHT_LOCAL)
    // Smooth window, zero with zero slope at the radius.
    float q = min(distance / LOCAL_RADIUS, 1.0);
    float window = 1.0 - q * q;
    return LOCAL_INTENSITY * window * window;
#elif defined(LIGHT_GLOBAL)
    float q = distance / GLOBAL_HALF_DISTANCE;
    return GLOBAL_INTENSITY / (1.0 + q * q);
#elif defined(LIGHT_SPOT)
    float q = min(distance / SPOT_RANGE, 1.0);
    float window = 1.0 - q * q;
    float outer = spotHalfAngle(lightDirection.w);
    float inner = outer * v.coneInner;
    float cone = smoothstep(cos(outer), cos(inner), dot(-L, lightDirection.xyz));
    return SPOT_INTENSITY * window * window * cone;
#endif
}

// The model's response to a white light of strength 1 from direction L.
vec3 illuminate(Surface s, SurfaceView v, vec3 L) {
    vec3 N = s.normal;
    vec3 V = v.V;
    float NdotL = dot(N, L);
#if defined(MODEL_GOOCH)
    vec3 tone = mix(v.cool, v.warm, 0.5 * (1.0 + NdotL));
    float highlight = NdotL > 0.0 ? pow(max(dot(reflect(-L, N), V), 0.0), v.shininess) : 0.0;
    return tone + vec3(SPECULAR * highlight);
#else
    if (NdotL <= 0.0)
        return vec3(0.0);
    vec3 diffuse = v.diffuse * NdotL;
#if defined(MODEL_PHONG)
    float specular = pow(max(dot(reflect(-L, N), V), 0.0), v.shininess);
#elif defined(MODEL_BLINN_PHONG)
    float specular = pow(max(dot(N, normalize(L + V)), 0.0), v.shininess);
#elif defined(MODEL_COOK_TORRANCE)
    vec3 H = normalize(L + V);
    float NdotH = max(dot(N, H), 1e-4);
    float VdotH = max(dot(V, H), 1e-4);
    // Beckmann distribution of microfacet slopes.
    float cos2 = NdotH * NdotH;
    float D = exp((cos2 - 1.0) / (v.m2 * cos2)) / (v.piM2 * cos2 * cos2);
    // Schlick's Fresnel term.
    float F = FRESNEL_F0 + (1.0 - FRESNEL_F0) * pow(max(1.0 - VdotH, 0.0), 5.0);
    // Cook and Torrance's masking and shadowing of V-shaped grooves.
    float G = min(1.0, min(2.0 * NdotH * v.NdotV / VdotH, 2.0 * NdotH * NdotL / VdotH));
    // D F G / (4 (N.L) (N.V)), times N.L for the light arriving.
    float specular = D * F * G / v.fourNdotV;
#else
#error "define MODEL_PHONG, MODEL_BLINN_PHONG, MODEL_COOK_TORRANCE or MODEL_GOOCH"
#endif
    return diffuse + vec3(SPECULAR * specular);
#endif
}

// A light's contribution to the surface seen as `v` (viewSurface): its colour (lightColor of
// its index), its reach and the model.
vec3 lightContribution(Surface s, SurfaceView v, vec3 colour, vec3 lightPosition,
                       vec4 lightDirection) {
    vec3 L;
    float reach = lightReach(s, v, lightPosition, lightDirection, L);
    if (reach <= 0.0)
        return vec3(0.0);
    return colour * reach * illuminate(s, v, L);
}

#endif

#endif
