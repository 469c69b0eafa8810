// mip-levels: which mip levels of each scene image the demonstration's views sample, so that an
// image need be no larger than what the screen shows of it.
//
// Builds the scene as the benchmark does and draws it from the start view turned around the
// whole orbit the scripted demonstration circles. Every object is drawn with a stand-in of its
// image's size whose level k holds the value k in every texel, with the scene's filtering
// (trilinear, repeated): the value the GL returns is the level of detail it used, k + f for a
// mix of levels k and k + 1. Objects drawn with alpha rejection still reject by their own
// image's alpha. Per image it prints the share of the pixels it covers whose finest level with
// a weight is 0, 1, 2, ..., and the finest level that a meaningful share of them reach: the
// image may be that many halvings smaller and look the same in those views.
//
//   mip-levels [--size WxH] [--views N] [--share PERCENT] [--picture FILE.png]
//
// --picture writes the start view with every pixel coloured by its finest level: 0 red, 1
// orange, 2 yellow, 3 green, 4 cyan, 5 blue, coarser violet; black where no image is drawn.
#include "BenchScene.h"
#include "Demonstration.h"
#include "SceneContent.h"
#include "Window.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int maxLevels = 16;

struct Options {
    int width = 1920, height = 1080;
    int views = 36;      // orbit angles, the start view first
    double share = 1.0;  // percent of an image's pixels that make a level count
    std::string picture; // where to write the start view's levels, if anywhere
};

bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue &&
            std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) == 2 && o.width > 0 &&
            o.height > 0)
            continue;
        if (arg == "--views" && hasValue && (o.views = std::atoi(argv[++i])) > 0)
            continue;
        if (arg == "--share" && hasValue && (o.share = std::atof(argv[++i])) > 0)
            continue;
        if (arg == "--picture" && hasValue) {
            o.picture = argv[++i];
            continue;
        }
        std::fprintf(stderr,
                     "usage: %s [--size WxH] [--views N] [--share PERCENT] [--picture FILE.png]\n",
                     argv[0]);
        return false;
    }
    return true;
}

GLuint compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "mip-levels: %s\n", log);
        std::exit(1);
    }
    return shader;
}

// The scene's vertex transform; the level the stand-in returns, and which image it stands for.
GLuint levelProgram() {
    const char* vertex = R"(#version 420 compatibility
out vec2 texCoord;
void main() {
    texCoord = gl_MultiTexCoord0.xy;
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
})";
    const char* fragment = R"(#version 420 compatibility
uniform sampler2D levels;
uniform sampler2D image;
uniform float alphaReject;
uniform float imageNumber;
in vec2 texCoord;
layout(location = 0) out vec4 result;
void main() {
    float level = texture(levels, texCoord).r;
    if (alphaReject > 0.0 && texture(image, texCoord).a < alphaReject)
        discard;
    result = vec4(level, imageNumber, 0.0, 1.0);
})";
    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, vertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment));
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::fprintf(stderr, "mip-levels: the program does not link\n");
        std::exit(1);
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "levels"), 0);
    glUniform1i(glGetUniformLocation(program, "image"), 1);
    return program;
}

// A full mip chain of width x height whose level k is k everywhere, filtered as the scene's
// images are.
GLuint levelStandIn(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int level = 0, w = width, h = height;;
         level++, w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        const std::vector<float> texels(size_t(w) * h, float(level));
        glTexImage2D(GL_TEXTURE_2D, level, GL_R32F, w, h, 0, GL_RED, GL_FLOAT, texels.data());
        if (w == 1 && h == 1)
            break;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// A float colour target with a depth buffer, of the measured size.
GLuint levelTarget(int width, int height) {
    GLuint colour = 0, depth = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA32F, width, height);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "mip-levels: the float target is incomplete\n");
        std::exit(1);
    }
    return framebuffer;
}

// One scene image: its size, its stand-in, and per level the pixels whose finest level it is.
struct Sampled {
    std::string file;
    int width = 0, height = 0;
    GLuint standIn = 0;
    long pixels[maxLevels] = {};
    int finestInAView = maxLevels; // over the views where it covers 0.1% of the screen
    long total() const {
        long sum = 0;
        for (long p : pixels)
            sum += p;
        return sum;
    }
    // The finest level that at least `share` percent of the pixels reach, levels finer than it
    // taken together staying below that share.
    int finestLevel(double share) const {
        long finer = 0;
        for (int level = 0; level < maxLevels; level++) {
            finer += pixels[level];
            if (finer * 100.0 >= share * total())
                return level;
        }
        return maxLevels - 1;
    }
};

// The scene's objects with the image each is drawn with (an index into the images).
struct DrawnObject {
    Geometry* geometry;
    bool alphaTested;
    int image;
};

