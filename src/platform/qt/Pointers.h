#pragma once
// Mouse pointers of the program's windows, from Qt's own shapes: the pointing hand over push
// buttons and the wait pointer over a whole window while it is busy.

class QWidget;

namespace varrowmere {

// Shows the pointing hand while the mouse is over `control`, except while its window is busy.
void showHandOver(QWidget* control);

// Shows the wait pointer over `window` and every control on it (hands included) while `busy`;
// clearing it gives every control its own pointer back.
void showBusyPointer(QWidget& window, bool busy);
bool showsBusyPointer(const QWidget& window);

} // namespace varrowmere
