#pragma once
// The shared look of the preview windows: fixed layouts given in twips, bold Arial captions,
// the button-face background and the hand pointer read from the program's folder.

#include "platform/qt/ApplicationTitle.h"
#include "platform/qt/Twips.h"

#include <QCursor>
#include <QString>

class QPushButton;
class QWidget;

namespace varrowmere {

inline constexpr double ButtonPoints = 11.25;
inline constexpr double TextPoints = 9.0;

// Places a control at a fixed position in its parent, given in twips, with its caption font.
void placeControl(QWidget* control, int left, int top, int width, int height, double points);

// Gives the window the colour of button faces as its background; frames, labels, option buttons
// and check boxes on it show the same colour.
void applySystemColors(QWidget* window);

// True when the file system reports a modification time for the path.
bool pathExists(const QString& path);

// Where the hand pointer "HAND-M.CUR" lies: in the program's data folder (DataFolder.h).
QString handCursorPath();
// Reads a cursor file (.cur) with its hot spot; throws std::runtime_error when it cannot.
QCursor loadCursorFile(const QString& path);

class ErrorTrap;
class WindowPointer;

// Places a push button like placeControl, with the hand pointer over it; Enter in the window
// does not press it.
void placePushButton(QPushButton* button, WindowPointer& pointer, int left, int top, int width,
                     int height);

// The first loading steps every preview window shares, numbered 100 to 108: the button-face
// colours, the application icon, the caption, and the hand pointer when its file is there.
void loadWindowLook(ErrorTrap& trap, QWidget* window, WindowPointer& pointer,
                    const QString& caption);

} // namespace varrowmere
