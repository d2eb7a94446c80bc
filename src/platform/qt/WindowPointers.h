#pragma once
// The program's mouse pointers, all Qt's own: the pointing hand over push buttons, the wait
// pointer over a window while it works, the arrow everywhere else.

#include <QAbstractButton>
#include <QWidget>

namespace varrowmere {

// The pointing hand over `button`.
inline void showHandOver(QAbstractButton* button) {
    button->setCursor(Qt::PointingHandCursor);
}

// The wait pointer over `window` (`busy`), or its usual pointer again.
inline void showBusy(QWidget* window, bool busy) {
    if (busy)
        window->setCursor(Qt::WaitCursor);
    else
        window->unsetCursor();
}

} // namespace varrowmere
