// Every fixture that an independent reader (mdb-reader) has read: the same user tables, the same
// fields in order with ADO's type codes and sizes, and every row with every value equal. A
// table's row order is not part of its data: where a row was moved within its table (stored
// elsewhere, with a pointer at its old place), mdb-reader lists it where it now lies and this
// reader where its pointer is, so rows are compared as a multiset.

#include "AccessFixtures.h"
#include "support/IndependentReaderForms.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>

namespace varrowmere::test {
namespace {

std::vector<std::string> expectedFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(fixturesDir() / "expected", ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    // When the directory is missing or holds no JSON, the error_code keeps the iterator from
    // throwing and a single placeholder name keeps the parameter list from being empty.
    if (names.empty()) names.push_back("(no fixtures)");
    return names;
}

// Tries ".mdb" before ".accdb", so a stem with both files is read from the .mdb; an empty path
// means neither exists, which the test asserts against.
std::filesystem::path sourceFor(const std::string& stem) {
    for (const char* ext : {".mdb", ".accdb"})
        if (auto p = accessFixture(stem + ext); std::filesystem::exists(p)) return p;
    return {};
}

// A file that cannot be opened, or JSON that does not parse to an object, gives an empty object,
// so its "tables" array is empty too.
QJsonObject loadJson(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// mdb-reader leaves system and Access's temporary tables in its list; ADO does not call them
// "TABLE".
bool isUserTableName(const QString& name) {
    // The prefix test ignores letter case, so "msysobjects" is dropped as well as "MSysObjects".
    return !name.startsWith("MSys", Qt::CaseInsensitive) && !name.startsWith('~');
}

// The type and size a field read by this reader must report for one fixture column; size is -1
// when type is empty.
struct ExpectedType {
    std::optional<FieldType> type; // none: complex, only "not transferable" is checked
    int32_t size;
};

// The fixture's text size is in bytes; every format but Jet3 stores two bytes a character, so a
// size of 100 becomes 50 characters there and stays 100 for "v1997" files. Memo and OLE get the
// fixed sizes ADO reports whatever the column, and an unknown type name is taken as complex.
ExpectedType adoTypeOf(const QJsonObject& column, bool jet3) {
    const QString type = column["type"].toString();
    const int size = column["size"].toInt();
    const bool fixed = column["fixedLength"].toBool();
    if (type == "text")
        return {fixed ? FieldType::FixedText : FieldType::Text, jet3 ? size : size / 2};
    if (type == "memo") return {FieldType::Memo, 536870910};
    if (type == "byte") return {FieldType::Byte, 1};
    if (type == "integer") return {FieldType::Integer, 2};
    if (type == "long") return {FieldType::LongInteger, 4};
    if (type == "float") return {FieldType::Single, 4};
    if (type == "double") return {FieldType::Double, 8};
    if (type == "currency") return {FieldType::Currency, 8};
    if (type == "datetime") return {FieldType::DateTime, 8};
    if (type == "boolean") return {FieldType::Boolean, 2};
    if (type == "repid") return {FieldType::ReplicationId, 16};
    if (type == "numeric") return {FieldType::Decimal, 16};
    if (type == "bigint") return {FieldType::LargeNumber, 8};
    if (type == "datetimextended") return {FieldType::DateTimeExtended, 42};
    if (type == "binary") return {fixed ? FieldType::FixedBinary : FieldType::Binary, size};
    if (type == "ole") return {FieldType::OleObject, 1073741823};
    return {std::nullopt, -1};
}

std::string currencyText(int64_t tenThousandths) {
    const bool negative = tenThousandths < 0;
    // The magnitude is taken in unsigned arithmetic so that the most negative int64 does not
    // overflow when negated.
    const uint64_t magnitude = negative ? 0 - uint64_t(tenThousandths) : uint64_t(tenThousandths);
    char text[40];
    // Four decimal places of ten-thousandths: -12345 gives "-1.2345" and 50 gives "0.0050".
    std::snprintf(text, sizeof text, "%s%" PRIu64 ".%04" PRIu64, negative ? "-" : "",
                  magnitude / 10000, magnitude % 10000);
    return text;
}

std::string secondsText(const DateTime& d) {
    char text[40];
    // To the second only, matching the first 19 characters of the fixture's datetime text that
    // compare() keeps.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day,
                  d.hour, d.minute, d.second);
    return text;
}

// mdb-reader's text of a Date/Time Extended value: "2021.06.14 22:45:12.345678900".
std::string extendedDateText(const DateTime& d) {
    char text[48];
    // Nine fractional digits: three of milliseconds, four of ticks, then "00"; 345 ms and tick
    // 6789 give ".345678900".
    std::snprintf(text, sizeof text, "%04d.%02d.%02d %02d:%02d:%02d.%03d%04d00", d.year, d.month,
                  d.day, d.hour, d.minute, d.second, d.millisecond, d.tick);
    return text;
}

// Compares one value with mdb-reader's JSON form of it; returns a description of a difference.
std::string compare(const Field& field, const Value& value, const QJsonValue& expected) {
    // The expected value is wrapped in an array because a QJsonDocument holds only an array or an
    // object, never a bare scalar.
    auto differs = [&](const std::string& got) {
        return "field " + field.name + ": got " + got + ", expected " +
               QJsonDocument(QJsonArray{expected}).toJson(QJsonDocument::Compact).toStdString();
    };
    // Attachments and multi-value data: the row holds the key of its values, which are read
    // from their own table (see the driver's field-kind tests).
    if (expected.isArray())
        return field.complex != ComplexKind::None && value.kind == Value::Kind::Integer
                   ? ""
                   : differs("no key");
    // Null is settled before any kind is inspected, so later branches never read the integer or
    // text of a Null value.
    if (expected.isNull()) return value.isNull() ? "" : differs("a value instead of Null");
    if (value.isNull()) return differs("Null");
    if (expected.isBool())
        return value.kind == Value::Kind::Boolean && value.integer == expected.toBool()
                   ? ""
                   : differs(std::to_string(value.integer));
    if (expected.isDouble()) {
        const double n = expected.toDouble();
        // JSON numbers are doubles, so integers are converted and compared exactly; this holds for
        // magnitudes up to 2^53.
        if (value.kind == Value::Kind::Integer)
            return double(value.integer) == n ? "" : differs(std::to_string(value.integer));
        if (value.kind == Value::Kind::Single || value.kind == Value::Kind::Double)
            return value.real == n ? "" : differs(std::to_string(value.real));
        return differs("a value of another kind");
    }
    if (expected.isString()) {
        const std::string text = expected.toString().toStdString();
        switch (value.kind) {
        case Value::Kind::Currency:
            // The fixture gives currency as text, compared with this value's own text at four
            // decimals.
            return currencyText(value.integer) == text ? "" : differs(currencyText(value.integer));
        case Value::Kind::Decimal:
            // Jackcess's texts of calculated results, as the fixture's readme says.
            return canonicalDecimal(value.text) == canonicalDecimal(text)
                       ? ""
                       : differs("'" + value.text + "'");
        case Value::Kind::Single:
            // The fixture's text is parsed as a double and narrowed to float, so a Single compares
            // at the precision it was stored in.
            return static_cast<float>(std::stod(text)) == static_cast<float>(value.real)
                       ? ""
                       : differs(std::to_string(value.real));
        case Value::Kind::Double:
            return std::stod(text) == value.real ? "" : differs(std::to_string(value.real));
        // Only Date/Time Extended values come as plain strings; ordinary dates come as an object
        // with a "datetime" member.
        case Value::Kind::DateTime: // Date/Time Extended
            return extendedDateText(value.date) == text ? ""
                                                        : differs(extendedDateText(value.date));
        case Value::Kind::Text:
        case Value::Kind::Guid:
            return value.text == text ? "" : differs("'" + value.text + "'");
        default:
            return differs("a value of another kind");
        }
    }
    // Arrays, Null, booleans, numbers and strings were all handled above, so what is left is one
    // of the fixture's tagged objects.
    const QJsonObject object = expected.toObject();
    if (object.contains("datetime")) {
        const std::string text =
            asAccessReadsIt(object["datetime"].toString().left(19).toStdString());
        return value.kind == Value::Kind::DateTime && secondsText(value.date) == text
                   ? ""
                   : differs(secondsText(value.date));
    }
    if (object.contains("bigint"))
        return value.kind == Value::Kind::Integer &&
                       std::to_string(value.integer) == object["bigint"].toString().toStdString()
                   ? ""
                   : differs(std::to_string(value.integer));
    if (object.contains("binary_base64")) {
        // The bytes are compared exactly; a Binary value keeps its bytes in value.text.
        const QByteArray bytes =
            QByteArray::fromBase64(object["binary_base64"].toString().toLatin1());
        return value.kind == Value::Kind::Binary &&
                       value.text == std::string(bytes.constData(), size_t(bytes.size()))
                   ? ""
                   : differs("other bytes");
    }
    return differs("a value (unknown expected form)");
}

// Reports the first differing column only, or an empty string when every column matches.
std::string rowDifference(const std::vector<Field>& fields, const Row& row, const QJsonArray& want) {
    for (size_t c = 0; c < fields.size(); ++c)
        if (std::string d = compare(fields[c], row[c], want[qsizetype(c)]); !d.empty()) return d;
    return {};
}

// Each expected row matched with a row read, in place where the two orders agree, anywhere
// else otherwise; one line for each expected row that was not read.
std::vector<std::string> unmatchedRows(const std::vector<Field>& fields, const std::vector<Row>& read,
                                       const QJsonArray& expected) {
    // Matching is greedy: expected row r is first tried against read row r, then against the first
    // read row not yet claimed. For read [A, C, B] and expected [A, B, C], A matches in place, B
    // is found at index 2 and C at index 1.
    std::vector<bool> used(read.size(), false);
    std::vector<std::string> missing;
    for (qsizetype r = 0; r < expected.size(); ++r) {
        const QJsonArray want = expected[r].toArray();
        const size_t here = size_t(r);
        std::string inPlace = here < read.size() ? rowDifference(fields, read[here], want)
                                                 : std::string("no row read there");
        // A row that matches in place but was already claimed by an earlier search is not reused;
        // the search below looks for another copy.
        if (inPlace.empty() && !used[here]) {
            used[here] = true;
            continue;
        }
        size_t found = 0;
        while (found < read.size() && (used[found] || !rowDifference(fields, read[found], want).empty()))
            ++found;
        if (found < read.size())
            used[found] = true;
        else
            missing.push_back("row " + std::to_string(r) + " not read; in its place: " + inPlace);
    }
    return missing;
}

class FixtureValues : public ::testing::TestWithParam<std::string> {};

TEST_P(FixtureValues, MatchTheIndependentReader) {
    SKIP_WITHOUT_FIXTURES();
    const auto source = sourceFor(GetParam());
    ASSERT_FALSE(source.empty()) << "no Access file for " << GetParam();
    const QJsonObject expected = loadJson(fixturesDir() / "expected" / (GetParam() + ".json"));
    // Jet3 files are recognized by the stem's "v1997" prefix, which only changes how text sizes
    // are read in adoTypeOf().
    const bool jet3 = GetParam().starts_with("v1997");

    auto db = openAccess(source);
    std::vector<std::string> userTables;
    for (const auto& t : db->tables())
        if (t.type == "TABLE") userTables.push_back(t.name);

    std::vector<QJsonObject> tables;
    for (const auto& t : expected["tables"].toArray())
        if (isUserTableName(t.toObject()["name"].toString())) tables.push_back(t.toObject());
    // ADO lists tables by name, letter case ignored.
    std::sort(tables.begin(), tables.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a["name"].toString().compare(b["name"].toString(), Qt::CaseInsensitive) < 0;
    });
    std::vector<std::string> expectedNames;
    for (const auto& t : tables)
        expectedNames.push_back(t["name"].toString().toStdString());
    // Once the list of tables differs, later comparisons would pair the wrong tables, so the test
    // stops here.
    ASSERT_EQ(userTables, expectedNames);

