/*
 * Keeps a window's pointer code and sets the window's cursor from it: Busy shows the wait cursor,
 * Custom shows the window's picture when one is set, and any other code shows the arrow. Each
 * watched control carries its code in a property, and the event filter applies that code whenever
 * the mouse enters or moves over the control, unless the window is busy.
 */
#include "WindowPointer.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace varrowmere {

namespace {
const char* const PointerCodeProperty = "varrowmerePointerCode";
}

WindowPointer::WindowPointer(QWidget* window) : QObject(window), window_(window) {}

void WindowPointer::setCode(int code) {
    code_ = code;
    if (code == Busy)
        window_->setCursor(Qt::WaitCursor);
    else if (code == Custom && picture_)
        window_->setCursor(*picture_);
    else
        window_->unsetCursor();
}

void WindowPointer::setPicture(std::optional<QCursor> picture) {
    picture_ = std::move(picture);
    // Re-applies the current code, so a new or removed picture shows at once when the code is
    // Custom.
    setCode(code_);
}

void WindowPointer::showHandOver(QWidget* control) {
    watch(control, Custom);
}

void WindowPointer::showDefaultOver(QWidget* control) {
    watch(control, Default);
}

void WindowPointer::watch(QWidget* control, int code) {
    control->setProperty(PointerCodeProperty, code);
    // Without mouse tracking, move events would arrive only while a button is held.
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

bool WindowPointer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        const QVariant code = watched->property(PointerCodeProperty);
        if (code.isValid() && code_ != Busy) setCode(code.toInt());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace varrowmere
