#pragma once

#include <QImage>

// The picture shown before a slot is loaded: 343 x 264 pixels, a dusk scene
// of a walled fortress gate with banners, hills and a general on a rise, and
// the game's name in blocky gold letters. Painted at half size and doubled so
// that it keeps the chunky look of the game's own art.
QImage DrawTitlePicture();
