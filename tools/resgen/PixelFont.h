#pragma once

#include <QImage>
#include <QString>

// A small hand-made 5 x 7 pixel font holding just the letters the title uses.
// Draws `text` into `mask` (Format_Grayscale8, 255 = ink) at (x, y), each
// font pixel `scale` pixels square, with `spacing` pixels between letters.
// Returns the width in pixels; a letter the font lacks is left blank.
int DrawPixelText(QImage& mask, int x, int y, const QString& text, int scale, int spacing);
int PixelTextWidth(const QString& text, int scale, int spacing);
