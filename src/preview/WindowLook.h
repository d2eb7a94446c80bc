#pragma once
// The shared look of the preview windows: the desktop's font and style, the program's icon and
// the pointing hand over push buttons. The windows lay their controls out with Qt layouts and
// can be resized.

#include "platform/qt/ApplicationTitle.h"

#include <QString>

class QPushButton;
class QWidget;

namespace varrowmere {

// A push button of the preview windows: the hand over it, and Enter in the window does not press
// it unless it is the window's default button.
QPushButton* makePushButton(const QString& caption, QWidget* parent);

// The application icon and the caption.
void loadWindowLook(QWidget* window, const QString& caption);

} // namespace varrowmere
