// Renders every model of the scene with its image into one contact sheet, through the same path
// the scene takes (the OBJ loader and Geometry), lit and textured by the fixed-function pipeline.
// With --time-placements it instead loads all placements of the scene the way the scene does
// and reports how long that takes.
#include "Demonstration.h"
#include "Geometry.h"
#include "GlFeatures.h"
#include "SceneContent.h"
#include "objloader/ObjLoader.h"

#include <GL/glew.h>

#include <GL/freeglut.h>
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 7;
constexpr int kTileSize = 256;   // the model's square
constexpr int kLabelHeight = 22; // the strip with its name below it
constexpr int kTileHeight = kTileSize + kLabelHeight;
constexpr int kSamples = 4;

// The arrays LoadObjModel hands over; freed when the mesh has copied them.
struct ModelArrays : ObjModel {
    bool loaded;
    ModelArrays(const std::string& file, bool fitted) : loaded(load(file.c_str(), fitted)) {}
};

// The scene's model set-up: a mesh from the arrays, with the image loaded for it
// (textureFile) or shared from an earlier mesh (texture).
std::unique_ptr<Geometry> makeMesh(const ModelArrays& model, const char* textureFile,
                                   GLuint texture) {
    return std::unique_ptr<Geometry>(
        Demonstration::createMesh(model, textureFile, nullptr, texture));
}

std::string inDataDirectory(const char* name) { return std::string(sceneDataDirectory) + name; }

// An offscreen target: a multisampled framebuffer to draw a tile into and a plain one to resolve
// it into for reading back.
class TileTarget {
public:
    TileTarget() {
        glGenRenderbuffers(3, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, kTileSize,
                                         kTileHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, kTileSize,
                                         kTileHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[2]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kTileSize, kTileHeight);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);

        glGenFramebuffers(2, framebuffers);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[1]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers[2]);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  renderbuffers[1]);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    TileTarget(const TileTarget&) = delete;
    ~TileTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(2, framebuffers);
        glDeleteRenderbuffers(3, renderbuffers);
    }

    bool complete = false;

    void bind() { glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[0]); }

    // Resolves the samples and returns the tile's RGBA pixels, top row first.
    std::vector<unsigned char> read() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffers[0]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffers[1]);
        glBlitFramebuffer(0, 0, kTileSize, kTileHeight, 0, 0, kTileSize, kTileHeight,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[1]);
        std::vector<unsigned char> bottomUp(4 * kTileSize * kTileHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kTileSize, kTileHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        std::vector<unsigned char> topDown(bottomUp.size());
        const size_t row = 4 * kTileSize;
        for (int y = 0; y < kTileHeight; ++y)
            std::memcpy(&topDown[y * row], &bottomUp[(kTileHeight - 1 - y) * row], row);
        return topDown;
    }

private:
    GLuint renderbuffers[3] = {0, 0, 0};
    GLuint framebuffers[2] = {0, 0};
};

void drawLabel(const std::string& text, bool failed) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    if (failed)
        glColor3f(1.0f, 0.35f, 0.3f);
    else
        glColor3f(0.92f, 0.92f, 0.88f);
    glWindowPos2i(6, 7);
    glutBitmapString(GLUT_BITMAP_HELVETICA_12,
                     reinterpret_cast<const unsigned char*>(text.c_str()));
}

