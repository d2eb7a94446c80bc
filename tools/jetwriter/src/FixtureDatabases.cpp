/*
 * Builds the fixture databases, all in the Jet4 format. Each plan names tables whose rows are
 * either listed up front or produced by a per-row function. Shared helpers produce repeatable text
 * and byte patterns and a column set of every type, and several fixtures sit exactly on a size
 * boundary given in their comments, such as memo storage or page capacity. fixtureDatabases
 * returns the six plans in a fixed order.
 */
#include "jetwriter/DatabasePlan.h"

#include <climits>
#include <memory>

namespace varrowmere::jet {

namespace {

using T = ColumnType;
using Rows = std::vector<std::vector<Cell>>;

// Short alias so that each table below reads as listed(name, columns, rows).
constexpr auto listed = listedTable;

// A run of n characters cycling through an alphabet, so that misplaced chunks show.
std::string pattern(std::size_t n, const std::vector<std::string>& alphabet) {
    // n counts alphabet entries, not bytes, so Cyrillic or é entries make the UTF-8 string longer
    // than n. With kLatin, i = 1 picks index 7 ("h"), and i = 26 picks (182 + 1) % 33 = 18 ("s");
    // the i / 26 term shifts the cycle so that it does not simply repeat.
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += alphabet[(i * 7 + i / 26) % alphabet.size()];
    return s;
}
// Every entry is a Latin-1 character, é and the space included, so text built from it is of the
// kind the memo sizes below count as compressible.
const std::vector<std::string> kLatin = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
                                         "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
                                         "w", "x", "y", "z", "0", "1", "2", "3", "4", "é", " "};
// None of these is in Latin-1, so each character counts as 2 stored bytes in the size arithmetic
// below.
const std::vector<std::string> kCyrillic = {"Ж", "Д", "Щ", "я", "ф", "ю", "Б"};

// Byte i is (i * 31 + i / 251) & 0xFF: i = 1 gives 31 and i = 9 gives 279 & 0xFF = 23. The i / 251
// term shifts the sequence after each 251 bytes.
Cell::Bytes bytesOf(std::size_t n) {
    Cell::Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t((i * 31 + i / 251) & 0xFF);
    return b;
}

// Sixteen columns, one for each type; Counter, at index 4, is the only AutoNumber, which wide()
// and catalog() rely on when they clear that flag.
std::vector<Column> everyType() {
    return {{"Flag", T::Boolean},
            {"Tiny", T::Byte},
            {"Small", T::Integer},
            {"Number", T::Long},
            {"Counter", T::Long, 0, 18, 0, true},
            {"Money", T::Currency},
            {"Float", T::Single},
            {"Real", T::Double},
            {"When", T::DateTime},
            {"Label", T::Text, 50},
            {"Notes", T::Memo},
            {"Picture", T::Ole},
            {"Raw", T::Binary, 16},
            {"Ident", T::Guid},
            {"Amount", T::Decimal, 0, 18, 4},
            {"Big", T::Decimal, 0, 28, 0}};
}

DatabasePlan types() {
    // Each row has 16 cells in everyType order. Row 3 is all Null, and wide() reuses it by index;
    // the Counter column holds a value only in row 1.
    Rows all = {
        {Cell::boolean(true), Cell::integer(1), Cell::integer(1), Cell::integer(1), Cell(),
         Cell::currency(123400), Cell::real(1.5), Cell::real(3.14159265358979),
         Cell::dateTime(2024, 2, 29, 13, 45, 30), Cell::text("Hello"), Cell::text("A short memo"),
         Cell::bytes({0x00, 0x01, 0xFF}), Cell::bytes(bytesOf(16)),
         Cell::guid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"), Cell::decimal("-123.45"),
         Cell::decimal("1234567890123456789012345678")},
        {Cell::boolean(false), Cell::integer(255), Cell::integer(-32768), Cell::integer(INT32_MIN),
         Cell::integer(100), Cell::currency(INT64_MAX), Cell::real(-0.1),
         Cell::real(-1.7976931348623157e308), Cell::dateTime(1900, 1, 1, 0, 0, 1),
         Cell::text("Ünïcödé Ωμέγα 😀"), Cell::text("Crème brûlée, naïve café"), Cell::bytes({0x7F}),
         Cell::bytes({0xAB}), Cell::guid("00000000-0000-0000-0000-000000000001"),
         Cell::decimal("99999999999999.9999"), Cell::decimal("-9999999999999999999999999999")},
        {Cell::boolean(true), Cell::integer(0), Cell::integer(32767), Cell::integer(INT32_MAX),
         Cell(), Cell::currency(-INT64_MAX), Cell::real(3.4e38), Cell::real(5e-324),
         Cell::dateTime(4000, 12, 31, 23, 59, 59), Cell::text(pattern(50, kCyrillic)),
         Cell::text(pattern(300, kLatin)), Cell::bytes(bytesOf(64)), Cell::bytes({}),
         Cell::guid("{ffffffff-ffff-ffff-ffff-fffffffffffe}"), Cell::decimal("0.0001"),
         Cell::decimal("0")},
        {Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(),
         Cell(), Cell(), Cell(), Cell(), Cell()},
        {Cell::boolean(false), Cell::integer(0), Cell::integer(0), Cell::integer(0), Cell(),
         Cell::currency(0), Cell::real(0), Cell::real(0), Cell::days(0.5), Cell::text(""),
         Cell::text(""), Cell::bytes({}), Cell::bytes({0}),
         Cell::guid("{00000000-0000-0000-0000-000000000000}"), Cell::decimal("-0.5"),
         Cell::decimal("-1")},
    };
    Rows text = {
        {Cell::text("ab"), Cell::text("ab")},
        {Cell::text("abc"), Cell::text("abc")},
        {Cell::text("O'Brien said \"hi\", then left; 50% off"), Cell::text("a,b;c\"d'e")},
        {Cell::text("tab\there"), Cell::text("line\nbreak\r\nand CRLF\rand CR")},
        {Cell::text(pattern(255, kLatin)), Cell::text(pattern(1024, kLatin))},
        {Cell::text(pattern(255, kCyrillic)), Cell::text(pattern(1025, kLatin))},
        {Cell::text("ÿ\u0100"), Cell::text("\xF0\x9F\x8C\xBB sunflower")},
    };
    return {"types",
            Format::Jet4,
            {listed("All Types", everyType(), all),
             listed("Text Forms", {{"Label", T::Text, 255}, {"Notes", T::Memo}}, text)},
            {},
            {}};
}

DatabasePlan names() {
    const Rows two = {{Cell::text("first"), Cell::integer(1)}, {Cell::text("second"), Cell()}};
    const auto cols = [](const char* a, const char* b) {
        return std::vector<Column>{{a, T::Text, 20}, {b, T::Long}};
    };
    // Table and column names with spaces, quotes, brackets and non-ASCII letters.
    return {"names",
            Format::Jet4,
            {listed("Order Details", cols("Unit Price", "Qty On Hand"), two),
             listed("O'Brien's \"Quotes\"", cols("It's", "Say \"hi\""), two),
             listed("Bracket]Table", cols("a]b", "[c]"), two),
             listed("Größe Ünïcödé Ελληνικά", cols("Straße", "Ñandú"), two)},
            {},
            {}};
}

DatabasePlan memos() {
    // Stored memo sizes: compressed text takes 2 + n bytes (n <= 1024 Latin-1 characters),
    // anything else 2 bytes a character.
    struct Size {
        const char* label;
        std::size_t chars;
        const std::vector<std::string>* alphabet;
        std::size_t oleBytes;
    };
    // Each label states the stored memo size its text should give. 62 Latin characters give 2 + 62
    // = 64 bytes, 33 Cyrillic characters give 66, and 1025 Latin characters exceed the 1024 limit
    // and give 2 × 1025 = 2050. The OLE byte counts are chosen separately.
    static const Size sizes[] = {
        {"inline 64", 62, &kLatin, 64},
        {"single 65", 63, &kLatin, 65},
        {"wide 64", 32, &kCyrillic, 1},
        {"wide 66", 33, &kCyrillic, 0},
        {"packed 1026", 1024, &kLatin, 4072},
        {"wide 2050", 1025, &kLatin, 4076},
        {"one row 4076", 2038, &kLatin, 4077},
        {"chained 4078", 2039, &kLatin, 8144},
        {"chunk 4072", 2036, &kLatin, 8145},
        {"two chunks 8144", 4072, &kLatin, 12216},
        {"two and one 8146", 4073, &kLatin, 12217},
        {"three chunks", 6108, &kLatin, 150000},
        {"long 180000", 90000, &kLatin, 199000},
    };
    Rows rows;
    for (const Size& s : sizes)
        rows.push_back({Cell::text(s.label), Cell::text(pattern(s.chars, *s.alphabet)),
                        Cell::bytes(bytesOf(s.oleBytes))});
    return {"memos",
            Format::Jet4,
            {listed("Memo Sizes", {{"Label", T::Text, 20}, {"Notes", T::Memo}, {"Picture", T::Ole}},
                    rows)},
            {},
            {}};
}

// Rows of three 255-character non-Latin-1 texts (1,547 bytes): exactly two to a page.
TablePlan twoPerPage(std::string name, std::uint64_t rows) {
    TablePlan t{std::move(name),
                {{"ID", T::Long}, {"A", T::Text, 255}, {"B", T::Text, 255}, {"C", T::Text, 255}},
                rows,
                nullptr};
    // Each text is the decimal row number followed by Cyrillic characters up to 255 characters in
    // all, so every row has the same size. At two rows a page, 1024 and 1026 rows fill 512 and 513
    // pages.
    t.row = [](std::uint64_t i) {
        const std::string s =
            std::to_string(i) + pattern(255 - std::to_string(i).size(), kCyrillic);
        return std::vector<Cell>{Cell::integer(std::int64_t(i)), Cell::text(s), Cell::text(s),
                                 Cell::text(s)};
    };
    return t;
}

DatabasePlan pages() {
    // 600 rows of a single Long.
    TablePlan full{"Full Pages", {{"ID", T::Long}}, 600, nullptr};
    full.row = [](std::uint64_t i) { return std::vector<Cell>{Cell::integer(std::int64_t(i))}; };
    // Eight non-Latin-1 texts of 252 characters and a Long make a 4,060-byte row, the largest.
    std::vector<Column> wideCols{{"ID", T::Long}};
    for (int i = 1; i <= 8; ++i)
        wideCols.push_back({"T" + std::to_string(i), T::Text, 255});
    Rows wide;
    // ID holds the text length. The 0 row makes all eight texts Null instead of empty.
    for (std::size_t len : {252, 251, 0}) {
        std::vector<Cell> r{Cell::integer(std::int64_t(len))};
        for (int i = 0; i < 8; ++i)
            r.push_back(len ? Cell::text(pattern(len, kCyrillic)) : Cell());
        wide.push_back(r);
    }
    return {"pages",
            Format::Jet4,
            {full, twoPerPage("Map 512 Pages", 1024), twoPerPage("Map 513 Pages", 1026),
             listed("Largest Rows", wideCols, wide)},
            {},
            {}};
}

// n Long columns whose names make the table definition exactly `bytes` long.
TablePlan definitionOf(std::string name, std::size_t n, std::size_t bytes) {
    // The characters left for names: for 99 columns and 4096 bytes, (4096 − (63 + 2475 + 198 + 2))
    // / 2 = 679.
    std::size_t chars = (bytes - (63 + 25 * n + 2 * n + 2)) / 2;
    std::vector<Column> cols;
    for (std::size_t i = 0; i < n; ++i) {
        std::string c = "C" + std::to_string(1000 + i).substr(1);
        const std::size_t left = n - i - 1;
        // Four characters are kept back for each column still to come, and a name gets at most 60
        // more. For 679 characters this gives four names of 64, one of 47 and 94 of 4.
        const std::size_t extra = std::min<std::size_t>(60, chars - 4 - 4 * left);
        c += std::string(extra, 'x');
        chars -= c.size();
        cols.push_back({c, T::Long});
    }
    TablePlan t{std::move(name), cols, 2, nullptr};
    // Cell k of row i is i * 1000 + k, so each value shows its row and column.
    t.row = [n](std::uint64_t i) {
        std::vector<Cell> r;
        for (std::size_t k = 0; k < n; ++k)
            r.push_back(Cell::integer(std::int64_t(i * 1000 + k)));
        return r;
    };
    return t;
}

DatabasePlan wide() {
    const std::vector<Column> typeColumns = everyType();
    std::vector<Column> cols;
    // The sixteen types repeat over 255 columns. AutoNumber is cleared and Text is cut to 10
    // characters, which still holds values up to "v254".
    for (int i = 0; i < 255; ++i) {
        Column c = typeColumns[std::size_t(i) % typeColumns.size()];
        c.name = "Column " + std::to_string(i + 1) + " " + c.name;
        c.autoNumber = false;
        if (c.type == T::Text) c.size = 10;
        cols.push_back(c);
    }
    TablePlan t{"Wide 255", cols, 3, nullptr};
    t.row = [](std::uint64_t i) {
        // Rows 0 and 1 of "All Types" and its all-Null row, spread over the 255 columns;
        // texts and the former AutoNumber column vary by column so that none repeats.
        const std::vector<Cell> source = types().tables[0].row(i == 2 ? 3 : i);
        // Source row 2 would be a value row, so the third row takes row 3, the all-Null row,
        // instead. types() is built again for each row requested.
        std::vector<Cell> r;
        for (std::size_t k = 0; k < 255; ++k) {
            const std::size_t type = k % source.size();
            Cell c = source[type];
            // The former Counter column gets k, so its values differ across the row.
            if (type == 4) c = Cell::integer(std::int64_t(k));
            // Label and Notes get "v" plus the column number, except where the source is Null, so
            // the all-Null row stays all Null.
            if ((type == 9 || type == 10) && !c.isNull()) c = Cell::text("v" + std::to_string(k));
            r.push_back(c);
        }
        return r;
    };
    return {
        "wide",
        Format::Jet4,
        {t, definitionOf("Definition 4096", 99, 4096), definitionOf("Definition 4098", 99, 4098)},
        {},
        {}};
}

DatabasePlan catalog() {
    std::vector<Column> allTypes = everyType();
    // With Counter no longer an AutoNumber, its column can be Null like the other fifteen.
    allTypes[4].autoNumber = false;
    TablePlan nulls{"All Null", allTypes, 3, nullptr};
    // Sixteen default cells, one for each column, as in the all-Null row of types().
    nulls.row = [](std::uint64_t) { return std::vector<Cell>(16); };
    // Two tables with no rows and one of Null rows, then two entries of four strings (one with a
    // file path, one with an ODBC connection string), then three queries of different kinds given
    // without rows.
    return {
        "catalog",
        Format::Jet4,
        {listed("Empty Variable", {{"ID", T::Long}, {"Name", T::Text, 30}, {"Notes", T::Memo}}, {}),
         listed("Empty Fixed", {{"ID", T::Long}, {"Value", T::Double}}, {}), nulls},
        {{"Linked Customers", "Customers", "/srv/data/Contacts.mdb", ""},
         {"Remote Orders", "dbo.Orders", "", "ODBC;DSN=Sales;DATABASE=shop"}},
        {{"Active Customers", QueryKind::Select},
         {"Purge Old Orders", QueryKind::Delete},
         {"All Names", QueryKind::Union}}};
}

} // namespace

std::vector<DatabasePlan> fixtureDatabases() {
    return {types(), names(), memos(), pages(), wide(), catalog()};
}

} // namespace varrowmere::jet
