#pragma once
// Layout in twips at 15 twips per device-independent pixel, and the program's fonts.

#include <QFont>
#include <QRect>
#include <cmath>

namespace varrowmere {

inline int twipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips / 15.0));
}

inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

// Bold Arial (Liberation Sans where Arial is not installed): 9 pt on the windows, 11.25 pt on
// push buttons.
inline QFont captionFont(double points = 9.0) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}
inline QFont pushButtonFont() {
    return captionFont(11.25);
}

} // namespace varrowmere
