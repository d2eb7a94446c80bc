#pragma once
// The shared look: the optional skin of the main window, the button-face colour of the
// secondary windows, the one application icon, and the mouse-pointer codes.

#include <QColor>
#include <QIcon>
#include <QString>

class QWidget;

namespace varrowmere {

// Mouse-pointer codes of a window.
namespace Pointer {
inline constexpr int Default = 0;
inline constexpr int Busy = 11;
inline constexpr int Custom = 99;
} // namespace Pointer

// The skin file below the application folder: a Qt style sheet.
inline constexpr const char* SkinFile = "/x/o.cjs";
inline constexpr const char* HandPointerFile = "/HAND-M.CUR";
inline constexpr const char* DragPointerFile = "/drag.ico";

// The desktop's button-face colour.
QColor buttonFaceColour();

// When the skin file is a regular file: gives `form` and its option buttons, check boxes,
// frames and labels the button-face colour, and applies the file as the form's style sheet.
// Returns whether the skin was applied.
bool applySkin(QWidget& form, const QString& applicationFolder);

// The button-face colour for `window` and its option buttons, check boxes, frames and labels.
void applySystemColors(QWidget& window);

// The program's icon, shared by every window.
QIcon applicationIcon();

} // namespace varrowmere
