// The item and consumable pictures, indexed by item code or consumable number.
#pragma once

#include <QList>
#include <QPixmap>

class CIconLists {
public:
    // Loads the four lists from the program's resources, keying out the
    // transparent colour RGB(247, 0, 255).
    void Load();

    QList<QPixmap> m_imgItemSmall;        // 16 x 16, codes 0..86
    QList<QPixmap> m_imgItemLarge;        // 32 x 32
    QList<QPixmap> m_imgConsumableSmall;  // 16 x 16, consumables 0..16
    QList<QPixmap> m_imgConsumableLarge;  // 32 x 32
};

// A bitmap resource of the program with its transparent colour keyed out.
QPixmap LoadKeyedBitmap(int resourceId);
