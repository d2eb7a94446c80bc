/*
 * Keeps top-level windows inside their screen's available area. fitOnScreen shrinks a window that
 * is too large and then clamps its frame's position. placeOverOwner first centres the window over
 * its visible owner, or over the screen, and then hands it to fitOnScreen.
 */
#include "FitOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace varrowmere {

void fitOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // frameExtra is the size of the title bar and borders. room subtracts it so that the whole
    // frame fits, but never goes below minimumSize, so a window with a large minimum can still
    // exceed the area.
    const QSize frameExtra = window.frameGeometry().size() - window.size();
    const QSize room = (available.size() - frameExtra).expandedTo(window.minimumSize());
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room));
    QRect frame = window.frameGeometry();
    // The upper bound is the last left edge that keeps the frame inside; max() holds it at the
    // area's left edge when the frame is wider than the area. For an area spanning 0..1919 and a
    // frame 800 wide, left is clamped to 0..1120.
    frame.moveLeft(std::clamp(frame.left(), available.left(),
                              std::max(available.left(), available.right() - frame.width() + 1)));
    frame.moveTop(std::clamp(frame.top(), available.top(),
                             std::max(available.top(), available.bottom() - frame.height() + 1)));
    window.move(frame.topLeft());
}

void placeOverOwner(QWidget& window) {
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (owner && !owner->isVisible()) owner = nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen()
                            : window.screen()        ? window.screen()
                                                     : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect over = owner ? owner->frameGeometry() : screen->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(over.center());
    window.move(frame.topLeft());
    fitOnScreen(window);
}

} // namespace varrowmere
