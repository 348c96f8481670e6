#include "widgets/DropList.h"

#include <QAbstractItemView>
#include <QWheelEvent>

#include <algorithm>

CDropList::CDropList(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &CDropList::userPicked);
}

void CDropList::SetSelection(int index)
{
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

void CDropList::SetDroppedHeight(int heightPx)
{
    const int rowHeight = std::max(1, fontMetrics().height() + 2);
    setMaxVisibleItems(std::max(1, (heightPx - sizeHint().height()) / rowHeight));
}

void CDropList::wheelEvent(QWheelEvent* event)
{
    // A turn meant for the page around the list must never change a value
    // the user is not looking at.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
