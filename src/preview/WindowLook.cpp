#include "WindowLook.h"

#include "convert/ErrorTrap.h"
#include "platform/qt/SystemColors.h"
#include "platform/qt/Twips.h"
#include "platform/qt/Pointers.h"

#include <QApplication>
#include <QPushButton>

namespace varrowmere {

QPushButton* makePushButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setFont(captionFont(ButtonPoints));
    button->setAutoDefault(false);
    showHandOver(button);
    return button;
}

void loadWindowLook(ErrorTrap& trap, QWidget* window, const QString& caption) {
    trap.step(100, [&] { applySystemColors(*window); });
    trap.step(102, [&] { window->setWindowIcon(QApplication::windowIcon()); });
    trap.step(104, [&] { window->setWindowTitle(caption); });
}

} // namespace varrowmere
