#include "Pointers.h"

#include <QCursor>
#include <QWidget>

namespace varrowmere {

namespace {
// Set on controls that show the hand, so that the hand comes back after a busy spell.
constexpr const char* HandProperty = "varrowmereHand";
constexpr const char* BusyProperty = "varrowmereBusy";
} // namespace

void showHandOver(QWidget* control) {
    control->setProperty(HandProperty, true);
    if (!showsBusyPointer(*control->window())) control->setCursor(Qt::PointingHandCursor);
}

void showBusyPointer(QWidget& window, bool busy) {
    window.setProperty(BusyProperty, busy);
    if (busy)
        window.setCursor(Qt::WaitCursor);
    else
        window.unsetCursor();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->property(HandProperty).toBool()) continue;
        child->setCursor(busy ? Qt::WaitCursor : Qt::PointingHandCursor);
    }
}

bool showsBusyPointer(const QWidget& window) {
    return window.property(BusyProperty).toBool();
}

} // namespace varrowmere
