/*
 * Each SMaterial is three colours for one material, base, dark and light, and the Mat namespace
 * holds the named materials that the shape functions take as parameters. The constants are inline,
 * so every file that includes the header shares one object per material. TransparentKey is a
 * separate colour, not a material.
 */
#pragma once

#include <QColor>

// The shared colours of the generated art. A material has a base tone, a
// shadow and a highlight, so every icon shades the same way.
struct SMaterial {
    // The tone of a flat, evenly lit surface; dark and light are the same material in shadow and
    // in highlight.
    QColor base;
    QColor dark;
    QColor light;
};

namespace Mat {
// Each entry lists base, dark and light in that order, so the braces must keep SMaterial's field
// order.
inline const SMaterial Wood{{156, 104, 54}, {104, 64, 30}, {200, 150, 90}};
inline const SMaterial Bamboo{{196, 188, 96}, {132, 128, 52}, {232, 228, 150}};
inline const SMaterial Leather{{168, 98, 56}, {112, 60, 32}, {210, 142, 92}};
inline const SMaterial Copper{{212, 118, 52}, {146, 70, 30}, {246, 170, 104}};
inline const SMaterial Iron{{150, 156, 168}, {92, 96, 110}, {214, 220, 232}};
inline const SMaterial Steel{{112, 132, 162}, {66, 80, 108}, {186, 204, 230}};
inline const SMaterial Stone{{146, 134, 116}, {96, 88, 76}, {190, 180, 160}};
inline const SMaterial Gold{{238, 190, 40}, {170, 118, 20}, {255, 238, 132}};
inline const SMaterial Silver{{214, 222, 232}, {140, 150, 166}, {252, 254, 255}};
inline const SMaterial Cotton{{232, 226, 204}, {172, 162, 134}, {252, 250, 238}};
inline const SMaterial Red{{200, 44, 40}, {128, 22, 26}, {244, 110, 90}};
inline const SMaterial Green{{64, 150, 72}, {32, 96, 46}, {130, 204, 112}};
inline const SMaterial Jade{{70, 176, 130}, {30, 112, 84}, {160, 226, 190}};
inline const SMaterial Blue{{56, 96, 188}, {30, 52, 122}, {124, 164, 236}};
inline const SMaterial Navy{{44, 56, 104}, {24, 30, 62}, {92, 108, 164}};
inline const SMaterial Purple{{128, 64, 160}, {78, 34, 104}, {186, 132, 214}};
inline const SMaterial Black{{48, 44, 56}, {22, 20, 28}, {104, 100, 120}};
inline const SMaterial White{{236, 236, 240}, {170, 172, 184}, {255, 255, 255}};
inline const SMaterial Orange{{236, 124, 36}, {170, 70, 20}, {255, 190, 100}};
inline const SMaterial Pink{{240, 140, 150}, {196, 80, 100}, {255, 206, 196}};
inline const SMaterial Yellow{{236, 206, 60}, {176, 140, 26}, {255, 242, 150}};
inline const SMaterial Cream{{240, 228, 190}, {190, 172, 128}, {255, 250, 226}};
}   // namespace Mat

// The colour the icon lists key out as transparent.
inline const QColor TransparentKey{247, 0, 255};
