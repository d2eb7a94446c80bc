#pragma once
// One value read back from a written database against what the independent reader (mdb-reader)
// read from the Access file, for the fixture conversion tests of every destination.

#include "support/IndependentReaderForms.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <optional>
#include <string>

namespace varrowmere::test {

inline std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

inline bool hasTimeOfDay(const QJsonValue& v) {
    return v.isObject() && !v.toObject()["datetime"].toString().endsWith("T00:00:00.000");
}

// Why one value read back from the document differs from what the independent reader read;
// empty when they are the same.
inline std::string mismatch(const std::string& type, const QJsonValue& expected,
                     const std::optional<std::string>& actual) {
    auto differ = [&](const std::string& want) {
        return "got " + actual.value_or("Null") + ", expected " + want;
    };
    // Null stays Null in every column, also in those written as text (it used to become an
    // empty text there, which could no longer be told from one).
    if (expected.isNull()) return actual ? differ("Null") : std::string();
    if (!actual) return differ(QJsonDocument(QJsonArray{expected}).toJson().toStdString());
    const std::string& got = *actual;
    // Calculated fields come as the texts Access's own reader shows for numbers.
    const std::string text = expected.isString() ? expected.toString().toStdString() : "";
    if (type == "text" || type == "memo") return got == text ? "" : differ(text);
    if (type == "byte" || type == "integer" || type == "long" || type == "bigint") {
        // Large Numbers come as {"bigint": "42"}, other integers as plain numbers.
        const std::string want = expected.isObject()
                                     ? expected.toObject()["bigint"].toString().toStdString()
                                     : std::to_string(expected.toInteger());
        return got == want ? "" : differ(want);
    }
    if (type == "double" || type == "float") {
        const double want = expected.isString() ? std::stod(text) : expected.toDouble();
        const bool same = type == "double" ? std::stod(got) == want
                                           : static_cast<float>(std::stod(got)) ==
                                                 static_cast<float>(want);
        return same ? "" : differ(std::to_string(want));
    }
    if (type == "currency" || type == "numeric")
        return canonicalDecimal(got) == canonicalDecimal(text) ? "" : differ(text);
    if (type == "boolean") return got == (expected.toBool() ? "true" : "false") ? "" : differ("bool");
    if (type == "repid") return upper(got) == upper(text) ? "" : differ(text);
    if (type == "datetime") {
        std::string want = asAccessReadsIt(
            expected.toObject()["datetime"].toString().left(19).toStdString());
        want[10] = ' ';
        if (got.size() == 10) // a DATE column: the column has no time of day
            return got == want.substr(0, 10) ? "" : differ(want);
        return got.substr(0, 19) == want.substr(0, 19) ? "" : differ(want);
    }
    if (type == "datetimextended") {
        // "2020.06.17 00:00:00.000000000": the fraction is compared to what the column keeps
        // (HSQLDB all seven digits, Firebird four).
        std::string want = text;
        want[4] = want[7] = '-';
        if (got.substr(0, 19) != want.substr(0, 19)) return differ(want);
        std::string gotFraction = got.size() > 20 ? got.substr(20) : "";
        std::string wantFraction = want.substr(20, std::max<size_t>(gotFraction.size(), 1));
        gotFraction.resize(wantFraction.size(), '0');
        return gotFraction == wantFraction ? "" : differ(want);
    }
    if (type == "binary") {
        const QByteArray bytes =
            QByteArray::fromBase64(expected.toObject()["binary_base64"].toString().toLatin1());
        const std::string want = bytes.toHex().toUpper().toStdString();
        return got == want ? "" : differ(want);
    }
    return "no comparison for type " + type;
}

inline bool neverTransferred(const std::string& type) {
    return type == "ole" || type == "complex";
}

} // namespace varrowmere::test
