#include "pages/IconLists.h"

#include <algorithm>
#include <system_error>

#include "model/ItemSlot.h"
#include "model/SaveFile.h"
#include "widgets/ResourceImage.h"

namespace {

const QColor kTransparentKey(247, 0, 255);

struct ListSpec {
    QList<QPixmap> CIconLists::*list;
    int firstId;
    int count;
};
constexpr ListSpec kLists[] = {{&CIconLists::m_imgItemSmall, 300, kItemCount},
                               {&CIconLists::m_imgItemLarge, 400, kItemCount},
                               {&CIconLists::m_imgConsumableSmall, 500, kConsumableCount},
                               {&CIconLists::m_imgConsumableLarge, 520, kConsumableCount}};

// The key colour is made transparent in one pass over the decoded image; a
// mask made and applied afterwards gives the same pixels at twice the cost.
// Images only, so that it may run on any thread.
QImage LoadKeyedImage(int resourceId)
{
    QImage image = LoadResourceImage(QStringLiteral(":/bitmaps/%1.png").arg(resourceId));
    if (image.isNull())
        return image;
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QRgb key = kTransparentKey.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::replace(line, line + image.width(), key, QRgb(0));
    }
    return image;
}

// Every picture of the four lists, in list order.
QList<QImage> DecodeAll()
{
    QList<QImage> images;
    for (const ListSpec& entry : kLists) {
        for (int k = 0; k < entry.count; ++k)
            images.append(LoadKeyedImage(entry.firstId + k));
    }
    return images;
}

}   // namespace

QPixmap LoadKeyedBitmap(int resourceId)
{
    return QPixmap::fromImage(LoadKeyedImage(resourceId));
}

void CIconLists::StartLoading()
{
    try {
        m_decoding = std::async(std::launch::async, DecodeAll);
    } catch (const std::system_error&) {
        // No thread to be had: Load decodes them itself.
    }
}

void CIconLists::Load()
{
    QList<QImage> images = m_decoding.valid() ? m_decoding.get() : DecodeAll();
    // Pixmaps belong to the user-interface thread.
    auto next = images.begin();
    for (const ListSpec& entry : kLists) {
        QList<QPixmap>& list = this->*entry.list;
        list.clear();
        list.reserve(entry.count);
        for (int k = 0; k < entry.count; ++k)
            list.append(QPixmap::fromImage(std::move(*next++)));
    }
}
