#include "ReferenceLighting.h"

#include <algorithm>

namespace reference {
namespace {

constexpr double pi = 3.14159265358979323846;

// The light kinds' reach: local lights fade out at 15 units, spot lights at 30 within their
// cone, global lights halve at 22 units and never end.
constexpr double localRadius = 15, localIntensity = 1.6;
constexpr double globalHalfDistance = 22, globalIntensity = 0.06;
constexpr double spotRange = 30, spotIntensity = 1.6;
// A spot's outer half-angle in radians: this, plus `spotWidening` times its variety (at most
// `maxVariety`).
constexpr double spotHalfAngle = 0.42, spotWidening = 10, maxVariety = 0.03;

// The highlight's weight in every model, and Cook-Torrance's reflectance head-on.
constexpr double specularWeight = 0.5, fresnelF0 = 0.12;
// Gooch's cool and warm colours and the parts of the diffuse colour mixed into each.
constexpr Vec3 goochBlue{0.0, 0.05, 0.36}, goochYellow{0.36, 0.30, 0.0};
constexpr double goochAlpha = 0.25, goochBeta = 0.6;
// The blue share of Gooch's ambient term, and the slope of its exposure curve.
constexpr double goochAmbientBlue = 0.6, goochExposure = 1.1;
// The ambient light of the dusk sky.
constexpr Vec3 duskSky{0.62, 0.68, 0.95};

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

Vec3 mix(Vec3 a, Vec3 b, double t) { return a + t * (b - a); }

// The mirror direction of the light about the normal: reflect(-L, N).
Vec3 mirror(Vec3 towardsLight, Vec3 normal) {
    return 2 * dot(normal, towardsLight) * normal - towardsLight;
}

// The three models with a white highlight: the highlight's strength S before its weight.
double highlightStrength(IlluminationModel model, Vec3 n, Vec3 v, Vec3 l, double exponent) {
    switch (model) {
    case IlluminationModel::Phong:
        return std::pow(std::max(dot(mirror(l, n), v), 0.0), exponent);
    case IlluminationModel::BlinnPhong:
        return std::pow(std::max(dot(n, normalize(l + v)), 0.0), exponent);
    case IlluminationModel::CookTorrance: {
        const Vec3 h = normalize(l + v);
        const double nh = std::max(dot(n, h), 1e-4);
        const double vh = std::max(dot(v, h), 1e-4);
        const double nv = std::max(dot(n, v), 0.1);
        const double nl = dot(n, l);
        // Beckmann's distribution of facet slopes, with the roughness that the exponent stands
        // for: m^2 = 2 / (n + 2).
        const double m2 = 2 / (exponent + 2);
        const double nh2 = nh * nh;
        const double d = std::exp((nh2 - 1) / (m2 * nh2)) / (pi * m2 * nh2 * nh2);
        // Schlick's Fresnel term.
        const double f = fresnelF0 + (1 - fresnelF0) * std::pow(std::max(1 - vh, 0.0), 5);
        // V-groove masking and shadowing.
        const double g = std::min({1.0, 2 * nh * nv / vh, 2 * nh * nl / vh});
        // D F G / (4 N.L N.V), times the incidence cosine N.L.
        return d * f * g / (4 * nv);
    }
    case IlluminationModel::Gooch:
        break;
    }
    return 0;
}

} // namespace

Vec3 lightColour(int index) {
    const double h = 0.08 + 0.6180339887 * index;
    const double hue = h - std::floor(h);
    auto channel = [hue](double offset) {
        return clamp01(std::fabs(std::fmod(6 * hue + offset, 6.0) - 3) - 1);
    };
    const Vec3 saturated{channel(0), channel(4), channel(2)};
    return mix(Vec3{1, 1, 1}, saturated, 0.85);
}

double reach(LightKind kind, Vec3 position, const Light& light, const Material& material) {
    const Vec3 toLight = light.position - position;
    const double d = length(toLight);
    switch (kind) {
    case LightKind::Local: {
        const double q = std::min(d / localRadius, 1.0);
        return localIntensity * (1 - q * q) * (1 - q * q);
    }
    case LightKind::Global:
        return globalIntensity / (1 + (d / globalHalfDistance) * (d / globalHalfDistance));
    case LightKind::Spot: {
        const double q = std::min(d / spotRange, 1.0);
        const double window = (1 - q * q) * (1 - q * q);
        const double outer =
            spotHalfAngle + spotWidening * std::clamp(light.variety, 0.0, maxVariety);
        const double inner = outer * (1 - std::clamp(material.spotEdgeSoftness, 0.02, 1.0));
        const Vec3 towardsLight = (1 / std::max(d, 1e-6)) * toLight;
        const double cone =
            smoothstep(std::cos(outer), std::cos(inner), dot(-towardsLight, light.direction));
        return spotIntensity * window * cone;
    }
    }
    return 0;
}

Vec3 response(IlluminationModel model, const Surface& surface, Vec3 towardsEye, Vec3 towardsLight,
              const Material& material, bool highlight) {
    const Vec3 n = surface.normal, v = towardsEye, l = towardsLight;
    const double nl = dot(n, l);
    const double exponent = std::max(material.exponent, 1.0);
    const Vec3 diffuse = material.diffuse * surface.albedo;
    if (model == IlluminationModel::Gooch) {
        const Vec3 cool = goochBlue + goochAlpha * diffuse;
        const Vec3 warm = goochYellow + goochBeta * diffuse;
        // From the cool colour facing away from the light (N.L = -1) to the warm one facing it.
        const Vec3 tone = mix(cool, warm, 0.5 * (1 + nl));
        const double h =
            highlight && nl > 0 ? std::pow(std::max(dot(mirror(l, n), v), 0.0), exponent) : 0;
        return tone + specularWeight * Vec3{h, h, h};
    }
    if (nl <= 0)
        return {};
    const double s = highlight ? highlightStrength(model, n, v, l, exponent) : 0;
    return nl * diffuse + specularWeight * Vec3{s, s, s};
}

Vec3 ambient(IlluminationModel model, Vec3 albedo, const Material& material) {
    if (model == IlluminationModel::Gooch)
        return material.ambient * (goochAmbientBlue * goochBlue + duskSky * albedo);
    return material.ambient * (duskSky * albedo);
}

Vec3 radiance(IlluminationModel model, LightKind kind, const Surface& surface,
              const std::vector<Light>& lights, const Material& material, bool highlights) {
    Vec3 sum = ambient(model, surface.albedo, material);
    const Vec3 towardsEye = normalize(-surface.position);
    for (const Light& light : lights) {
        const double r = reach(kind, surface.position, light, material);
        if (r <= 0)
            continue;
        const Vec3 toLight = light.position - surface.position;
        const Vec3 towardsLight = (1 / std::max(length(toLight), 1e-6)) * toLight;
        sum = sum + r * (lightColour(light.index) *
                         response(model, surface, towardsEye, towardsLight, material, highlights));
    }
    return sum;
}

std::array<int, 3> windowPixel(IlluminationModel model, Vec3 radiance) {
    auto level = [model](double e) {
        const double out =
            model == IlluminationModel::Gooch ? 1 - std::exp(-goochExposure * std::max(e, 0.0)) : e;
        return int(std::lround(255 * clamp01(out)));
    };
    return {level(radiance.x), level(radiance.y), level(radiance.z)};
}

} // namespace reference
