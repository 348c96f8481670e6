// The program's own pictures (PNG files compiled into it as resources).
#pragma once

#include <QImage>
#include <QString>

// Decodes the PNG at path (":/bitmaps/157.png") with Qt's built-in reader.
// Qt's usual loading asks every image-format plugin installed (JPEG, GIF,
// ICO...) whether it knows the file, which loads each of those libraries
// into the process: at start-up that cost more than decoding the pictures.
// Our pictures are all PNG, so no plugin is asked. A null image when the
// resource is missing or damaged. Images only, so that it may run on any
// thread.
QImage LoadResourceImage(const QString& path);
