// The background of the item lists (warehouse, consumables, treasure
// catalogue): a pale blue that sets them apart from the dialog around them.
#pragma once

#include <QColor>

inline const QColor kItemListColour(200, 200, 255);
