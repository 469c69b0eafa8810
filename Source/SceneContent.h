// The scene: its 87 objects in their order of creation, 79 opaque ones (`objects`) and 8
// drawn with alpha rejection (`alphaObjects`), and its light tornados. Plain data, read by the
// demonstration's constructor and by the tools and tests that need to know the scene.
#pragma once

#include "ShaderConstants.h"

// Names an object by its array and its slot there, not by its row in sceneObjects. The two arrays
// count separately, so both fields are needed: {false, 3} is platform2Grass.obj, in row 3 counted
// from 0, while {true, 3} is tree4Leaves003.obj, in row 29. An empty {} reads as {false, 0}, the
// sky, so a reference means something only where textureFile is null.
struct SceneObjectRef {
    bool alphaTested; // in alphaObjects
    int index;
};

// One row of the scene table: which model, which image and where it stands. Rows are written by
// position, without field names, so the fields must keep the order of the values in sceneObjects;
// a field put in the middle would shift the ones after it.
struct SceneObject {
    // A row can carry one extra setting, Axis or Scale, not both. In the table eight rows use
    // Axis, and the ground alone uses Scale.
    enum Afterwards { None, Axis, Scale };

    bool alphaTested;         // held in alphaObjects and drawn with alpha rejection
    // Within each kind the indices rise from 0 without a gap in row order. To keep that, a row
    // added in the middle means renumbering the later rows of its kind and the textureOf
    // references that name them.
    int index;                // slot in its array
    // Appended to the directory name as it stands, so it must not be null. Several rows may name
    // the same file: rat3.obj serves opaque objects 75 and 78.
    const char* modelFile;    // in 3dModels/
    const char* textureFile;  // in 3dModels/; null when the texture is an earlier object's
    // In the table each reference leads straight to a row with its own image, and it may cross
    // between the two kinds: logBig.obj, alpha-tested, takes its image from opaque object 56.
    // Where textureFile is set, imageOf does not read this.
    SceneObjectRef textureOf; // that earlier object
    // The rows with false here come in pairs, such as the rock and grass of a platform or the bark
    // and leaves of a tree, and the two rows share one placement. Fitting each part to its own
    // bounding box would move and size the parts differently and pull them apart. The flag is also
    // part of the key SceneReadAhead stores a model under, so one file used both ways is loaded
    // twice.
    bool fitted;              // fitted around the origin to a bounding-box half-diagonal of 2
    // The two rows of an unfitted pair must keep the same five numbers: the bark and leaves of the
    // tree at 0, 5.6, 10 both have angle 0 and scale 4. Angles in the table run from 0 to 359.
    float x, y, z, angle, scale;
    Afterwards afterwards; // a setting applied right after the set-up
    // For Axis the three numbers need not have length 1: {1, 1, 0} is about 1.41 long. For Scale
    // they may differ from each other, as in the ground's 230, 75, 230, which the single scale
    // field could not express. With None they are zeros and carry no meaning.
    float values[3];
};

// Where the model and image files lie, relative to the working directory.
constexpr const char* sceneDataDirectory = "3dModels/";

// The alpha-tested objects are drawn rejecting fragments whose texture alpha is below this.
constexpr float alphaRejectThreshold = 0.52f;

// The light tornados: room for maxLights lights, of which startLights are lit at start and
// stay when the scripted demonstration takes lights away again; five tornados, each
// tornadoDistance from the scene's centre and tornadoRadius wide.
struct SceneLights {
    // startLights must not exceed maxLights. Both have the type LightTornados::getInstance takes
    // for its light counts.
    unsigned short maxLights, startLights;
    float tornadoDistance, tornadoRadius;
};
// Filled by position: 5 is startLights and 80 is tornadoDistance. The other two come from
// ShaderConstants.h, so change them there. The braces refuse a narrowing conversion, so a
// maxLights constant too large for unsigned short stops the compile instead of wrapping.
constexpr SceneLights sceneLights{shaderconstants::maxLights, 5, 80,
                                  shaderconstants::tornadoRadius};

