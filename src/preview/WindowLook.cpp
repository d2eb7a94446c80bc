#include "WindowLook.h"

#include "WindowPointer.h"
#include "convert/ErrorTrap.h"
#include "convert/Product.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <stdexcept>

namespace varrowmere {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

QFont captionFont(double points) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void placeControl(QWidget* control, int left, int top, int width, int height, double points) {
    control->setGeometry(twipsRect(left, top, width, height));
    control->setFont(captionFont(points));
}

void ApplySystemColors(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}

bool PathExists(const QString& path) {
    if (path.isEmpty()) return false;
    const QFileInfo info(path);
    return info.exists() && info.lastModified().isValid();
}

QString applicationFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

namespace {

// A .cur file keeps the hot spot of its first image in the directory entry (bytes 10 to 13).
QPoint curHotSpot(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QPoint(-1, -1);
    const QByteArray head = file.read(14);
    if (head.size() < 14) return QPoint(-1, -1);
    auto word = [&](int at) {
        return static_cast<int>(static_cast<unsigned char>(head[at]) |
                                (static_cast<unsigned char>(head[at + 1]) << 8));
    };
    return QPoint(word(10), word(12));
}

} // namespace

QString handCursorPath() {
    return applicationFolder() + QStringLiteral("/HAND-M.CUR");
}

QCursor loadCursorFile(const QString& path) {
    QPixmap picture;
    if (!picture.load(path, "ICO") && !picture.load(path))
        throw std::runtime_error("Cannot load the pointer picture " + path.toStdString());
    const QPoint hot = curHotSpot(path);
    return QCursor(picture, hot.x(), hot.y());
}

QString applicationTitle() {
    return QString::fromStdString(shortenedTitle(ProductTitle));
}

void loadWindowLook(ErrorTrap& trap, QWidget* window, WindowPointer& pointer,
                    const QString& caption) {
    trap.step(100, [&] { ApplySystemColors(window); });
    trap.step(102, [&] { window->setWindowIcon(QApplication::windowIcon()); });
    trap.step(104, [&] { window->setWindowTitle(caption); });
    if (trap.test(106, [&] { return PathExists(handCursorPath()); }))
        trap.step(108, [&] { pointer.setPicture(loadCursorFile(handCursorPath())); });
    else
        pointer.setPicture(std::nullopt);
}

} // namespace varrowmere
