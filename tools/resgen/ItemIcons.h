#pragma once

#include <QImage>

// Item code 0..86 at 16 or 32 pixels, background keyed with TransparentKey.
QImage DrawItemIcon(int code, int pixelSize);

// Consumable 0..16 at 16 or 32 pixels, background keyed with TransparentKey.
QImage DrawConsumableIcon(int number, int pixelSize);
