/*
 * Builds the preview windows' push buttons, which Enter does not press unless one is the window's
 * default, and gives a window the application's icon and a caption.
 */
#include "WindowLook.h"

#include "platform/qt/Pointers.h"

#include <QApplication>
#include <QPushButton>

namespace varrowmere {

QPushButton* makePushButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    showHandOver(button);
    return button;
}

void loadWindowLook(QWidget* window, const QString& caption) {
    window->setWindowIcon(QApplication::windowIcon());
    window->setWindowTitle(caption);
}

} // namespace varrowmere
