// The Jet functions a translated expression can use, each written with its engine's functions.

#include "convert/jetsql/JetExpressionTranslator.h"

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <strings.h>

namespace varrowmere {

namespace {

using Kind = JetNode::Kind;

// Lower-cases byte by byte through unsigned char, so bytes above 127 are passed to tolower without
// undefined behaviour. Function names and literal arguments are compared in this form.
std::string lowered(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Holds one call's node, its arguments already translated (in the same order as node.children) and
// the engine flags that every helper below branches on.
struct CallContext {
    const JetNode& node;
    std::vector<std::string> args; // translated
    bool standard; // the standard SQL forms of Firebird and PostgreSQL (see standardForms)
    bool postgres; // PostgreSQL's own where the standard has none

    // Every refusal carries the function's name as written, e.g. "DateAdd(): HSQLDB 1.8 has no
    // date arithmetic".
    [[noreturn]] void refuse(const std::string& why) const {
        throw UntranslatableExpression(node.text + "(): " + why);
    }
    // Both bounds are inclusive: needs(2, 3) accepts two or three arguments and otherwise refuses
    // with "takes 2 to 3 arguments".
    void needs(size_t low, size_t high) const {
        if (args.size() < low || args.size() > high)
            refuse("takes " + std::to_string(low) +
                   (high > low ? " to " + std::to_string(high) : "") + " arguments");
    }
    // A literal text argument (an interval, a format), lower case.
    std::string literal(size_t i) const {
        // Reads the untranslated child, so an interval or format held in a column or built by an
        // expression is refused rather than evaluated.
        if (node.children[i].kind != Kind::Text) refuse("needs a literal text here");
        return lowered(node.children[i].text);
    }
};

// Takes exactly one argument. The type name is picked only by the standard flag, so PostgreSQL
// gets the same type as Firebird.
std::string cast(const CallContext& c, const char* hsqldb, const char* standard) {
    c.needs(1, 1);
    return "CAST(" + c.args[0] + " AS " + (c.standard ? standard : hsqldb) + ")";
}

// A date part by Jet's interval name ("yyyy", "q", "m", "d", "h", "n", "s", "w", "y").
std::string datePart(const CallContext& c, const std::string& interval, const std::string& d) {
    // Maps each interval to HSQLDB's function name and to the EXTRACT part of the standard form.
    // "q" and "w" are handled before the lookup because they need arithmetic or other functions.
    static const std::map<std::string, std::pair<const char*, const char*>> parts = {
        {"yyyy", {"YEAR", "YEAR"}},     {"m", {"MONTH", "MONTH"}},   {"d", {"DAYOFMONTH", "DAY"}},
        {"h", {"HOUR", "HOUR"}},        {"n", {"MINUTE", "MINUTE"}}, {"s", {"SECOND", "SECOND"}},
        {"y", {"DAYOFYEAR", "YEARDAY"}}};
    // Integer division turns a month into its quarter: May gives (5 + 2) / 3 = 2.
    if (interval == "q")
        return c.standard ? "((EXTRACT(MONTH FROM " + d + ") + 2) / 3)" : "QUARTER(" + d + ")";
    // The +1 shifts a weekday count that starts at 0 so that it starts at 1.
    if (interval == "w" && c.postgres) return "(EXTRACT(DOW FROM " + d + ") + 1)";
    if (interval == "y" && c.postgres) return "EXTRACT(DOY FROM " + d + ")";
    // Firebird's WEEKDAY also starts at 0, hence the +1; HSQLDB's DAYOFWEEK is written as it
    // stands.
    if (interval == "w")
        return c.standard ? "(EXTRACT(WEEKDAY FROM " + d + ") + 1)" : "DAYOFWEEK(" + d + ")";
    const auto found = parts.find(interval);
    // Interval names are matched exactly. Callers pass them lower case (literal() lowers them), so
    // "YYYY" in a DatePart arrives here as "yyyy".
    if (found == parts.end()) c.refuse("the interval \"" + interval + "\" cannot be carried");
    if (c.standard) {
        const std::string part =
            "EXTRACT(" + std::string(found->second.second) + " FROM " + d + ")";
        // Firebird's YEARDAY counts 1 January as 0, so one is added for "y".
        return interval == "y" ? "(" + part + " + 1)" : part;
    }
    return std::string(found->second.first) + "(" + d + ")";
}

// The first argument is the interval literal, the second the start and the third the end. A fourth
// and fifth argument are accepted but not written.
std::string dateDiff(const CallContext& c) {
    c.needs(3, 5);
    static const std::map<std::string, std::pair<const char*, const char*>> units = {
        {"yyyy", {"yy", "YEAR"}}, {"m", {"mm", "MONTH"}},  {"d", {"dd", "DAY"}},
        {"h", {"hh", "HOUR"}},    {"n", {"mi", "MINUTE"}}, {"s", {"ss", "SECOND"}}};
    const auto found = units.find(c.literal(0));
    if (found == units.end()) c.refuse("the interval cannot be carried");
    if (c.postgres) {
        // PostgreSQL subtracts dates as a count of days and has no other difference of units.
        if (c.literal(0) != "d") c.refuse("PostgreSQL counts only days between dates");
        // Computes end minus start, with both cast to DATE so that a time of day does not enter
        // the count of days.
        return "(CAST(" + c.args[2] + " AS DATE) - CAST(" + c.args[1] + " AS DATE))";
    }
    // Firebird form: DATEDIFF(DAY FROM start TO end).
    if (c.standard)
        return "DATEDIFF(" + std::string(found->second.second) + " FROM " + c.args[1] + " TO " +
               c.args[2] + ")";
    // HSQLDB form: the unit is a short text such as 'dd', followed by start and end.
    return "DATEDIFF('" + std::string(found->second.first) + "', " + c.args[1] + ", " + c.args[2] +
           ")";
}

// Jet's DateAdd(interval, number, date) puts the count in args[1] and the date in args[2]. The
// interval is checked before the engine, so an unknown interval is reported as such even for
// HSQLDB.
std::string dateAdd(const CallContext& c) {
    c.needs(3, 3);
    static const std::map<std::string, const char*> units = {
        {"yyyy", "YEAR"}, {"m", "MONTH"},  {"d", "DAY"},  {"h", "HOUR"},
        {"n", "MINUTE"},  {"s", "SECOND"}, {"ww", "WEEK"}};
    const auto found = units.find(c.literal(0));
    if (found == units.end()) c.refuse("the interval cannot be carried");
    if (!c.standard) c.refuse("HSQLDB 1.8 has no date arithmetic");
    if (c.postgres)
        return "(" + c.args[2] + " + (" + c.args[1] + ") * INTERVAL '1 " + found->second + "')";
    return "DATEADD(" + c.args[1] + " " + found->second + " TO " + c.args[2] + ")";
}

// Casts to VARCHAR of the given width so the result can be joined to other text with ||.
std::string textOf(const std::string& e, int width) {
    return "CAST(" + e + " AS VARCHAR(" + std::to_string(width) + "))";
}

// A month's or weekday's name by its number, in English as Access writes them by default.
std::string named(const std::string& number, bool month, bool shortName) {
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    static const char* const days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
    // Builds a simple CASE on the number. A number outside 1..12 (or 1..7), or Null, matches no
    // WHEN and yields Null.
    std::string text = "CASE " + number;
    const int count = month ? 12 : 7;
    for (int i = 0; i < count; ++i) {
        // Short names are the first three letters, e.g. "Sep" or "Wed".
        const std::string name = month ? months[i] : days[i];
        text += " WHEN " + std::to_string(i + 1) + " THEN '" +
                (shortName ? name.substr(0, 3) : name) + "'";
    }
    return text + " END";
}

// Format(value, "0.00"), "0%", "Fixed", "Percent": the number rounded to its decimals, as text.
std::optional<std::string> numberFormat(const CallContext& c, std::string pattern) {
    // Named number formats are rewritten as patterns. The pattern arrives lower-cased from
    // literal(), so "Fixed" matches here.
    if (pattern == "fixed") pattern = "0.00";
    if (pattern == "percent") pattern = "0.00%";
    if (pattern == "general number") return textOf(c.args[0], 40);
    // Only 0, #, . and % are read here. Anything else, a comma included, returns nothing so that
    // the next format reader can try.
    if (pattern.empty() || pattern.find_first_not_of("0#.%") != std::string::npos)
        return std::nullopt;
    const bool percent = pattern.back() == '%';
    const size_t point = pattern.find('.');
    // The decimals are the characters after the point, less a trailing %: "0.00%" gives 5 - 1 - 1
    // - 1 = 2.
    const int decimals =
        point == std::string::npos ? 0 : int(pattern.size() - point - 1 - (percent ? 1 : 0));
    const std::string value = percent ? "(" + c.args[0] + ") * 100" : c.args[0];
    // With no decimals the value is cast to BIGINT so no fraction shows. Otherwise DECIMAL with
    // that scale keeps trailing zeros, so 2.5 with "0.00" shows as 2.50.
    const std::string rounded = decimals == 0
                                    ? "CAST(ROUND(" + value + ", 0) AS BIGINT)"
                                    : "CAST(ROUND(" + value + ", " + std::to_string(decimals) +
                                          ") AS DECIMAL(18," + std::to_string(decimals) + "))";
    return textOf(rounded, 40) + (percent ? " || '%'" : "");
}

// Thousands grouped the way Access groups them in English ("#,##0.00", "Standard", "$#,##0",
// "#,##0%"): a comma every three digits and a point before the decimals (as the month names are
// written in English). The same CASE in all three engines: none of HSQLDB 1.8 and Firebird 3
// has a grouping format. Up to 10^15 in groups; Null stays Null.
std::optional<std::string> groupedFormat(const CallContext& c, std::string pattern) {
    if (pattern == "standard") pattern = "#,##0.00";
    std::string prefix;
    // A leading $ is kept as text that is written after the sign, so -5 with "$#,##0" gives "-$5".
    if (!pattern.empty() && pattern[0] == '$') prefix = "$", pattern.erase(0, 1);
    const bool percent = !pattern.empty() && pattern.back() == '%';
    if (percent) pattern.pop_back();
    const size_t point = pattern.find('.');
    const std::string whole = pattern.substr(0, point);
    const std::string decimals = point == std::string::npos ? "" : pattern.substr(point + 1);
    // The whole part needs a comma, may hold only #, comma and 0, and must end in 0. Decimals may
    // only be zeros, and a point needs at least one of them, so "#,##0." is refused.
    if (whole.find(',') == std::string::npos || whole.back() != '0' ||
        whole.find_first_not_of("#,0") != std::string::npos ||
        decimals.find_first_not_of('0') != std::string::npos ||
        (point != std::string::npos && decimals.empty()))
        return std::nullopt;
    const std::string value = percent ? "((" + c.args[0] + ") * 100)" : "(" + c.args[0] + ")";
    const std::string places = std::to_string(decimals.size());
    // Takes ABS before grouping, because the sign is written on its own further down.
    const std::string rounded = "ROUND(ABS" + value + ", " + places + ")";
    const std::string digits = "CAST(FLOOR(" + rounded + ") AS BIGINT)";
    // Three digits of the whole number, those below 10^(3*group) dropped (HSQLDB 1.8's MOD
    // takes integers only: the remainder by division).
    auto group = [&](int index) {
        // Dividing `index` times by 1000 and then taking the remainder by 1000 gives the index-th
        // group from the right. RIGHT('00' || …, 3) pads it, so 5 becomes "005".
        std::string part = digits;
        for (int i = 0; i < index; ++i)
            part = "(" + part + " / 1000)";
        return "RIGHT('00' || " + textOf(part + " - " + part + " / 1000 * 1000", 3) + ", 3)";
    };
    std::string grouped = "CASE";
    long long limit = 1000;
    // For 1234567 the value is not below 1000 or 10^6 but is below 10^9, so groups is 3. The
    // leading text is 1234567 / 1000 / 1000 = 1, followed by group(1) = "234" and group(0) =
    // "567", which gives "1,234,567". The fifth pass writes the ELSE for values of 10^12 and more.
    for (int groups = 1; groups <= 5; ++groups, limit *= 1000) {
        std::string top = digits;
        for (int i = 1; i < groups; ++i)
            top = "(" + top + " / 1000)";
        std::string text = textOf(top, 20);
        for (int i = groups - 1; i-- > 0;)
            text += " || ',' || " + group(i);
        grouped += groups < 5 ? " WHEN " + digits + " < " + std::to_string(limit) + " THEN " + text
                              : " ELSE " + text + " END";
    }
    // The sign as a text of its own length: a CASE of '-' and '' is CHAR(1) in Firebird, and
    // HSQLDB 1.8 reads an empty SUBSTRING as Null.
    const std::string negative = "CASE WHEN " + value + " < 0 THEN 1 ELSE 0 END";
    // SUBSTRING('-' FROM 1 FOR n) yields "-" when n is 1 and an empty text when n is 0.
    std::string text = (c.standard ? "SUBSTRING('-' FROM 1 FOR " + negative + ")"
                                   : "CASE WHEN " + value + " < 0 THEN '-' ELSE '' END") +
                       " || ";
    if (!prefix.empty()) text += "'" + prefix + "' || ";
    text += "(" + grouped + ")";
    // Casts the rounded value to DECIMAL with `places` digits and keeps its last `places`
    // characters. For 1234.5 with "#,##0.00" this appends '.' and "50" to "1,234".
    if (!decimals.empty())
        text += " || '.' || RIGHT(" +
                textOf("CAST(" + rounded + " AS DECIMAL(18," + places + "))", 40) + ", " + places +
                ")";
    return percent ? text + " || '%'" : text;
}

// Format(date, pattern) for the date and time patterns: yyyy yy q m mm mmm mmmm d dd ddd
// dddd h hh n nn s ss (m after an hour is minutes), with - / . : , and blanks between.
std::string format(const CallContext& c) {
    // Tries number patterns first, then grouped patterns, then the named Currency and Scientific
    // formats, and last reads the pattern as a date.
    c.needs(2, 2);
    std::string pattern = c.literal(1);
    const std::string& v = c.args[0];
    if (pattern == "short date") pattern = "yyyy-mm-dd";
    if (const auto number = numberFormat(c, pattern)) return *number;
    if (const auto grouped = groupedFormat(c, pattern)) return *grouped;
    if (pattern == "currency")
        c.refuse("the \"Currency\" format shows the currency of the computer's regional "
                 "settings, which the document does not know");
    if (pattern == "scientific") {
        // TO_CHAR with an exponent pattern is written only for PostgreSQL; the other engines
        // refuse Scientific.
        if (!c.postgres) c.refuse("the \"Scientific\" format has no equivalent in the engine");
        return "TRIM(UPPER(TO_CHAR(" + v + ", '9.99EEEE')))";
    }
    // Pads to two digits with a leading zero. Firebird and PostgreSQL use LPAD; HSQLDB prefixes
    // '0' and keeps the two rightmost characters.
    auto padded = [&](const std::string& e) {
        return c.standard ? "LPAD(" + textOf(e, 2) + ", 2, '0')"
                          : "RIGHT('0' || " + textOf(e, 2) + ", 2)";
    };
    // Longer tokens come before their prefixes, so the first match is also the longest: "mmm" is
    // read as one token, not as "mm" followed by "m".
    static const char* const tokens[] = {"yyyy", "yy",   "mmmm", "mmm", "mm", "m",  "oooo",
                                         "ooo",  "dddd", "ddd",  "dd",  "d",  "hh", "h",
                                         "nn",   "n",    "ss",   "s",   "q"};
    std::vector<std::string> pieces;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        const char ch = pattern[i];
        // Separators are copied as literal text and leave afterHour unchanged. In "hh:mm" the "mm"
        // therefore still counts as following the hour.
        if (std::string(" -/.:,").find(ch) != std::string::npos) {
            pieces.push_back("'" + std::string(1, ch) + "'");
            ++i;
            continue;
        }
        std::string token;
        for (const char* t : tokens)
            if (pattern.compare(i, std::strlen(t), t) == 0) {
                token = t;
                break;
            }
        if (token.empty()) c.refuse("the format \"" + pattern + "\" cannot be carried");
        i += token.size();
        // An m or mm right after an hour token is read as minutes, so "hh:mm" gives hours then
        // minutes while "mm/dd" stays month then day.
        if (afterHour && (token == "m" || token == "mm")) token = token == "m" ? "n" : "nn";
        afterHour = token[0] == 'h';
        const char kind = token[0];
        const bool two = token.size() == 2;
        if (token == "yyyy")
            pieces.push_back(textOf(datePart(c, "yyyy", v), 4));
        else if (token == "yy")
            pieces.push_back("RIGHT(" + textOf(datePart(c, "yyyy", v), 4) + ", 2)");
        else if (token == "q")
            pieces.push_back(textOf(datePart(c, "q", v), 1));
        else if (token.size() >= 3 && (kind == 'm' || kind == 'o'))
            pieces.push_back(named(datePart(c, "m", v), true, token.size() == 3));
        else if (token.size() >= 3 && kind == 'd')
            pieces.push_back(named(datePart(c, "w", v), false, token.size() == 3));
        else {
            // What remains is d, h, n, s and m. One letter is written unpadded and two letters
            // padded, so day 5 gives "5" for "d" and "05" for "dd".
            const std::string interval = kind == 'm' ? "m" : std::string(1, kind);
            const std::string part = datePart(c, interval, v);
            pieces.push_back(two ? padded(part) : textOf(part, 2));
        }
    }
    // Empty only for an empty pattern, since every other character either adds a piece or refuses.
    if (pieces.empty()) c.refuse("the format is empty");
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i)
        text += (i ? " || " : "") + pieces[i];
    return text;
}

// f is already lower case and is one of the ten names that call() routes here.
std::string textFunction(const CallContext& c, const std::string& f) {
    if (f == "left" || f == "right") {
        c.needs(2, 2);
        return (f == "left" ? "LEFT(" : "RIGHT(") + c.args[0] + ", " + c.args[1] + ")";
    }
    if (f == "mid") {
        c.needs(2, 3);
        // Maps Mid(s, start[, length]) to SUBSTRING, leaving out FOR when no length is given.
        return "SUBSTRING(" + c.args[0] + " FROM " + c.args[1] +
               (c.args.size() == 3 ? " FOR " + c.args[2] : "") + ")";
    }
    if (f == "len") {
        c.needs(1, 1);
        return (c.standard ? "CHAR_LENGTH(" : "LENGTH(") + c.args[0] + ")";
    }
    if (f == "instr") {
        c.needs(2, 3);
        // Jet's InStr takes an optional start first: in InStr(3, s, t), s and t are args 1 and 2
        // and the start is args 0.
        const bool from = c.args.size() == 3;
        const std::string& s = c.args[from ? 1 : 0];
        const std::string& t = c.args[from ? 2 : 1];
        if (c.postgres) {
            if (from) c.refuse("PostgreSQL searches a text only from its start");
            return "STRPOS(" + s + ", " + t + ")";
        }
        // POSITION and LOCATE take the searched-for text first and the optional start last.
        if (c.standard) return "POSITION(" + t + ", " + s + (from ? ", " + c.args[0] : "") + ")";
        return "LOCATE(" + t + ", " + s + (from ? ", " + c.args[0] : "") + ")";
    }
    if (f == "ltrim" || f == "rtrim") {
        c.needs(1, 1);
        if (c.standard)
            return std::string("TRIM(") + (f == "ltrim" ? "LEADING" : "TRAILING") + " FROM " +
                   c.args[0] + ")";
        return (f == "ltrim" ? "LTRIM(" : "RTRIM(") + c.args[0] + ")";
    }
    // Only trim, ucase and lcase reach this point, and any name that is not trim or ucase becomes
    // LOWER.
    c.needs(1, 1);
    if (f == "trim")
        return c.standard ? "TRIM(" + c.args[0] + ")" : "LTRIM(RTRIM(" + c.args[0] + "))";
    return (f == "ucase" ? "UPPER(" : "LOWER(") + c.args[0] + ")";
}

} // namespace

