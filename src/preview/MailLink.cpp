/*
 * Builds the error mail link described in the header. Two helpers do the conversions: one turns
 * UTF-8 string views into QString, and the other percent-encodes a value.
 */
#include "MailLink.h"

#include "convert/run/Product.h"

#include <QUrl>

namespace varrowmere {

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString encoded(const QString& value) {
    // Percent-encoded output is plain ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString errorMailLink(const QString& errorText) {
    QString body =
        QStringLiteral("Here is the error message that I get: ") + QLatin1Char('\n') + errorText;
    // CR LF and lone CR become LF first, then every LF becomes CR LF. "a\r\nb\rc" gives
    // "a\r\nb\r\nc" and never CR CR LF.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'))
        .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return QStringLiteral("mailto:") + fromView(SupportAddress) + QStringLiteral("?subject=") +
           encoded(fromView(ProductTitle)) + QStringLiteral("&body=") + encoded(body);
}

} // namespace varrowmere