// Adds each pixel of a view to its image's count, in `all` and in `inView`, and returns the
// view with every pixel coloured by its level.
bench::Image countLevels(const std::vector<float>& pixels, std::vector<Sampled>& all,
                         std::vector<Sampled>& inView, const Options& options) {
    static const unsigned char colours[7][3] = {{230, 40, 40}, {240, 140, 30}, {235, 220, 40},
                                                {60, 190, 60}, {40, 200, 220}, {40, 80, 230},
                                                {150, 60, 200}};
    bench::Image picture{options.width, options.height, {}};
    picture.rgba.assign(pixels.size(), 0);
    for (size_t p = 0; p < pixels.size(); p += 4) {
        picture.rgba[p + 3] = 255;
        const int image = int(std::lround(pixels[p + 1])) - 1;
        if (image < 0)
            continue;
        // Level k counts when it has a weight of at least 1/256 in the pixel's mix.
        const int level = std::clamp(int(std::floor(pixels[p] + 1.0f / 256)), 0, maxLevels - 1);
        all[size_t(image)].pixels[level]++;
        inView[size_t(image)].pixels[level]++;
        for (int c = 0; c < 3; c++)
            picture.rgba[p + size_t(c)] = colours[std::min(level, 6)][c];
    }
    return picture;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options))
        return 2;
    int glutArgc = 1;
    glutInit(&glutArgc, argv);
    // The window only holds the context: the views are drawn off-screen at the measured size.
    std::string error;
    if (!bench::openWindow(320, 180, error)) {
        std::fprintf(stderr, "mip-levels: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "Loading the scene...\n");
    bench::BenchScene scene(0);
    Demonstration* demo = scene.demonstration();

    std::vector<Sampled> images;
    std::map<std::string, int> imageIndex;
    std::map<std::pair<int, int>, GLuint> standIns;
    std::vector<DrawnObject> objects;
    for (const SceneObject& o : sceneObjects) {
        Geometry* g = o.alphaTested ? demo->alphaObjects[o.index] : demo->objects[o.index];
        const std::string file = imageOf(o);
        auto [found, added] = imageIndex.emplace(file, int(images.size()));
        if (added) {
            Sampled s;
            s.file = file;
            glBindTexture(GL_TEXTURE_2D, g->texture);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &s.width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &s.height);
            GLuint& standIn = standIns[{s.width, s.height}];
            if (!standIn)
                standIn = levelStandIn(s.width, s.height);
            s.standIn = standIn;
            images.push_back(s);
        }
        objects.push_back({g, o.alphaTested, found->second});
    }
    // Opaque objects first, as the scene draws them.
    std::stable_partition(objects.begin(), objects.end(),
                          [](const DrawnObject& o) { return !o.alphaTested; });

    const GLuint program = levelProgram();
    const GLint alphaReject = glGetUniformLocation(program, "alphaReject");
    const GLint imageNumber = glGetUniformLocation(program, "imageNumber");
    const GLuint target = levelTarget(options.width, options.height);
    std::vector<float> pixels(size_t(options.width) * options.height * 4);
    for (int view = 0; view < options.views; view++) {
        const float angle = 360.0f * view / options.views;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        reshapeWindow(options.width, options.height);
        demo->eye->resetView(Demonstration::startZoom, Demonstration::startTilt,
                             Demonstration::startRotation + angle);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        for (const DrawnObject& o : objects) {
            const Sampled& image = images[size_t(o.image)];
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, o.geometry->texture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, image.standIn);
            glUniform1f(alphaReject, o.alphaTested ? alphaRejectThreshold : 0.0f);
            glUniform1f(imageNumber, float(o.image + 1));
            o.geometry->draw();
        }
        glReadPixels(0, 0, options.width, options.height, GL_RGBA, GL_FLOAT, pixels.data());
        std::vector<Sampled> inView(images.size());
        bench::Image picture = countLevels(pixels, images, inView, options);
        if (view == 0 && !options.picture.empty() && !bench::writePng(options.picture, picture)) {
            std::fprintf(stderr, "mip-levels: cannot write %s\n", options.picture.c_str());
            return 1;
        }
        for (size_t i = 0; i < images.size(); i++)
            if (inView[i].total() * 1000 >= long(options.width) * options.height)
                images[i].finestInAView =
                    std::min(images[i].finestInAView, inView[i].finestLevel(options.share));
        std::fprintf(stderr, "\rview %d/%d", view + 1, options.views);
    }
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    std::fprintf(stderr, "\n");

    std::printf("%d views at %dx%d (the start view turned by multiples of %.1f degrees); per image "
                "the share of the pixels it covers, in percent, whose finest sampled level is 0, "
                "1, 2, ...; the finest level that %.3g%% of them reach, over all views and in any "
                "one view where the image covers 0.1%% of the screen; the size the finer of the "
                "two shows\n",
                options.views, options.width, options.height, 360.0 / options.views, options.share);
    std::printf("| image | size | pixels per view | level 0 | 1 | 2 | 3 | 4 | 5+ | finest | in "
                "any view | seen at |\n|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|"
                "\n");
    std::sort(images.begin(), images.end(),
              [](const Sampled& a, const Sampled& b) { return a.file < b.file; });
    for (size_t i = 0; i < images.size(); i++) {
        const Sampled& s = images[i];
        const double total = std::max(1L, s.total());
        std::printf("| %s | %dx%d | %ld |", s.file.c_str(), s.width, s.height,
                    s.total() / options.views);
        long coarser = 0;
        for (int level = 0; level < maxLevels; level++)
            if (level < 5)
                std::printf(" %.1f |", 100.0 * s.pixels[level] / total);
            else
                coarser += s.pixels[level];
        const int finest = s.finestLevel(options.share);
        const int seenAt = std::min(finest, s.finestInAView);
        std::printf(" %.1f | %d | %s | %dx%d |\n", 100.0 * coarser / total, finest,
                    s.finestInAView == maxLevels ? "-" : std::to_string(s.finestInAView).c_str(),
                    std::max(1, s.width >> seenAt), std::max(1, s.height >> seenAt));
    }
    return 0;
}
