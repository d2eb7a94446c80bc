#pragma once
// The desktop's button-face colour as the background of a window and of the frames, labels,
// option buttons and check boxes on it.

#include <QColor>

class QWidget;

namespace varrowmere {

// The desktop's button-face colour.
QColor buttonFaceColour();

// Gives `window` and its frames, labels, option buttons and check boxes the button-face colour.
void applySystemColors(QWidget& window);

} // namespace varrowmere
