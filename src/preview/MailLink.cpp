#include "MailLink.h"

#include "convert/Product.h"

namespace varrowmere {

namespace {

bool unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

void appendEncoded(QString& out, unsigned char byte) {
    static const char hex[] = "0123456789ABCDEF";
    out += QLatin1Char('%');
    out += QLatin1Char(hex[byte >> 4]);
    out += QLatin1Char(hex[byte & 0x0F]);
}

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString percentEncodeMailValue(const QString& value, bool lineBreaksAsCrLf) {
    const QByteArray bytes = value.toUtf8();
    QString out;
    out.reserve(bytes.size() * 3);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (lineBreaksAsCrLf && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            out += QStringLiteral("%0D%0A");
        } else if (unreserved(c)) {
            out += QLatin1Char(c);
        } else {
            appendEncoded(out, static_cast<unsigned char>(c));
        }
    }
    return out;
}

QString errorMailLink(const QString& errorText) {
    const QString body =
        QStringLiteral("Here is the error message that I get: ") + QLatin1Char('\n') + errorText;
    return QStringLiteral("mailto:") + fromView(SupportAddress) + QStringLiteral("?subject=") +
           percentEncodeMailValue(fromView(ProductTitle)) + QLatin1Char('&') +
           QStringLiteral("body=") + percentEncodeMailValue(body, true);
}

} // namespace varrowmere
