// talvenor-iconscale IN OUT SIZE: enlarges the program's icon for the larger
// sizes desktops ask for. The icon is pixel art, so every pixel becomes a
// square block with hard edges; SIZE must be a whole multiple of IN's size,
// or the blocks would come out uneven.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: talvenor-iconscale IN OUT SIZE\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    bool sizeOk = false;
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&sizeOk);

    const QImage icon(in);
    if (icon.isNull() || icon.width() != icon.height()) {
        std::fprintf(stderr, "talvenor-iconscale: %s is not a square image\n", argv[1]);
        return 1;
    }
    if (!sizeOk || size < icon.width() || size % icon.width() != 0) {
        std::fprintf(stderr, "talvenor-iconscale: %s is not a whole multiple of %d\n", argv[3], icon.width());
        return 1;
    }
    if (!icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(out, "PNG")) {
        std::fprintf(stderr, "talvenor-iconscale: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
