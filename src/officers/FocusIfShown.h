// Pages give the keyboard to a control of theirs when they refresh or store,
// which happens whether or not their tab is the one shown.
#pragma once

#include <QWidget>

// A page that is not shown must not take the keyboard from the one that is.
inline void FocusIfShown(QWidget* control)
{
    if (control->isVisible())
        control->setFocus(Qt::OtherFocusReason);
}
