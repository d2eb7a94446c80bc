/*
 * Turns an Access field's Format text and DecimalPlaces into one ODF data style element, or
 * refuses the format and says why. dataStyle picks a path by field type. Number kinds try the
 * named number formats, then the first section of a custom format. Date kinds try the named date
 * formats, then a custom date pattern. Yes/No accepts only three names, and any other type refuses
 * every format it is given. The helpers build the XML as strings: number() makes the digit
 * element, literal() makes a text run and element() wraps the body with its style:name.
 */
#include "convert/design/ColumnFormat.h"

#include <cctype>
#include <vector>

namespace varrowmere {

namespace {

// Lowers one byte at a time, so the result has the same length as the input and customDate's
// indices into both strings line up. The cast to unsigned char keeps bytes above 127 out of
// std::tolower's negative range.
std::string lowered(std::string_view text) {
    std::string out;
    for (const char c : text)
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return out;
}

bool isNumberKind(const Field& field) {
    switch (field.type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::LongInteger:
    case FieldType::LargeNumber:
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
    case FieldType::Decimal:
        return true;
    default:
        return false;
    }
}

bool isDateKind(const Field& field) {
    return field.type == FieldType::DateTime || field.type == FieldType::DateTimeExtended;
}

// A negative `decimals` leaves the decimal-places attribute out. For example, number(2, 1, true)
// gives a number element with decimal-places="2", min-integer-digits="1" and grouping="true".
std::string number(int decimals, int minimumIntegers, bool grouping) {
    std::string out = "<number:number";
    if (decimals >= 0) out += " number:decimal-places=\"" + std::to_string(decimals) + "\"";
    out += " number:min-integer-digits=\"" + std::to_string(minimumIntegers) + "\"";
    if (grouping) out += " number:grouping=\"true\"";
    return out + "/>";
}

// Empty text yields no element, so callers can flush `pending` whether or not it holds anything.
std::string literal(std::string_view text) {
    return text.empty() ? std::string() : "<number:text>" + xmlEscaped(text) + "</number:text>";
}

// `extra` goes raw into the start tag. It must begin with a space and already be valid XML, as
// namedDate's automatic-order attribute is.
std::string element(const char* kind, const std::string& name, const std::string& body,
                    const char* extra = "") {
    return std::string("<number:") + kind + " style:name=\"" + xmlEscaped(name) + "\"" + extra +
           ">" + body + "</number:" + kind + ">";
}

// Decimal places given by the field, else `byDefault`.
int places(int decimalPlaces, int byDefault) {
    // Values 0 to 254 are used as given, and Auto (255) or a negative value falls back. For
    // example, places(3, 2) is 3 and places(255, 2) is 2.
    return decimalPlaces >= 0 && decimalPlaces < AutoDecimalPlaces ? decimalPlaces : byDefault;
}

// One section of a custom number format: literal text, "$" or "€", a digit pattern such as
// "#,##0.00", "%". Nothing when it holds anything else.
std::optional<std::string> customNumber(std::string_view section, int decimalPlaces,
                                        const std::string& name) {
    // `pending` gathers literal text until the next element, so neighbouring quoted text, escapes
    // and separators merge into one number:text run.
    std::string body, pending;
    const char* kind = "number-style";
    bool digits = false;
    for (size_t i = 0; i < section.size();) {
        const char c = section[i];
        // A ',' starts a digit pattern only before one has been seen. After that, a ',' matches no
        // branch and the section is refused.
        if (c == '#' || c == '0' || (c == ',' && !digits)) {
            if (digits) return std::nullopt; // a second digit pattern
            size_t end = i;
            int integers = 0, decimals = 0;
            bool grouping = false, point = false;
            // Traced on "#,##0.00": the leading '#' adds nothing and ',' sets grouping. The '0'
            // before the point gives integers=1, '.' sets point, and the two '0's after it give
            // decimals=2. A '#' after the point also counts as a decimal place.
            for (; end < section.size(); ++end) {
                const char d = section[end];
                if (d == '0')
                    (point ? decimals : integers) += 1;
                else if (d == '#')
                    decimals += point ? 1 : 0;
                else if (d == ',' && !point)
                    grouping = true;
                else if (d == '.' && !point)
                    point = true;
                else
                    break;
            }
            // The field's own DecimalPlaces wins over the pattern's unless it is Auto. The minimum
            // of one integer digit means "#.00" still shows a leading 0.
            body += literal(pending) +
                    number(places(decimalPlaces, decimals), std::max(integers, 1), grouping);
            pending.clear();
            digits = true;
            i = end;
        } else if (c == '$' || section.substr(i, 3) == "\xE2\x82\xAC") {
            const size_t length = c == '$' ? 1 : 3;
            body += literal(pending) + "<number:currency-symbol>" +
                    std::string(section.substr(i, length)) + "</number:currency-symbol>";
            pending.clear();
            // `kind` keeps whichever of a currency symbol or '%' was seen last.
            kind = "currency-style";
            i += length;
        } else if (c == '%') {
            // The percent sign is kept as literal text beside the digits, while `kind` marks the
            // style as a percentage.
            pending += '%';
            kind = "percentage-style";
            ++i;
        } else if (c == '"') {
            // A quote with no closing quote refuses the whole section.
            const size_t end = section.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            pending += section.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == '\\' && i + 1 < section.size()) {
            pending += section[i + 1];
            i += 2;
        } else if (c == ' ' || c == '-' || c == '(' || c == ')' || c == '+' || c == ':' ||
                   c == '/') {
            pending += c;
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // A section with only literal text, such as "\"n/a\"", has no digits to show and is refused.
    if (!digits) return std::nullopt;
    return element(kind, name, body + literal(pending));
}

// A custom date or time format: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss AM/PM and
// separators.
std::optional<std::string> customDate(std::string_view format, const std::string& name) {
    struct Token {
        const char* text;
        const char* xml;
        bool time;
    };
    // Within each letter the longer tokens come first, because the first match wins. For example,
    // "dddd" must be tried before "d", or it would read as four days. Minutes are 'n', so "mm" is
    // always a month.
    static const Token tokens[] = {
        {"dddd", "<number:day-of-week number:style=\"long\"/>", false},
        {"ddd", "<number:day-of-week/>", false},
        {"dd", "<number:day number:style=\"long\"/>", false},
        {"d", "<number:day/>", false},
        {"mmmm", "<number:month number:textual=\"true\" number:style=\"long\"/>", false},
        {"mmm", "<number:month number:textual=\"true\"/>", false},
        {"mm", "<number:month number:style=\"long\"/>", false},
        {"m", "<number:month/>", false},
        {"yyyy", "<number:year number:style=\"long\"/>", false},
        {"yy", "<number:year/>", false},
        {"hh", "<number:hours number:style=\"long\"/>", true},
        {"h", "<number:hours/>", true},
        {"nn", "<number:minutes number:style=\"long\"/>", true},
        {"n", "<number:minutes/>", true},
        {"ss", "<number:seconds number:style=\"long\"/>", true},
        {"s", "<number:seconds/>", true},
        {"am/pm", "<number:am-pm/>", true},
    };
    // Tokens are matched on the lowered copy, but quoted text and separators are taken from
    // `format`, so literal text keeps its case.
    const std::string lower = lowered(format);
    std::string body, pending;
    bool date = false, any = false;
    for (size_t i = 0; i < lower.size();) {
        const Token* found = nullptr;
        for (const Token& token : tokens)
            if (lower.compare(i, std::char_traits<char>::length(token.text), token.text) == 0) {
                found = &token;
                break;
            }
        if (found) {
            body += literal(pending) + found->xml;
            pending.clear();
            // One date part makes the style a date style. Only hours, minutes, seconds and AM/PM
            // give a time style: "hh:nn" becomes time-style, while "dd-mmm-yy" becomes date-style.
            date |= !found->time;
            any = true;
            i += std::char_traits<char>::length(found->text);
        } else if (format[i] == '"') {
            const size_t end = format.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            pending += format.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (format[i] == '\\' && i + 1 < format.size()) {
            pending += format[i + 1];
            i += 2;
        } else if (std::string_view(" -/:.,").find(format[i]) != std::string_view::npos) {
            pending += format[i];
            ++i;
        } else {
            return std::nullopt;
        }
    }
    // A format with no token at all, such as only quoted text, is refused.
    if (!any) return std::nullopt;
    return element(date ? "date-style" : "time-style", name, body + literal(pending));
}

// Access's Currency format: the symbol of the user's locale, placed as the locale places it.
// The number's separators follow the locale LibreOffice opens the document in.
std::string localCurrency(const CurrencyLocale& currency, int decimalPlaces,
                          const std::string& name) {
    // The language and country attributes are written only when known. With no symbol text the
    // currency-symbol element is left empty. As a worked case, symbolFirst with spaced and 2
    // decimals gives the symbol, a " " literal, then a grouped number with 2 places.
    std::string symbol = "<number:currency-symbol";
    if (!currency.language.empty())
        symbol += " number:language=\"" + xmlEscaped(currency.language) + "\"";
    if (!currency.country.empty())
        symbol += " number:country=\"" + xmlEscaped(currency.country) + "\"";
    symbol += currency.symbol.empty()
                  ? "/>"
                  : ">" + xmlEscaped(currency.symbol) + "</number:currency-symbol>";
    const std::string digits = number(places(decimalPlaces, currency.decimals), 1, true);
    const std::string space = currency.spaced ? literal(" ") : std::string();
    return element("currency-style", name,
                   currency.symbolFirst ? symbol + space + digits : digits + space + symbol);
}

// `format` arrives lowercased. General Number adds decimal places only when the field gives them,
// while the other named formats default to 2.
std::optional<std::string> namedNumber(const std::string& format, int decimalPlaces,
                                       const std::string& name, const CurrencyLocale& currency) {
    if (format == "general number")
        return element("number-style", name, number(places(decimalPlaces, -1), 1, false));
    if (format == "currency") return localCurrency(currency, decimalPlaces, name);
    if (format == "euro")
        return element("currency-style", name,
                       "<number:currency-symbol>\xE2\x82\xAC</number:currency-symbol>" +
                           number(places(decimalPlaces, 2), 1, true));
    if (format == "fixed")
        return element("number-style", name, number(places(decimalPlaces, 2), 1, false));
    if (format == "standard")
        return element("number-style", name, number(places(decimalPlaces, 2), 1, true));
    if (format == "percent")
        return element("percentage-style", name,
                       number(places(decimalPlaces, 2), 1, false) + literal("%"));
    if (format == "scientific")
        return element("number-style", name,
                       "<number:scientific-number number:decimal-places=\"" +
                           std::to_string(places(decimalPlaces, 2)) +
                           "\" number:min-integer-digits=\"1\" number:min-exponent-digits=\"2\"/>");
    return std::nullopt;
}

std::optional<std::string> namedDate(const std::string& format, const std::string& name) {
    // automatic-order asks the reader of the document to reorder the date parts for its locale
    // instead of keeping month/day/year.
    const char* ordered = " number:automatic-order=\"true\"";
    const std::string shortDate = "<number:month/>" + literal("/") + "<number:day/>" +
                                  literal("/") + "<number:year number:style=\"long\"/>";
    const std::string time =
        "<number:hours/>" + literal(":") + "<number:minutes number:style=\"long\"/>";
    if (format == "general date")
        return element("date-style", name,
                       shortDate + literal(" ") + time + literal(":") +
                           "<number:seconds number:style=\"long\"/>" + literal(" ") +
                           "<number:am-pm/>",
                       ordered);
    if (format == "short date") return element("date-style", name, shortDate, ordered);
    // These named formats reuse customDate with an equivalent pattern. Each pattern uses only
    // known tokens and separators, so each yields a style.
    if (format == "medium date") return customDate("dd-mmm-yy", name);
    if (format == "long date") return customDate("dddd, mmmm d, yyyy", name);
    if (format == "long time") return customDate("h:nn:ss AM/PM", name);
    if (format == "medium time") return customDate("h:nn AM/PM", name);
    if (format == "short time") return customDate("hh:nn", name);
    return std::nullopt;
}

} // namespace

// The apostrophe is not escaped, so escaped values belong only in double-quoted attributes or in
// element content.
std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> ColumnFormat::dataStyle(const Field& field, std::string_view format,
                                                   int decimalPlaces, const std::string& name,
                                                   std::string* why,
                                                   const CurrencyLocale& currency) {
    // `why` is written only when the caller passed a place for it, and the refusal still returns
    // nothing.
    auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    // `named` serves only for matching the format names. The custom parsers receive `format` as
    // given.
    const std::string named = lowered(format);
    if (isNumberKind(field)) {
        // With no format, an explicit 0 to 254 decimal places gives a plain number style. Auto
        // gives no style and no reason, so it is not a refusal.
        if (format.empty())
            return decimalPlaces >= 0 && decimalPlaces < AutoDecimalPlaces
                       ? element("number-style", name, number(decimalPlaces, 1, false))
                       : std::optional<std::string>();
        if (auto style = namedNumber(named, decimalPlaces, name, currency)) return style;
        // A custom format's first section is the one for positive numbers and zero.
        if (auto style = customNumber(format.substr(0, format.find(';')), decimalPlaces, name))
            return style;
        return refuse("number format " + std::string(format) + " not carried");
    }
    if (isDateKind(field)) {
        // An empty date format gives nothing, without a reason.
        if (format.empty()) return std::nullopt;
        if (auto style = namedDate(named, name)) return style;
        if (auto style = customDate(format, name)) return style;
        return refuse("date format " + std::string(format) + " not carried");
    }
    if (field.type == FieldType::Boolean) {
        if (named.empty()) return std::nullopt;
        if (named == "yes/no" || named == "true/false" || named == "on/off")
            return element("boolean-style", name, "<number:boolean/>");
        return refuse("Yes/No format " + std::string(format) + " not carried");
    }
    // Fields of any other type, such as text, carry no format. A non-empty one is refused with a
    // reason.
    if (!format.empty()) return refuse("text format " + std::string(format) + " not carried");
    return std::nullopt;
}

} // namespace varrowmere
