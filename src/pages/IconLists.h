// The item and consumable pictures, indexed by item code or consumable number.
#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>

#include <future>

class CIconLists {
public:
    // Starts decoding the pictures on a worker thread, so that the window
    // can be built meanwhile; Load() collects them.
    void StartLoading();
    // Loads the four lists from the program's resources, keying out the
    // transparent colour RGB(247, 0, 255). Waits for StartLoading's work
    // when that was started.
    void Load();

    QList<QPixmap> m_imgItemSmall;         // 16 x 16, codes 0..86
    QList<QPixmap> m_imgItemLarge;         // 32 x 32
    QList<QPixmap> m_imgConsumableSmall;   // 16 x 16, consumables 0..16
    QList<QPixmap> m_imgConsumableLarge;   // 32 x 32

private:
    std::future<QList<QImage>> m_decoding;
};

// A bitmap resource of the program with its transparent colour keyed out
// (fully transparent); a null pixmap when there is no such resource.
QPixmap LoadKeyedBitmap(int resourceId);