// Translates every argument before looking up the function, so an untranslatable argument is
// reported before an unknown function name.
std::string JetExpressionTranslator::call(const JetNode& node) const {
    CallContext c{node, {}, standardForms(dialect_), dialect_ == SqlDialect::Postgres};
    for (const JetNode& arg : node.children)
        c.args.push_back(translate(arg));
    const std::string f = lowered(node.text);
    if (f == "iif") {
        c.needs(3, 3);
        return "CASE WHEN " + c.args[0] + " THEN " + c.args[1] + " ELSE " + c.args[2] + " END";
    }
    if (f == "nz") {
        c.needs(1, 2);
        // Nz with one argument gives 0 in place of Null.
        return "COALESCE(" + c.args[0] + ", " + (c.args.size() == 2 ? c.args[1] : "0") + ")";
    }
    if (f == "isnull") {
        c.needs(1, 1);
        // IsNull is written as the condition itself, in parentheses so it can stand inside a
        // larger expression.
        return "(" + c.args[0] + " IS NULL)";
    }
    if (f == "ccur") return cast(c, "DECIMAL(19,4)", "NUMERIC(18,4)");
    if (f == "cdbl") return cast(c, "DOUBLE", "DOUBLE PRECISION");
    if (f == "cstr") return cast(c, "VARCHAR(255)", "VARCHAR(255)");
    if (f == "cdate") return cast(c, "TIMESTAMP", "TIMESTAMP");
    if (f == "cint" || f == "clng") {
        c.needs(1, 1);
        // Jet rounds to the nearest whole number.
        return "CAST(ROUND(" + c.args[0] + ", 0) AS " + (f == "cint" ? "SMALLINT" : "INTEGER") +
               ")";
    }
    if (f == "year" || f == "month" || f == "day" || f == "hour" || f == "minute" ||
        f == "second") {
        c.needs(1, 1);
        static const std::map<std::string, std::string> interval = {
            {"year", "yyyy"}, {"month", "m"},  {"day", "d"},
            {"hour", "h"},    {"minute", "n"}, {"second", "s"}};
        // The six functions reuse datePart with the matching Jet interval; .at cannot fail because
        // f is one of the six keys.
        return datePart(c, interval.at(f), c.args[0]);
    }
    if (f == "datepart") {
        c.needs(2, 4);
        // DatePart(interval, date[, …]): up to two further arguments are accepted but not written.
        return datePart(c, c.literal(0), c.args[1]);
    }
    if (f == "datediff") return dateDiff(c);
    if (f == "dateadd") return dateAdd(c);
    if (f == "format") return format(c);
    if (f == "date" || f == "now" || f == "time") {
        c.needs(0, 0);
        return f == "date" ? "CURRENT_DATE" : f == "now" ? "CURRENT_TIMESTAMP" : "CURRENT_TIME";
    }
    for (const char* text :
         {"left", "right", "mid", "len", "instr", "trim", "ltrim", "rtrim", "ucase", "lcase"})
        if (f == text) return textFunction(c, f);
    if (f == "sum" || f == "avg" || f == "count" || f == "min" || f == "max") {
        c.needs(1, 1);
        // Jet sums and averages the numbers a Text field holds.
        if ((f == "sum" || f == "avg") && isTextColumn(node.children[0]))
            c.args[0] = std::string("CAST(") + c.args[0] + " AS " +
                        (c.standard ? "DOUBLE PRECISION" : "DOUBLE") + ")";
        // The upper-cased name is written as the engine's aggregate of the same name.
        std::string upperName = f;
        for (char& ch : upperName)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        return upperName + "(" + c.args[0] + ")";
    }
    // First and Last of a group: Jet takes the value of an arbitrary (stored-order) row.
    if (f == "first" || f == "last") {
        c.needs(1, 1);
        return (f == "first" ? "MIN(" : "MAX(") + c.args[0] + ")";
    }
    if (f == "abs" || f == "sgn" || f == "sqr" || f == "int" || f == "fix" || f == "round") {
        // All six functions accept one or two arguments, but only Round writes the second. Round
        // without one rounds to 0 places.
        c.needs(1, 2);
        if (f == "abs") return "ABS(" + c.args[0] + ")";
        if (f == "sgn") return "SIGN(" + c.args[0] + ")";
        if (f == "sqr") return "SQRT(" + c.args[0] + ")";
        // Int rounds down with FLOOR, so -2.5 gives -3, while Fix truncates towards zero, so -2.5
        // gives -2.
        if (f == "int") return "FLOOR(" + c.args[0] + ")";
        if (f == "fix") return (c.standard ? "TRUNC(" : "TRUNCATE(") + c.args[0] + ", 0)";
        return "ROUND(" + c.args[0] + ", " + (c.args.size() == 2 ? c.args[1] : "0") + ")";
    }
    // Reached for any name not matched above, so unknown functions always refuse.
    c.refuse("the function has no equivalent");
}

} // namespace varrowmere
