#include "shell/IconLists.h"

#include <QBitmap>

#include "model/ItemSlot.h"
#include "model/SaveFile.h"

namespace {

const QColor kTransparentKey(247, 0, 255);

QList<QPixmap> LoadList(int firstId, int count)
{
    QList<QPixmap> list;
    list.reserve(count);
    for (int k = 0; k < count; ++k)
        list.append(LoadKeyedBitmap(firstId + k));
    return list;
}

} // namespace

QPixmap LoadKeyedBitmap(int resourceId)
{
    QPixmap pixmap(QStringLiteral(":/bitmaps/%1.png").arg(resourceId));
    if (!pixmap.isNull())
        pixmap.setMask(pixmap.createMaskFromColor(kTransparentKey, Qt::MaskInColor));
    return pixmap;
}

void CIconLists::Load()
{
    m_imgItemSmall = LoadList(300, kItemCount);
    m_imgItemLarge = LoadList(400, kItemCount);
    m_imgConsumableSmall = LoadList(500, kConsumableCount);
    m_imgConsumableLarge = LoadList(520, kConsumableCount);
}
