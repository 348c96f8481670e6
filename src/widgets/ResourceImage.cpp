#include "widgets/ResourceImage.h"

#include <QImageReader>

QImage LoadResourceImage(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
