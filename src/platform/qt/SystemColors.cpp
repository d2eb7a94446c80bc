/*
 * Paints a window, and its radio buttons, check boxes, group boxes and labels, with the
 * application palette's Button colour. It does this by setting each widget's Window role and
 * turning on background fill.
 */
#include "SystemColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace varrowmere {

namespace {

void giveBackground(QWidget& widget, const QColor& colour) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, colour);
    widget.setPalette(palette);
    // Without auto-fill a child widget paints no background of its own, so the palette change
    // alone would show nothing.
    widget.setAutoFillBackground(true);
}

bool takesButtonFace(const QWidget* widget) {
    return qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLabel*>(widget);
}

} // namespace

QColor buttonFaceColour() {
    return QApplication::palette().color(QPalette::Button);
}

void applySystemColors(QWidget& window) {
    const QColor face = buttonFaceColour();
    giveBackground(window, face);
    for (QWidget* child : window.findChildren<QWidget*>())
        if (takesButtonFace(child)) giveBackground(*child, face);
}

} // namespace varrowmere
