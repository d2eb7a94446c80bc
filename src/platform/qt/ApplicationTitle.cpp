/*
 * Keeps the shortened product title in one function-static QString made on first use;
 * setApplicationTitle recomputes it in place.
 */
#include "ApplicationTitle.h"

#include "convert/run/Product.h"

namespace varrowmere {

namespace {

QString& title() {
    static QString text = QString::fromStdString(shortenedTitle(ProductTitle));
    return text;
}

} // namespace

const QString& applicationTitle() {
    return title();
}

void setApplicationTitle() {
    title() = QString::fromStdString(shortenedTitle(ProductTitle));
}

} // namespace varrowmere
