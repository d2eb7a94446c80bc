#pragma once
// The shared look of the preview windows: bold Arial captions, the button-face background and
// the pointing hand over push buttons. The windows lay their controls out with Qt layouts.

#include "platform/qt/ApplicationTitle.h"

#include <QString>

class QPushButton;
class QWidget;

namespace varrowmere {

inline constexpr double ButtonPoints = 11.25;
inline constexpr double TextPoints = 9.0;

// A push button of the preview windows: caption font, the hand over it, and Enter in the
// window does not press it.
QPushButton* makePushButton(const QString& caption, QWidget* parent);

class ErrorTrap;

// The first loading steps every preview window shares, numbered 100 to 104: the button-face
// colours, the application icon and the caption.
void loadWindowLook(ErrorTrap& trap, QWidget* window, const QString& caption);

} // namespace varrowmere
