#pragma once
// The desktop's colours on a window: the colour of button faces as its background, shown by
// the frames, labels, option buttons and check boxes on it.

#include <QPalette>
#include <QWidget>

namespace varrowmere {

inline void applySystemColors(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

} // namespace varrowmere
