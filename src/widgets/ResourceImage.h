// The program's own pictures (PNG files compiled into it as resources).
#pragma once

#include <QImage>
#include <QString>

// Decodes the PNG at path (":/bitmaps/157.png") with Qt's built-in reader.
// Given a file name alone, Qt first asks each installed image-format plugin
// (JPEG, GIF, ICO...) whether it can read the file; our pictures are all
// PNG, so naming the format skips that for the two hundred icons decoded
// at every start. A null image when the resource is missing or damaged.
// Images only, so that it may run on any thread.
QImage LoadResourceImage(const QString& path);
