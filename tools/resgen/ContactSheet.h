#pragma once

#include <QImage>
#include <QList>

// A proof sheet for looking at icons: each enlarged `scale` times (nearest
// neighbour, so pixels stay sharp) on a light grey ground with the key colour
// shown as is, `columns` to a row, labelled with the first id + index.
QImage MakeContactSheet(const QList<QImage>& icons, int firstId, int scale, int columns);
