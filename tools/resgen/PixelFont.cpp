/*
 * Glyphs are kept as seven strings of five characters and found by a linear search of a small
 * table. DrawPixelText stamps each inked cell into the mask as one square of scale by scale
 * pixels.
 */
#include "PixelFont.h"

#include <QPainter>

namespace {
// rows runs from top to bottom, and each string holds exactly five cells.
struct SGlyph {
    char letter;
    const char* rows[7];
};

// '#' is ink. Lower-case letters sit on the same baseline as capitals.
const SGlyph Glyphs[] = {
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'l', {".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
};

const SGlyph* Find(QChar c)
{
    for (const SGlyph& g : Glyphs)
        if (QChar(g.letter) == c)
            return &g;
    // A letter missing from the table, a space included, gives null.
    return nullptr;
}
}   // namespace

int PixelTextWidth(const QString& text, int scale, int spacing)
{
    // Every letter takes five cells, with spacing only between letters: "Velmora" at scale 3 and
    // spacing 3 is 7 * 15 + 6 * 3 = 123 pixels.
    return text.isEmpty() ? 0 : int(text.size()) * 5 * scale + int(text.size() - 1) * spacing;
}

int DrawPixelText(QImage& mask, int x, int y, const QString& text, int scale, int spacing)
{
    QPainter p(&mask);
    for (int i = 0; i < text.size(); ++i) {
        const SGlyph* g = Find(text[i]);
        // The pen moves on before the missing-glyph check, so an unknown letter still takes its
        // full width.
        const int left = x + i * (5 * scale + spacing);
        if (!g)
            continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[row][col] == '#')
                    p.fillRect(left + col * scale, y + row * scale, scale, scale, Qt::white);
    }
    return PixelTextWidth(text, scale, spacing);
}
