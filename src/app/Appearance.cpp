/*
 * Provides the main window's optional style-sheet skin and the program icon, which is drawn in
 * code rather than loaded from a file. applySkin sets the system colours on the form before it
 * reads the sheet, so a read that throws still leaves those colours in place.
 */
#include "Appearance.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>
#include <stdexcept>

namespace varrowmere {

namespace {

// A database drum with an arrow into a page: from Access to Base.
QPixmap iconPicture(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 64-unit grid, and scaling maps them onto any size. For
    // example, at 16 pixels each unit is 0.25 pixel, so the rectangle at x=6 starts at 1.5.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(QPen(QColor(0x5a, 0x1a, 0x1a), 2));
    p.setBrush(QColor(0xa8, 0x32, 0x32));
    p.drawRect(QRectF(6, 14, 26, 32));
    p.drawEllipse(QRectF(6, 40, 26, 10));
    p.setBrush(QColor(0xc8, 0x50, 0x50));
    p.drawEllipse(QRectF(6, 9, 26, 10));
    p.setPen(QPen(QColor(0x1c, 0x3d, 0x6e), 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(38, 12, 22, 40));
    p.setBrush(QColor(0x2a, 0x6a, 0xc0));
    for (int row = 0; row < 4; ++row)
        p.drawRect(QRectF(42, 18 + row * 8, 14, 4));
    QPainterPath arrow;
    arrow.moveTo(24, 27);
    arrow.lineTo(36, 27);
    arrow.lineTo(36, 21);
    arrow.lineTo(46, 31);
    arrow.lineTo(36, 41);
    arrow.lineTo(36, 35);
    arrow.lineTo(24, 35);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 1.5));
    p.setBrush(QColor(0x43, 0xa0, 0x47));
    p.drawPath(arrow);
    return pixmap;
}

} // namespace

bool applySkin(QWidget& form, const QString& applicationFolder) {
    const QString path = applicationFolder + QLatin1String(SkinFile);
    const QFileInfo info(path);
    // A missing path, a folder or a name starting with a dot means no skin, and this is reported
    // as false rather than as an error.
    if (!info.isFile() || info.fileName().startsWith(QLatin1Char('.'))) return false;
    applySystemColors(form);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("Cannot read the skin file " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    form.setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

QIcon applicationIcon() {
    QIcon icon;
    // One pixmap per common size lets QIcon pick the closest one for each place the icon appears.
    for (const int size : {16, 32, 48, 64})
        icon.addPixmap(iconPicture(size));
    return icon;
}

} // namespace varrowmere
