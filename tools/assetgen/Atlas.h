// Layout of the shared images: which region of each image holds which material.
// The texture painters fill these regions and the model builders map parts into them,
// so both sides take the layout from here.
#pragma once

#include "Mesh.h"

namespace assetgen::atlas {

// Most atlases are a 4 x 4 grid of material cells, index = row * 4 + column.
inline Rect cellArea(int index) { return gridCell(index % 4, index / 4, 4, 4); }
// The part of a cell that models sample: inset so mipmaps do not bleed in neighbours.
inline Rect cell(int index) { return cellArea(index).inset(0.06f); }

// Animals (ram, sheep, rabbit, flying squirrel, chinchilla, squirrel, monkey, rat, bird).
enum Creature {
    Body,
    Belly,
    Head,
    Limb,
    Eye,
    Nose,
    EarInner,
    Tail,
    Horn,
    Membrane,
    Hoof,
    Face,
    WingCard, // alpha cut-out feathers (birds)
    TailCard, // alpha cut-out tail fan (birds)
    Beak,
    Spare
};

// Flowers and ground plants.
enum Plant {
    Leaf,
    LeafDark,
    Stem,
    PetalWhite,
    PetalYellow,
    PetalPink,
    PetalPurple,
    PetalBlue,
    PetalOrange,
    FlowerCentre,
    GrassCard, // alpha cut-outs from here on
    FernCard,
    DaisyCard,
    BellCard,
    PetalRed,
    CloverCard
};

enum Mushroom { CapRed, CapBrown, CapTan, CapPurple, CapOrange, CapWhite, MushStem, Gills };

// Wood props: fence, bridge, logs, stump.
enum Wood { Bark, EndGrain, Plank, Rope, Moss, FernFringe, PostWood, DarkWood };

enum Apricot { Skin, FruitLeaf, FruitStem };

// The tree leaves image is a 2 x 2 grid of leaf clusters.
inline Rect leafCluster(int index) { return gridCell(index % 2, index / 2, 2, 2).inset(0.01f); }

// The platform image: rock below, grass on top.
inline Rect platformRock() { return {0.0f, 0.02f, 1.0f, 0.70f}; }
inline Rect platformGrass() { return {0.0f, 0.78f, 1.0f, 0.98f}; }

} // namespace assetgen::atlas