    for (const auto& table : tables) {
        const std::string name = table["name"].toString().toStdString();
        SCOPED_TRACE("table " + name);
        auto rows = db->openTable(name);
        const QJsonArray columns = table["columns"].toArray();
        ASSERT_EQ(rows->fields().size(), size_t(columns.size()));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QJsonObject column = columns[i].toObject();
            const Field& field = rows->fields()[size_t(i)];
            EXPECT_EQ(field.name, column["name"].toString().toStdString());
            const ExpectedType want = adoTypeOf(column, jet3);
            // For a complex column only the refusal to transfer it is checked.
            if (!want.type) {
                EXPECT_FALSE(field.transferable()) << field.name;
                continue;
            }
            EXPECT_EQ(field.type, want.type) << field.name;
            // The fixture of calculated fields gives kinds only.
            if (!column.contains("size")) continue;
            EXPECT_EQ(field.definedSize, want.size) << field.name;
            if (want.type == FieldType::Decimal) {
                EXPECT_EQ(field.precision, column["precision"].toInt());
                EXPECT_EQ(field.scale, column["scale"].toInt());
            }
        }
        // All rows are read first because a row may be matched anywhere in the table, not only at
        // its own position.
        std::vector<Row> read;
        for (; !rows->atEnd(); rows->moveNext())
            read.push_back(rows->row());
        // The order of rows does not matter here; each expected row needs some read row that
        // matches it.
        for (const std::string& missing : unmatchedRows(rows->fields(), read, table["rows"].toArray()))
            ADD_FAILURE() << missing;
        // unmatchedRows() reports only expected rows that are missing, so extra rows read show up
        // only in this count.
        EXPECT_EQ(read.size(), size_t(table["rows"].toArray().size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Access, FixtureValues, ::testing::ValuesIn(expectedFiles()),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Every character other than a letter or digit becomes "_", so
                             // "v2000-basic" gives the test name "v2000_basic".
                             for (auto& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
} // namespace varrowmere::test