// One tile: the fitted model turned to show its form, lit from the upper left front, with its
// name and triangle count below.
void drawTile(const SceneObject& placement) {
    glViewport(0, 0, kTileSize, kTileHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.08f, 0.08f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, kLabelHeight, kTileSize, kTileSize);
    glClearColor(0.24f, 0.26f, 0.31f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const ModelArrays model(inDataDirectory(placement.modelFile), true);
    std::string label = placement.modelFile;
    if (!model.loaded) {
        drawLabel(label + "  (does not load)", true);
        return;
    }
    label += "  " + std::to_string(model.indexCount / 3) + " tris";
    const std::string image = inDataDirectory(imageOf(placement));
    std::unique_ptr<Geometry> mesh = makeMesh(model, image.c_str(), 0);

    glViewport(0, kLabelHeight, kTileSize, kTileSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The fitted model lies within a sphere of radius 2: 30 degrees of view at distance 7.9
    // just hold it.
    gluPerspective(30.0, 1.0, 0.5, 30.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat lightDirection[] = {-0.45f, 0.75f, 0.5f, 0.0f};
    const GLfloat ambient[] = {0.38f, 0.38f, 0.42f, 1.0f};
    const GLfloat diffuse[] = {0.85f, 0.82f, 0.75f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightDirection);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    gluLookAt(0.0, 0.0, 7.9, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(30.0f, 0.0f, 1.0f, 0.0f);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // Cards (leaves, petals, the sky seen from outside) are seen from both sides.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mesh->texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (placement.alphaTested) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, alphaRejectThreshold);
    }
    mesh->draw();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    glViewport(0, 0, kTileSize, kTileHeight);
    drawLabel(label, mesh->texture == 0);
}

int writeSheet(const std::string& output) {
    // One tile per model, shown with the image and alpha test of its first placement.
    std::vector<const SceneObject*> models;
    std::map<std::string, bool> seen;
    for (const SceneObject& p : sceneObjects)
        if (seen.emplace(p.modelFile, true).second)
            models.push_back(&p);

    TileTarget target;
    if (!target.complete) {
        std::fprintf(stderr, "model-sheet: the offscreen framebuffer is incomplete\n");
        return 1;
    }
    const int rows = (static_cast<int>(models.size()) + kColumns - 1) / kColumns;
    const int width = kColumns * kTileSize, height = rows * kTileHeight;
    std::vector<unsigned char> sheet(4 * width * height, 0);
    for (size_t i = 0; i < models.size(); ++i) {
        target.bind();
        drawTile(*models[i]);
        const std::vector<unsigned char> tile = target.read();
        const int left = static_cast<int>(i % kColumns) * kTileSize;
        const int top = static_cast<int>(i / kColumns) * kTileHeight;
        for (int y = 0; y < kTileHeight; ++y)
            std::memcpy(&sheet[4 * ((top + y) * width + left)], &tile[4 * y * kTileSize],
                        4 * kTileSize);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    const std::filesystem::path path(output);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    if (!stbi_write_png(output.c_str(), width, height, 4, sheet.data(), 4 * width)) {
        std::fprintf(stderr, "model-sheet: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("%s: %zu models, %d x %d\n", output.c_str(), models.size(), width, height);
    return 0;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Loads every placement as the scene's set-up does: each reads its model anew, the first of the
// objects sharing an image loads it and the others take its texture name.
int timePlacements() {
    std::map<std::string, GLuint> textures;
    std::vector<std::unique_ptr<Geometry>> meshes;
    double modelTime = 0.0, meshTime = 0.0;
    long triangles = 0;
    int imageLoads = 0;
    const Clock::time_point start = Clock::now();
    for (const SceneObject& p : sceneObjects) {
        const Clock::time_point modelStart = Clock::now();
        const ModelArrays model(inDataDirectory(p.modelFile), p.fitted);
        modelTime += millisecondsSince(modelStart);
        if (!model.loaded) {
            std::fprintf(stderr, "model-sheet: %s does not load\n", p.modelFile);
            return 1;
        }
        triangles += model.indexCount / 3;
        const Clock::time_point meshStart = Clock::now();
        const std::string image = inDataDirectory(imageOf(p));
        meshes.push_back((p.textureFile != nullptr)
                             ? makeMesh(model, image.c_str(), 0)
                             : makeMesh(model, nullptr, textures[imageOf(p)]));
        if ((p.textureFile != nullptr)) {
            textures[imageOf(p)] = meshes.back()->texture;
            ++imageLoads;
        }
        meshTime += millisecondsSince(meshStart);
    }
    glFinish();
    const double total = millisecondsSince(start);
    std::printf("%zu placements loaded in %.0f ms: models %.0f ms, %d images and GPU uploads "
                "%.0f ms; %ld triangles\n",
                meshes.size(), total, modelTime, imageLoads, meshTime, triangles);
    meshes.clear();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    glutInit(&argc, argv);
    std::string output = "screenshots/model-sheet.png";
    bool timing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--time-placements") {
            timing = true;
        } else if (arg == "--output" && i + 1 < argc) {
            output = argv[++i];
        } else {
            std::fprintf(stderr, "usage: model-sheet [--output file.png] [--time-placements]\n");
            return 2;
        }
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(64, 64);
    glutCreateWindow("model sheet");
    if (!loadGlEntryPoints()) {
        std::fprintf(stderr, "model-sheet: failed to init GLEW\n");
        return 1;
    }
    return timing ? timePlacements() : writeSheet(output);
}
