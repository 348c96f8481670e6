#include "widgets/ReportList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyleOptionHeader>

#include <algorithm>

namespace {

// Qt sizes a header's sections for their text in bold, as a highlighted
// section is drawn; these headers never highlight one. Measured in the font
// they are drawn in, a list's header needs no second face of the dialog
// font, which took some 7 million instructions to set up for the two lists
// of the pages, hidden until a slot is opened.
class CReportHeader : public QHeaderView {
public:
    explicit CReportHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        option.text = model()->headerData(logicalIndex, orientation()).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

}   // namespace

CReportList::CReportList(QWidget* parent) : QTreeWidget(parent)
{
    setHeader(new CReportHeader(this));
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionClicked, this, &CReportList::columnClicked);
}

void CReportList::AddColumn(const QString& heading, int widthPx)
{
    m_headings.append(heading);
    const int column = int(m_headings.size()) - 1;
    setColumnCount(int(m_headings.size()));
    setHeaderLabels(m_headings);
    header()->setSectionResizeMode(column, QHeaderView::Interactive);
    header()->resizeSection(column, widthPx);
    setColumnHidden(column, widthPx <= 0);
}

void CReportList::SetHeaderVisible(bool visible)
{
    setHeaderHidden(!visible);
}

void CReportList::SetHeaderClickable(bool clickable)
{
    header()->setSectionsClickable(clickable);
}

void CReportList::SetMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void CReportList::SetCheckBoxes(bool on)
{
    m_bCheckBoxes = on;
    for (int row = 0; row < RowCount(); ++row)
        ApplyCheckBox(Row(row));
}

void CReportList::ApplyCheckBox(QTreeWidgetItem* item) const
{
    if (m_bCheckBoxes) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        if (!item->data(0, Qt::CheckStateRole).isValid())
            item->setCheckState(0, Qt::Unchecked);
    } else {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void CReportList::SetHotTracking(bool on)
{
    m_bHotTracking = on;
    setMouseTracking(on);
}

void CReportList::SetColors(const QColor& background, const QColor& text)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, background);
    colors.setColor(QPalette::Text, text);
    setPalette(colors);
}

int CReportList::InsertRow(int index, const QStringList& texts, const QIcon& icon)
{
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    item->setIcon(0, icon);
    ApplyCheckBox(item);
    index = std::clamp(index, 0, RowCount());
    insertTopLevelItem(index, item);
    return index;
}

void CReportList::DeleteRow(int row)
{
    delete Row(row);
}

void CReportList::DeleteAllRows()
{
    clear();
}

int CReportList::RowCount() const
{
    return topLevelItemCount();
}

QTreeWidgetItem* CReportList::Row(int row) const
{
    return row >= 0 ? topLevelItem(row) : nullptr;
}

QString CReportList::Text(int row, int column) const
{
    const QTreeWidgetItem* item = Row(row);
    return item ? item->text(column) : QString();
}

void CReportList::SetText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = Row(row))
        item->setText(column, text);
}

void CReportList::SetIcon(int row, const QIcon& icon)
{
    if (QTreeWidgetItem* item = Row(row))
        item->setIcon(0, icon);
}

bool CReportList::IsChecked(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item && item->checkState(0) == Qt::Checked;
}

void CReportList::SetChecked(int row, bool checked)
{
    if (QTreeWidgetItem* item = Row(row); item && m_bCheckBoxes)
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QList<int> CReportList::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CReportList::SelectRow(int row)
{
    QTreeWidgetItem* item = Row(row);
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

int CReportList::CurrentRow() const
{
    QTreeWidgetItem* item = currentItem();
    return item ? indexOfTopLevelItem(item) : -1;
}

QVariant CReportList::RowData(int row) const
{
    const QTreeWidgetItem* item = Row(row);
    return item ? item->data(0, Qt::UserRole) : QVariant();
}

void CReportList::SetRowData(int row, const QVariant& data)
{
    if (QTreeWidgetItem* item = Row(row))
        item->setData(0, Qt::UserRole, data);
}

void CReportList::EnsureVisible(int row)
{
    if (QTreeWidgetItem* item = Row(row))
        scrollToItem(item);
}

void CReportList::SetRowOrder(const QList<int>& newOrderOfOldRows)
{
    const int count = RowCount();
    if (newOrderOfOldRows.size() != count)
        return;
    QList<int> seen(count, 0);
    for (int old : newOrderOfOldRows) {
        if (old < 0 || old >= count || seen[old]++)
            return;
    }
    QTreeWidgetItem* current = currentItem();
    QList<QTreeWidgetItem*> selected = selectedItems();
    QList<QTreeWidgetItem*> items;
    for (int row = count - 1; row >= 0; --row)
        items.prepend(takeTopLevelItem(row));
    QList<QTreeWidgetItem*> ordered;
    for (int old : newOrderOfOldRows)
        ordered.append(items[old]);
    addTopLevelItems(ordered);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

int CReportList::RowAt(const QPoint& viewportPos) const
{
    QTreeWidgetItem* item = itemAt(viewportPos);
    return item ? indexOfTopLevelItem(item) : -1;
}

void CReportList::mousePressEvent(QMouseEvent* event)
{
    m_nPressedRow = event->button() == Qt::LeftButton ? RowAt(event->position().toPoint()) : -2;
    QTreeWidget::mousePressEvent(event);
}

void CReportList::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_nPressedRow != -2) {
        const int row = m_nPressedRow;
        m_nPressedRow = -2;
        emit rowClicked(row);
    }
}

void CReportList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(RowAt(event->position().toPoint()));
}

void CReportList::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bHotTracking && event->buttons() == Qt::NoButton) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            return;
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        if (item && (item != currentItem() || !item->isSelected() || selectedItems().size() != 1))
            setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void CReportList::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key());
    // Space toggles the focused row's check box, whichever column was clicked
    // last (the tree view itself only does so from the first column).
    if (m_bCheckBoxes && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        if (QTreeWidgetItem* item = currentItem()) {
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            event->accept();
            return;
        }
    }
    QTreeWidget::keyPressEvent(event);
}