// Also the size of the table, and it must equal the sum of the next two: 79 + 8 = 87. Too many
// rows for it fail to compile, but too few leave zero-filled rows at the end, whose modelFile is
// null.
constexpr int numSceneObjects = 87;
// Raise this and the total together when adding an opaque row; the new row's index is then the old
// count, 79.
constexpr int numOpaqueObjects = 79;
constexpr int numAlphaTestedObjects = 8;

// Every object that takes its texture from another is made after it. "trees_log_001_col.png"
// is named by two objects, and each loads it.
// clang-format off
constexpr SceneObject sceneObjects[numSceneObjects] = {
    {false, 0, "sky.obj", "panorama.png", {}, true, 0, 160, 0, 0, 240, SceneObject::None, {}},
    {false, 1, "ground.obj", "generic_grass4_col.png", {}, true, 0, 0, 0, 0, 1, SceneObject::Scale, {230, 75, 230}},
    {false, 2, "platform2Rock.obj", "stone_cliff_tile_001_col.png", {}, false, 79, 7.5f, 0, 104, 5.3f, SceneObject::None, {}},
    {false, 3, "platform2Grass.obj", "grass.png", {}, false, 79, 7.5f, 0, 104, 5.3f, SceneObject::None, {}},
    {false, 4, "platform3Rock.obj", nullptr, {false, 2}, false, 48, 10.5f, 61.5f, 0, 7.1f, SceneObject::None, {}},
    {false, 5, "platform3Grass.obj", nullptr, {false, 3}, false, 48, 10.5f, 61.5f, 0, 7.1f, SceneObject::None, {}},
    {false, 6, "platform.obj", "prop_rocks_rocksgrass_001_col.png", {}, true, -6, 2.9f, 78, 296, 15, SceneObject::None, {}},
    {false, 7, "flowers6.obj", "prop_plants_ground_002_col.png", {}, true, 17, -1.6f, 110.5f, 0, 9.5f, SceneObject::None, {}},
    {false, 8, "flowers4.obj", nullptr, {false, 7}, true, -38, -0.8f, 86.5f, 292, 9.5f, SceneObject::Axis, {-0.04f, 1, 0.04f}},
    {false, 9, "flowers.obj", nullptr, {false, 7}, true, -60, 1, 53.5f, 0, 10, SceneObject::Axis, {0, 1, -0.82f}},
    {false, 10, "flowers6.obj", nullptr, {false, 7}, true, -82.5f, 2.6f, 31.5f, 24, 9.5f, SceneObject::None, {}},
    {false, 11, "flowers6.obj", nullptr, {false, 7}, true, -60, 2.9f, 2.5f, 0, 9.5f, SceneObject::None, {}},
    {false, 12, "flowers.obj", nullptr, {false, 7}, true, 110, -0.1f, -12.5f, 84, 9.5f, SceneObject::Axis, {0, 1, 0.02f}},
    {false, 13, "flowers6.obj", nullptr, {false, 7}, true, -23.5f, 1.5f, -21, 229, 9.5f, SceneObject::None, {}},
    {false, 14, "flowers5.obj", nullptr, {false, 7}, true, 47.5f, 1.2f, -22, 0, 9.5f, SceneObject::None, {}},
    {false, 15, "flowers2.obj", nullptr, {false, 7}, true, -99, 1.9f, -36.5f, 0, 9.5f, SceneObject::None, {}},
    {false, 16, "flowers4.obj", nullptr, {false, 7}, true, -37, 1.4f, -91, 166, 9.5f, SceneObject::None, {}},
    {false, 17, "flowers6.obj", nullptr, {false, 7}, true, 53, 2.1f, -78, 0, 9.5f, SceneObject::Axis, {1, 1, 0}},
    {false, 18, "flowers3.obj", nullptr, {false, 7}, true, -51.5f, 1.2f, -87.5f, 0, 9.5f, SceneObject::None, {}},
    {false, 19, "flowers5.obj", nullptr, {false, 7}, true, -82, 2.1f, 51, 0, 9.5f, SceneObject::None, {}},
    {false, 20, "flowers7.obj", nullptr, {false, 7}, true, 0.5f, 2.1f, 24, 54, 9.5f, SceneObject::Axis, {0.06f, 1, 0}},
    {true, 0, "flowers8.obj", nullptr, {false, 7}, true, -36, 2.1f, 78, 236, 4, SceneObject::None, {}},
    {true, 1, "flowers8.obj", nullptr, {false, 7}, true, -104.5f, 3.8f, -21, 0, 2.4f, SceneObject::None, {}},
    {true, 2, "flowers9.obj", nullptr, {false, 7}, true, -86, 4.1f, -58, 0, 3, SceneObject::None, {}},
    {false, 21, "fenceShort.obj", "prop_fence1_col.png", {}, true, -80, 8.2f, 24, 128, 6.5f, SceneObject::None, {}},
    {false, 22, "fenceLong.obj", nullptr, {false, 21}, true, -90, 5.8f, -1, 101, 7, SceneObject::None, {}},
    {false, 23, "fenceLong.obj", nullptr, {false, 21}, true, -90, 6.1f, -32, 80, 8, SceneObject::None, {}},
    {false, 24, "fenceShort.obj", nullptr, {false, 21}, true, -75, 7.2f, -55, 40, 6, SceneObject::None, {}},
    {false, 25, "tree4Bark002.obj", "trees_bark_002_col.png", {}, false, 0, 5.6f, 10, 0, 4, SceneObject::None, {}},
    {true, 3, "tree4Leaves003.obj", "trees_leaves_003_col.png", {}, false, 0, 5.6f, 10, 0, 4, SceneObject::None, {}},
    {false, 26, "ram.obj", "char_ram_col.png", {}, true, -55, 5.6f, -15, 291, 4, SceneObject::None, {}},
    {false, 27, "sheep.obj", "char_sheep_col.png", {}, true, -65, 3.7f, 12, 302, 3, SceneObject::None, {}},
    {false, 28, "sheep2.obj", nullptr, {false, 27}, true, -75, 3.7f, -5, 275, 3, SceneObject::None, {}},
    {false, 29, "sheep.obj", nullptr, {false, 27}, true, -75, 3.7f, -25, 100, 3, SceneObject::None, {}},
    {false, 30, "sheep2.obj", nullptr, {false, 27}, true, -65, 3.5f, -40, 237, 3, SceneObject::None, {}},
    {false, 31, "mushroom6.obj", "prop_mushrooms_001_col.png", {}, true, 10.8f, -0.4f, 84.2f, 229, 1.7f, SceneObject::None, {}},
    {false, 32, "mushroom3.obj", nullptr, {false, 31}, true, -6.1f, -1.1f, 97.7f, 154, 1.7f, SceneObject::None, {}},
    {false, 33, "mushroom2.obj", nullptr, {false, 31}, true, -9.6f, 0.2f, 60.4f, 43, 1.7f, SceneObject::None, {}},
    {false, 34, "mushroom5.obj", nullptr, {false, 31}, true, 37, 0.4f, 71, 53, 1.7f, SceneObject::None, {}},
    {false, 35, "mushroom2.obj", nullptr, {false, 31}, true, 48.5f, 0.3f, 77, 264, 1.7f, SceneObject::None, {}},
    {false, 36, "mushroom.obj", nullptr, {false, 31}, true, 56, 0.4f, 73, 285, 1.7f, SceneObject::None, {}},
    {false, 37, "mushroom4.obj", nullptr, {false, 31}, true, 58, 0.3f, 54, 0, 1.7f, SceneObject::None, {}},
    {false, 38, "mushroom3.obj", nullptr, {false, 31}, true, 90.5f, 0.6f, 4.5f, 0, 1.7f, SceneObject::None, {}},
    {false, 39, "mushroom4.obj", nullptr, {false, 31}, true, 74, 1, -11.5f, 0, 1.7f, SceneObject::None, {}},
    {false, 40, "mushroom6.obj", nullptr, {false, 31}, true, 71, 0.9f, 6, 117, 1.7f, SceneObject::None, {}},
    {false, 41, "mushroom.obj", nullptr, {false, 31}, true, 51.5f, 4.8f, -42, 13, 1.7f, SceneObject::None, {}},
    {false, 42, "mushroom5.obj", nullptr, {false, 31}, true, 36.5f, 1.6f, -46, 0, 1.7f, SceneObject::None, {}},
    {false, 43, "logSmall.obj", "trees_log_001_col.png", {}, true, 20, 19.4f, 70, 110, 10, SceneObject::Axis, {-0.06f, 1.1f, 0.3f}},
    {false, 44, "jumpObject.obj", "tree_stumps_col.png", {}, true, 88, 2, -17, 0, 3, SceneObject::None, {}},
    {false, 45, "bridge.obj", "prop_bridge_col.png", {}, true, 65, 23.3f, 30, 62, 15, SceneObject::None, {}},
    {true, 4, "bird.obj", "char_bird_col.png", {}, true, -73.7f, 11.4f, -55.1f, 217, 2.3f, SceneObject::None, {}},
    {false, 46, "stone2.obj", nullptr, {false, 2}, true, -1, 6.1f, 3, 194, 6, SceneObject::None, {}},
    {false, 47, "stone2.obj", nullptr, {false, 2}, true, -63.4f, 7.6f, 43.6f, 0, 6.8f, SceneObject::None, {}},
    {false, 48, "stone2.obj", nullptr, {false, 2}, true, 48, 0.7f, 40, 154, 2.5f, SceneObject::None, {}},
    {false, 49, "stone.obj", nullptr, {false, 2}, true, 82, 0.6f, 52, 43, 2.9f, SceneObject::None, {}},
    {false, 50, "stone3.obj", nullptr, {false, 2}, true, 36.5f, 0.7f, -4, 53, 4.3f, SceneObject::None, {}},
    {false, 51, "stone2.obj", nullptr, {false, 2}, true, -45, 3.1f, -78, 264, 3, SceneObject::None, {}},
    {false, 52, "stone.obj", nullptr, {false, 2}, true, -101, 3.1f, -9.5f, 285, 2.8f, SceneObject::None, {}},
    {false, 53, "stone.obj", nullptr, {false, 2}, true, 56.5f, 1.9f, -71.5f, 0, 2.2f, SceneObject::None, {}},
    {false, 54, "rabbit.obj", "rabbit_skin_eye_col.png", {}, true, -67.2f, 11.5f, 33.6f, 316, 7.9f, SceneObject::None, {}},
    {false, 55, "treeBark002.obj", nullptr, {false, 25}, false, -20, 2, -50, 0, 6, SceneObject::None, {}},
    {true, 5, "treeLeaves003.obj", nullptr, {true, 3}, false, -20, 2, -50, 0, 6, SceneObject::None, {}},
    {false, 56, "logSmall.obj", "trees_log_001_col.png", {}, true, 45.8f, 1.1f, -45, 236, 6.2f, SceneObject::None, {}},
    {true, 6, "logBig.obj", nullptr, {false, 56}, true, 39.2f, 5, -39, 117, 6.2f, SceneObject::Axis, {-0.2f, 1.16f, 0.04f}},
    {false, 57, "flyingsquirrel.obj", "flyingsquirrel_skin_tail_col.png", {}, true, 0, 3.8f, -80, 10, 4, SceneObject::None, {}},
    {false, 58, "chinchilla.obj", "chinchilla_skin_eye_col.png", {}, true, 16, 5.1f, -76, 48, 4, SceneObject::None, {}},
    {false, 59, "squirrel.obj", "squirrel_fur_eye_col.png", {}, true, -10, 5.2f, -70, 0, 4, SceneObject::None, {}},
    {false, 60, "monkey.obj", "char_momo_col.png", {}, true, 81, 29.1f, 0, 152, 4, SceneObject::None, {}},
    {true, 7, "bird2.obj", nullptr, {true, 4}, true, 4.3f, 23, 29.3f, 276, 2.5f, SceneObject::Axis, {0.12f, 1, 0}},
    {false, 61, "apricot.obj", "props_pickups_apricot_diff.png", {}, true, -10, 0.5f, 29, 56, 1, SceneObject::None, {}},
    {false, 62, "apricot.obj", nullptr, {false, 61}, true, -26, 1.3f, 22, 47, 1, SceneObject::None, {}},
    {false, 63, "apricot.obj", nullptr, {false, 61}, true, 18, 0.7f, 15, 226, 1, SceneObject::None, {}},
    {false, 64, "apricot.obj", nullptr, {false, 61}, true, -32, 1.5f, 13, 19, 1, SceneObject::None, {}},
    {false, 65, "apricot.obj", nullptr, {false, 61}, true, -16, 1, 1, 217, 1, SceneObject::None, {}},
    {false, 66, "apricot.obj", nullptr, {false, 61}, true, 4, 0.6f, 18, 136, 1, SceneObject::None, {}},
    {false, 67, "apricot.obj", nullptr, {false, 61}, true, -33, 1.1f, -42, 220, 1, SceneObject::None, {}},
    {false, 68, "apricot.obj", nullptr, {false, 61}, true, -13, 0.5f, -51, 359, 1, SceneObject::None, {}},
    {false, 69, "apricot.obj", nullptr, {false, 61}, true, -41, 1.2f, -58, 287, 1, SceneObject::None, {}},
    {false, 70, "apricot.obj", nullptr, {false, 61}, true, -22, 0.7f, -60, 146, 1, SceneObject::None, {}},
    {false, 71, "apricot.obj", nullptr, {false, 61}, true, -34, 0.9f, -64, 6, 1, SceneObject::None, {}},
    {false, 72, "apricot.obj", nullptr, {false, 61}, true, 2, 0.7f, -46, 328, 1, SceneObject::None, {}},
    {false, 73, "apricot.obj", nullptr, {false, 61}, true, -8, 0.6f, -36, 87, 1, SceneObject::None, {}},
    {false, 74, "rat.obj", "rat_col.png", {}, true, 21, 0.5f, 73, 311, 4, SceneObject::None, {}},
    {false, 75, "rat3.obj", nullptr, {false, 74}, true, 32, 0, 83, 194, 4, SceneObject::None, {}},
    {false, 76, "rat.obj", nullptr, {false, 74}, true, 84, 1.1f, 20, 136, 4, SceneObject::None, {}},
    {false, 77, "rat2.obj", nullptr, {false, 74}, true, 57, 0.7f, 17, 223, 4, SceneObject::None, {}},
    {false, 78, "rat3.obj", nullptr, {false, 74}, true, 66, 0.8f, 61, 329, 4, SceneObject::None, {}},
};
// clang-format on

// The object a reference names.
constexpr const SceneObject& sceneObject(SceneObjectRef ref) {
    // A linear search over both kinds, at most 87 rows long. {true, 3} passes row 3, which is
    // {false, 3}, and stops at row 29.
    for (const SceneObject& object : sceneObjects)
        if (object.alphaTested == ref.alphaTested && object.index == ref.index)
            return object;
    // Reached when no row matches. The function returns a reference and so must name some object:
    // {true, 9} gives the sky, without an error.
    return sceneObjects[0];
}

// The image an object is drawn with: its own, or that of the object whose texture it shares.
constexpr const char* imageOf(const SceneObject& object) {
    // Follows references until a row names an image. For logBig.obj, textureFile is null and
    // textureOf is {false, 56}, whose row gives trees_log_001_col.png. The recursion ends because
    // a reference names an earlier row; one that named its own row would never reach an image. A
    // reference that matches nothing falls back to the sky and gives panorama.png.
    return object.textureFile ? object.textureFile : imageOf(sceneObject(object.textureOf));
}
