#include "WindowLook.h"

#include "WindowPointer.h"
#include "convert/ErrorTrap.h"
#include "convert/Product.h"
#include "platform/qt/DataFolder.h"
#include "platform/qt/PointerFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QPalette>
#include <QPushButton>
#include <QWidget>
#include <stdexcept>

namespace varrowmere {

void placeControl(QWidget* control, int left, int top, int width, int height, double points) {
    control->setGeometry(twipsRect(left, top, width, height));
    control->setFont(captionFont(points));
}

void applySystemColors(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

bool pathExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

QString handCursorPath() {
    return dataFolder() + QStringLiteral("/HAND-M.CUR");
}

QCursor loadCursorFile(const QString& path) {
    std::optional<QCursor> cursor = loadPointerFile(path);
    if (!cursor) throw std::runtime_error("Cannot load the pointer picture " + path.toStdString());
    return *cursor;
}

void placePushButton(QPushButton* button, WindowPointer& pointer, int left, int top, int width,
                     int height) {
    placeControl(button, left, top, width, height, ButtonPoints);
    button->setAutoDefault(false);
    pointer.showHandOver(button);
}

void loadWindowLook(ErrorTrap& trap, QWidget* window, WindowPointer& pointer,
                    const QString& caption) {
    trap.step(100, [&] { applySystemColors(window); });
    trap.step(102, [&] { window->setWindowIcon(QApplication::windowIcon()); });
    trap.step(104, [&] { window->setWindowTitle(caption); });
    if (trap.test(106, [&] { return pathExists(handCursorPath()); }))
        trap.step(108, [&] { pointer.setPicture(loadCursorFile(handCursorPath())); });
    else
        pointer.setPicture(std::nullopt);
}

} // namespace varrowmere
