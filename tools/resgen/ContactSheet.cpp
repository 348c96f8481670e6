/*
 * Lays icons out in a grid whose cells are sized from the first icon. A 32-pixel icon at scale 3
 * gives 104-pixel cells, each with a 14-pixel number strip above it, and 17 icons in 8 columns
 * round up to 3 rows. Empty input gives a null image.
 */
#include "ContactSheet.h"

#include <QPainter>

QImage MakeContactSheet(const QList<QImage>& icons, int firstId, int scale, int columns)
{
    if (icons.isEmpty())
        return {};
    const int cell = icons.front().width() * scale + 8;
    const int label = 14;
    const int rows = int((icons.size() + columns - 1) / columns);
    QImage sheet(columns * cell, rows * (cell + label), QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter p(&sheet);
    for (int i = 0; i < icons.size(); ++i) {
        const int x = (i % columns) * cell;
        const int y = (i / columns) * (cell + label);
        p.drawText(QRect(x, y, cell, label), Qt::AlignCenter, QString::number(firstId + i));
        p.drawImage(QPoint(x + 4, y + label),
                    icons[i].scaled(icons[i].size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    return sheet;
}
