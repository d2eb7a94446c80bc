// Databases holding the kinds of field beyond the plain types: calculated fields of every
// result type, Date/Time Extended at its limits, pictures and packaged files in OLE Object
// fields, and fields whose definitions a reader cannot use.
#include "jetwriter/DatabasePlan.h"
#include "jetwriter/Attachment.h"
#include "jetwriter/OleObject.h"

namespace varrowmere::jet {

namespace {

using T = ColumnType;

// Marks an ordinary column as calculated, and the rows below supply each calculated value
// directly.
Column calculated(std::string name, ColumnType type, int size = 0) {
    Column c{std::move(name), type, size};
    c.calculated = true;
    return c;
}

// Plain concatenation, where zero times gives an empty string.
std::string repeated(const std::string& piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i)
        s += piece;
    return s;
}

DatabasePlan calculatedFields() {
    // Precision 18 with scale 4 leaves 14 digits before the point, which row 2's
    // 99999999999999.9999 fills exactly.
    Column exact = calculated("Exact", T::Decimal);
    exact.precision = 18;
    exact.scale = 4;
    std::vector<Column> columns{{"ID", T::Long},
                                {"LastName", T::Text, 40},
                                {"FirstName", T::Text, 40},
                                calculated("FullName", T::Text, 255),
                                calculated("Story", T::Memo),
                                calculated("Doubled", T::Long),
                                calculated("Ratio", T::Double),
                                calculated("Price", T::Currency),
                                exact,
                                calculated("Adult", T::Boolean),
                                calculated("Due", T::DateTime)};
    // Row 1 uses the 2024 leap day. Row 2 pushes values toward their limits and carries a
    // 2240-character memo (a 56-character piece repeated 40 times). Row 3 is null past ID.
    std::vector<std::vector<Cell>> rows = {
        {Cell::integer(1), Cell::text("Wayne"), Cell::text("Bruce"), Cell::text("Wayne, Bruce"),
         Cell::text("Short story"), Cell::integer(84), Cell::real(0.125),
         Cell::currency(199900), Cell::decimal("-12.3456"), Cell::boolean(true),
         Cell::dateTime(2024, 2, 29, 13, 45, 30)},
        {Cell::integer(2), Cell::text("Ωμέγα"), Cell::text("Jürgen"), Cell::text("Ωμέγα, Jürgen"),
         Cell::text(repeated("A long calculated memo that lives on a long-value page. ", 40)),
         Cell::integer(-2147483647), Cell::real(-1.5e300), Cell::currency(-5),
         Cell::decimal("99999999999999.9999"), Cell::boolean(false),
         Cell::dateTime(1900, 1, 1)},
        {Cell::integer(3), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(), Cell(),
         Cell()},
    };
    // Calculated fields are written in the Ace12 format, unlike the Jet4 fixtures.
    return {"calculated", Format::Ace12, {listedTable("Calculated Fields", columns, rows)}, {}, {}};
}

DatabasePlan extendedDates() {
    std::vector<Column> columns{{"ID", T::Long}, {"Moment", T::DateTimeExtended}};
    // Rows 1 and 2 reach both ends of extendedDateTime's checks: 0001-01-01 stores day 0, and
    // 9999-12-31 23:59:59 stores the largest seconds with 9999999 ticks. Row 4 falls before
    // dateTime's floor of 1900.
    std::vector<std::vector<Cell>> rows = {
        {Cell::integer(1), Cell::extendedDateTime(1, 1, 1)},
        {Cell::integer(2), Cell::extendedDateTime(9999, 12, 31, 23, 59, 59, 9999999)},
        {Cell::integer(3), Cell::extendedDateTime(2024, 2, 29, 13, 45, 30, 1234567)},
        {Cell::integer(4), Cell::extendedDateTime(1899, 12, 29, 6, 0, 0, 1)},
        {Cell::integer(5), Cell()},
        // A day of the Gregorian calendar that the Julian calendar before it never had.
        {Cell::integer(6), Cell::extendedDateTime(1582, 10, 10, 12, 0, 0)},
    };
    return {"extended-dates", Format::Ace12, {listedTable("Moments", columns, rows)}, {}, {}};
}

DatabasePlan pictures() {
    std::vector<Column> columns{
        {"ID", T::Long}, {"Label", T::Text, 40}, {"Picture", T::Ole}, {"Code", T::Binary, 16}};
    // Twelve bytes of ASCII text, packaged as notes.txt in row 2.
    const Cell::Bytes text = {'H', 'e', 'l', 'l', 'o', ',', ' ', 'f', 'i', 'l', 'e', '\n'};
    // The four rows hold an OLE-wrapped bitmap, a packaged file, bare bytes with no wrapping, and
    // a null, while Code gets four bytes, one byte or none.
    std::vector<std::vector<Cell>> rows = {
        {Cell::integer(1), Cell::text("bitmap"), Cell::bytes(oleWrappedBitmap(smallBitmap(40, 30, 1))),
         Cell::bytes({0xDE, 0xAD, 0xBE, 0xEF})},
        {Cell::integer(2), Cell::text("package"),
         Cell::bytes(olePackagedFile("notes.txt", text)), Cell::bytes({0x01})},
        {Cell::integer(3), Cell::text("plain bytes"), Cell::bytes({0x00, 0x01, 0x02, 0xFF}),
         Cell()},
        {Cell::integer(4), Cell::text("nothing"), Cell(), Cell()},
    };
    return {"pictures", Format::Jet4, {listedTable("Pictures", columns, rows)}, {}, {}};
}

DatabasePlan unusableDefinitions() {
    Column unknown{"Mystery", T::Binary, 8};
    unknown.rawTypeCode = 0x17; // no kind of field Access has
    Column broken{"Broken", T::Long};
    broken.rawLength = 2; // a Long Integer declared two bytes long
    std::vector<Column> columns{{"ID", T::Long}, unknown, broken, {"Name", T::Text, 20}};
    // Mystery holds three bytes in row 1 and null in row 2, while Broken holds an ordinary integer
    // in both rows despite its two-byte length.
    std::vector<std::vector<Cell>> rows = {
        {Cell::integer(1), Cell::bytes({1, 2, 3}), Cell::integer(7), Cell::text("first")},
        {Cell::integer(2), Cell(), Cell::integer(8), Cell::text("second")},
    };
    return {"unusable", Format::Ace12, {listedTable("Odd Fields", columns, rows)}, {}, {}};
}

// Value tables are named as Access names them: "f_", 32 hexadecimal digits, "_", the field.
DatabasePlan attachments() {
    const std::string values = "f_5A1E0C3B9F2D4E6A8B7C1D2E3F405162_Files";
    Column files{"Files", T::Complex};
    files.complexId = 1;
    // The counter is named after the table and field, and the attached lambda leaves it null in
    // every value row.
    Column counter{"Gallery_Files", T::Long};
    counter.autoNumber = true;
    std::vector<Column> valueColumns{{"FileData", T::Ole},       {"FileFlags", T::Long},
                                     {"FileName", T::Text, 255}, {"FileTimeStamp", T::DateTime},
                                     {"FileType", T::Text, 255}, {"FileURL", T::Memo},
                                     counter,                    {"_Files", T::Long}};
    const std::string note = "Two files in one field.\n";
    // Builds one value row: FileData is packed by attachmentFileData, FileName and FileType (the
    // extension) are set, and FileFlags, FileTimeStamp, FileURL and the counter are left null.
    const auto attached = [](const std::string& name, const std::string& type,
                             const Cell::Bytes& file, bool compressed, std::int64_t key) {
        return std::vector<Cell>{Cell::bytes(attachmentFileData(type, file, compressed)),
                                 Cell(), Cell::text(name), Cell(), Cell::text(type), Cell(),
                                 Cell(), Cell::integer(key)};
    };
    // The keys in _Files are 1, 1 and 3, matching Files in Gallery rows 1 and 3, so row 1 holds
    // two files, row 2 none and row 3 one.
    TablePlan valueTable = listedTable(
        values, valueColumns,
        {attached("notes.txt", "txt", Cell::Bytes(note.begin(), note.end()), true, 1),
         attached("photo.bmp", "bmp", smallBitmap(16, 8, 3), false, 1),
         attached("scan.bmp", "bmp", smallBitmap(64, 64, 9), true, 3)});
    // Marked as system so that writeDatabase begins it with beginSystemTable rather than
    // beginTable.
    valueTable.system = true;
    TablePlan gallery = listedTable("Gallery", {{"ID", T::Long}, {"Title", T::Text, 40}, files},
                                    {{Cell::integer(1), Cell::text("two files"), Cell::integer(1)},
                                     {Cell::integer(2), Cell::text("none"), Cell::integer(2)},
                                     {Cell::integer(3), Cell::text("a scan"), Cell::integer(3)}});
    // Gallery comes before its value table, and both are written before MSysComplexColumns, which
    // looks them up by name.
    DatabasePlan plan{"attachments", Format::Ace12, {gallery, valueTable}, {}, {}};
    // writeDatabase turns this entry into one MSysComplexColumns row, looking up the Ids of both
    // tables from the names given here.
    plan.complexColumns.push_back({"Gallery", "Files", values, 1, 39});
    return plan;
}

DatabasePlan multiValue() {
    const std::string values = "f_0F1E2D3C4B5A69788796A5B4C3D2E1F0_Colours";
    Column colours{"Colours", T::Complex};
    colours.complexId = 1;
    Column counter{"Members_Colours", T::Long};
    counter.autoNumber = true;
    // Keys 10, 10, 12 and 10 give Ann three colours, Bob (11) none, and Cy one value whose text
    // itself contains a semicolon. The key column comes first here, before the counter, whereas in
    // attachments() it comes last.
    TablePlan valueTable =
        listedTable(values, {{"_Colours", T::Long}, counter, {"Value", T::Text, 50}},
                    {{Cell::integer(10), Cell(), Cell::text("red")},
                     {Cell::integer(10), Cell(), Cell::text("green")},
                     {Cell::integer(12), Cell(), Cell::text("blue; navy")},
                     {Cell::integer(10), Cell(), Cell::text("Ωμέγα")}});
    valueTable.system = true;
    TablePlan members =
        listedTable("Members", {{"ID", T::Long}, {"Name", T::Text, 40}, colours},
                    {{Cell::integer(1), Cell::text("Ann"), Cell::integer(10)},
                     {Cell::integer(2), Cell::text("Bob"), Cell::integer(11)},
                     {Cell::integer(3), Cell::text("Cy"), Cell::integer(12)}});
    DatabasePlan plan{"multi-value", Format::Ace12, {members, valueTable}, {}, {}};
    plan.complexColumns.push_back({"Members", "Colours", values, 1, 37});
    return plan;
}

} // namespace

// Builds every plan afresh on each call, in this order.
std::vector<DatabasePlan> fieldKindDatabases() {
    return {calculatedFields(), extendedDates(), pictures(), unusableDefinitions(), attachments(),
            multiValue()};
}

} // namespace varrowmere::jet
