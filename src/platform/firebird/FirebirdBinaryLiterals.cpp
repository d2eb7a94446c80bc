#include "platform/firebird/FirebirdBinaryLiterals.h"

#include "convert/values/SqlDialect.h"

#include <algorithm>
#include <cctype>

namespace varrowmere::firebird {

namespace {

bool isIdentifierCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The position after the text, quoted name or comment that starts at `i`, or `i` itself when
// none starts there.
size_t skipQuotedOrComment(const std::string& sql, size_t i) {
    const char c = sql[i];
    if (c == '\'' || c == '"') { // a text or a quoted name: its quote doubled inside
        for (++i; i < sql.size(); ++i) {
            if (sql[i] != c) continue;
            if (i + 1 < sql.size() && sql[i + 1] == c) {
                ++i;
                continue;
            }
            break;
        }
        return i + 1;
    }
    if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-')
        return std::min(sql.size(), sql.find('\n', i));
    if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
        const size_t end = sql.find("*/", i + 2);
        return end == std::string::npos ? sql.size() : end + 2;
    }
    return i;
}

// The bytes of the hexadecimal digits sql[from, to), or nothing when they are not an even
// number of hexadecimal digits.
std::optional<std::string> hexBytes(const std::string& sql, size_t from, size_t to) {
    const size_t count = to - from;
    if (count % 2 != 0) return std::nullopt;
    for (size_t k = from; k < to; ++k)
        if (hexDigit(sql[k]) < 0) return std::nullopt;
    std::string bytes(count / 2, '\0');
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] =
            static_cast<char>(hexDigit(sql[from + 2 * k]) * 16 + hexDigit(sql[from + 2 * k + 1]));
    return bytes;
}

} // namespace

std::optional<BoundStatement> bindLongBinaryLiterals(const std::string& sql) {
    // A shorter statement cannot hold one.
    if (sql.size() < 2 * FirebirdBinaryLiteralBytes + 3) return std::nullopt;
    BoundStatement bound;
    size_t copied = 0;
    for (size_t i = 0; i < sql.size();) {
        const size_t skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            i = skipped;
            continue;
        }
        const char c = sql[i];
        const bool literalStart = (c == 'x' || c == 'X') && i + 1 < sql.size() &&
                                  sql[i + 1] == '\'' &&
                                  (i == 0 || !isIdentifierCharacter(sql[i - 1]));
        if (!literalStart) {
            ++i;
            continue;
        }
        const size_t digits = i + 2;
        const size_t end = sql.find('\'', digits);
        if (end == std::string::npos) break; // unterminated: the engine says so
        if ((end - digits) / 2 > FirebirdBinaryLiteralBytes) {
            if (std::optional<std::string> bytes = hexBytes(sql, digits, end)) {
                bound.sql.append(sql, copied, i - copied).append("?");
                bound.values.push_back(std::move(*bytes));
                copied = end + 1;
            }
        }
        i = end + 1;
    }
    if (bound.values.empty()) return std::nullopt;
    bound.sql.append(sql, copied, std::string::npos);
    return bound;
}

} // namespace varrowmere::firebird
