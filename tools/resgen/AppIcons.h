#pragma once

#include <QImage>

// The main window's icon (crossed sword and spear behind a round shield) at
// 16, 32 or 48 pixels, and the about box's icon (a scroll with a red seal);
// both with a real alpha channel.
QImage DrawAppIcon(int pixelSize);
QImage DrawAboutIcon(int pixelSize);
