// The report-style list of the pages and dialogs: rows of texts under column
// headings, whole-row selection, optional check boxes and hot tracking.
//
// Rows are addressed by their index from the top, as displayed. The list
// never sorts by itself; a page that sorts computes the order and hands it to
// SetRowOrder.
//
// The signals report user actions only; what the program does through the
// functions below raises none of them.
#pragma once

#include <QTreeWidget>

class CReportList : public QTreeWidget {
    Q_OBJECT

public:
    explicit CReportList(QWidget* parent = nullptr);

    // Appends a left-aligned column. Width 0 hides the column; it still holds
    // its texts.
    void AddColumn(const QString& heading, int widthPx);
    void SetHeaderVisible(bool visible);
    // Whether a click on a heading reports columnClicked.
    void SetHeaderClickable(bool clickable);
    // Several rows with Ctrl and Shift, or one row at a time.
    void SetMultiSelect(bool multi);
    // A check box at the start of every row.
    void SetCheckBoxes(bool on);
    // The row under the mouse pointer becomes the selected and current row
    // as soon as the pointer rests on it. With Ctrl or Shift held, moving
    // the pointer leaves the selection alone, so that it can be extended by
    // clicking.
    void SetHotTracking(bool on);
    void SetColors(const QColor& background, const QColor& text);

    // Inserts a row at index (RowCount() appends) and returns its index.
    int InsertRow(int index, const QStringList& texts, const QIcon& icon = {});
    void DeleteRow(int row);
    void DeleteAllRows();
    int RowCount() const;

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    void SetIcon(int row, const QIcon& icon);
    bool IsChecked(int row) const;
    void SetChecked(int row, bool checked);

    // The selected rows, in ascending order.
    QList<int> SelectedRows() const;
    // Selects this row alone and makes it current; -1 clears the selection.
    void SelectRow(int row);
    // The row that has the focus, or -1.
    int CurrentRow() const;

    QVariant RowData(int row) const;
    void SetRowData(int row, const QVariant& data);

    void EnsureVisible(int row);

    // Reorders the rows: row i of the new order is the row that was at
    // newOrderOfOldRows[i]. Each row keeps its texts, icon, check, data and
    // selection. The list must be a permutation of 0..RowCount()-1.
    void SetRowOrder(const QList<int>& newOrderOfOldRows);

    // The row at a point of the viewport, or -1 where there is none.
    int RowAt(const QPoint& viewportPos) const;

signals:
    // A left click on the list; row is -1 when the click hit no row.
    void rowClicked(int row);
    // A double click with the left button; row is -1 when it hit no row.
    void rowDoubleClicked(int row);
    // A key pressed while the list has the focus (Qt::Key_Delete, ...),
    // reported before the list's own handling of the key.
    void keyDown(int qtKey);
    // A click on a column heading.
    void columnClicked(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTreeWidgetItem* Row(int row) const;
    void ApplyCheckBox(QTreeWidgetItem* item) const;

    QStringList m_headings;
    bool m_bCheckBoxes = false;
    bool m_bHotTracking = false;
    int m_nPressedRow = -2;   // -2: no left press on the list under way
};
