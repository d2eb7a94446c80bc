#pragma once
// The main window's look: its optional skin and the one application icon.

#include "platform/qt/SystemColors.h"

#include <QIcon>
#include <QString>

class QWidget;

namespace varrowmere {

// The skin file in the program's data folder: a Qt style sheet.
inline constexpr const char* SkinFile = "/style.qss";

// When the skin file is a regular file: gives `form` and its option buttons, check boxes,
// frames and labels the button-face colour, and applies the file as the form's style sheet.
// Returns whether the skin was applied.
bool applySkin(QWidget& form, const QString& applicationFolder);

// The program's icon, shared by every window.
QIcon applicationIcon();

} // namespace varrowmere
