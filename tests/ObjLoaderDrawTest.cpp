// The loader's arrays drawn through a Geometry, as the scene's model set-up does it: the fitted
// model appears where fitting puts it, its texture coordinates place the image the right way up
// and its normals light flat faces evenly.
#include "Geometry.h"
#include "GlTestEnvironment.h"
#include "objloader/ObjLoader.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The loader's outputs, freed on destruction.
struct Model : ObjModel {
    bool loaded;
    explicit Model(const std::string& file) : loaded(load(file.c_str(), true)) {}
};

// The model set-up's order of uploads.
void upload(Geometry& mesh, const Model& model) {
    mesh.setPositions(ThreeComponents, model.positions, GL_STATIC_DRAW);
    mesh.setTexCoords(TwoComponents, model.texCoords, GL_STATIC_DRAW);
    mesh.setNormals(model.normals, GL_STATIC_DRAW);
    mesh.setIndices(GL_TRIANGLES, model.indices, GL_STATIC_DRAW);
}

// World units from -2 to 2 vertically, the window's aspect horizontally, looking down -z:
// a world unit is 36 pixels, the origin at the window's centre.
void lookAtOrigin() {
    const double aspect = static_cast<double>(gltest::kWidth) / gltest::kHeight;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2 * aspect, 2 * aspect, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

int toPixelX(float x) { return gltest::kWidth / 2 + static_cast<int>(x * 36.0f); }
int toPixelY(float y) { return gltest::kHeight / 2 + static_cast<int>(y * 36.0f); }

std::string writeTemp(const std::string& name, const std::string& contents) {
    const std::string path = ::testing::TempDir() + "objloader_draw_" + name;
    std::ofstream(path) << contents;
    return path;
}

class ObjLoaderDraw : public gltest::GlTest {
protected:
    void TearDown() override {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_COLOR_MATERIAL);
        glClearColor(0, 0, 0, 1);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gltest::GlTest::TearDown();
    }

    void expectPixel(int x, int y, gltest::Rgba expected, const char* what) {
        EXPECT_TRUE(gltest::pixelNear(
            x, y, expected, 3, ::testing::UnitTest::GetInstance()->current_test_info()->name()))
            << what;
    }
};

TEST_F(ObjLoaderDraw, TexturedSquareShowsItsImageUpright) {
    // An 8 x 8 image, top rows first as image files store them: red | green over blue | white.
    std::vector<unsigned char> rgb(8 * 8 * 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &rgb[3 * (8 * y + x)];
            const bool top = y < 4, left = x < 4;
            p[0] = (top && left) || (!top && !left) ? 255 : 0;
            p[1] = (top && !left) || (!top && !left) ? 255 : 0;
            p[2] = !top ? 255 : 0;
        }
    const std::string image = ::testing::TempDir() + "objloader_draw_quadrants.png";
    stbi_flip_vertically_on_write(0);
    ASSERT_TRUE(stbi_write_png(image.c_str(), 8, 8, 3, rgb.data(), 8 * 3));
    // A 2 x 2 square with the image's corners on its corners (v = 0 at the bottom); fitting
    // makes it 2 * sqrt(2) wide.
    const Model model(writeTemp("square.obj", "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                              "f 1/1 2/2 3/3 4/4\n"));
    ASSERT_TRUE(model.loaded);

    Geometry mesh(model.vertexCount, model.indexCount, image.c_str());
    ASSERT_NE(mesh.texture, 0u);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    upload(mesh, model);
    lookAtOrigin();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    mesh.draw();

    const float in = 0.7f, out = 1.6f; // the square reaches to 1.414
    expectPixel(toPixelX(-in), toPixelY(in), {255, 0, 0, 255}, "top left");
    expectPixel(toPixelX(in), toPixelY(in), {0, 255, 0, 255}, "top right");
    expectPixel(toPixelX(-in), toPixelY(-in), {0, 0, 255, 255}, "bottom left");
    expectPixel(toPixelX(in), toPixelY(-in), {255, 255, 255, 255}, "bottom right");
    expectPixel(toPixelX(out), toPixelY(0), {0, 0, 0, 255}, "right of the square");
    expectPixel(toPixelX(0), toPixelY(out), {0, 0, 0, 255}, "above the square");
}

TEST_F(ObjLoaderDraw, CubeFacesAreLitEvenly) {
    // The cube without normals in its file, turned 45 degrees about the vertical: two faces
    // face the viewer, one turned towards the light along +x, one away from it. Their own flat
    // normals give the first cos(45) of the light all over and the second none; normals smoothed
    // across the edges would shade both in gradients.
    const Model model("tests/fixtures/obj/cube.obj");
    ASSERT_TRUE(model.loaded);
    Geometry mesh(model.vertexCount, model.indexCount);
    upload(mesh, model);
    mesh.setTransform(0, 0, 0, 45, 1);
    lookAtOrigin();

    const GLfloat direction[] = {1, 0, 0, 0}, white[] = {1, 1, 1, 1}, black[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glColor3f(1, 1, 1);
    // A background unlike both faces, so that the unlit face is seen to be drawn.
    glClearColor(0, 0, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    mesh.draw();
    glDisable(GL_DEPTH_TEST);

    // The fitted cube's half side is 2 / sqrt(3); turned, it reaches to 1.63 either side.
    const unsigned char lit = 180; // 255 * cos(45)
    for (float x : {0.15f, 0.8f, 1.45f})
        expectPixel(toPixelX(x), toPixelY(0.5f), {lit, lit, lit, 255}, "face towards the light");
    for (float x : {-0.15f, -0.8f, -1.45f})
        expectPixel(toPixelX(x), toPixelY(0.5f), {0, 0, 0, 255}, "face away from the light");
    expectPixel(toPixelX(1.8f), toPixelY(0.5f), {0, 0, 128, 255}, "beside the cube");
}

} // namespace
