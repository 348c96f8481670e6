// A drop-down list: entries in the order they were added (never sorted, so
// an entry's index is the code it stands for), no typing of own text.
//
// Pages react to userPicked only: it comes when the user chooses an entry
// with the mouse, the keyboard or the wheel (also when the choice is the
// entry already shown), never when the program selects one. Do not connect
// to currentIndexChanged, which fires for both.
//
// The wheel turns the entries of the list that has the focus only, as on a
// closed drop-down list of the platform; over any other list it does nothing.
#pragma once

#include <QComboBox>

class CDropList : public QComboBox {
    Q_OBJECT

public:
    explicit CDropList(QWidget* parent = nullptr);

    // Selects an entry by program; -1 leaves the list without a selection.
    // Raises no userPicked.
    void SetSelection(int index);
    // The selected entry, or -1.
    int Selection() const { return currentIndex(); }

    // How many entries the opened list shows at once, from the height the
    // layout gives the list when it is open (closed box included).
    void SetDroppedHeight(int heightPx);

signals:
    void userPicked(int index);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
