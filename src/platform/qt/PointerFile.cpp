#include "PointerFile.h"

#include <QFile>
#include <QImage>
#include <QPixmap>

namespace varrowmere {

std::optional<QCursor> loadPointerFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The ICO reader decodes both kinds; it ignores the hot spot, which a .cur file keeps in the
    // first directory entry in place of the planes and bit count.
    QImage image;
    if (bytes.size() < 22 || !image.loadFromData(bytes, "ICO")) return std::nullopt;
    const auto u16 = [&](int at) {
        return static_cast<unsigned char>(bytes[at]) |
               (static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    int hotX = image.width() / 2;
    int hotY = image.height() / 2;
    if (u16(2) == 2) {
        hotX = u16(10);
        hotY = u16(12);
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

} // namespace varrowmere
