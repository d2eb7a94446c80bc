/*
 * Checks how a field's Access type becomes a column type. varcharLength maps a defined text size
 * to a VARCHAR length between 25 and 255. mapField, under the text mapping or in the HSQLDB,
 * Firebird or Postgres dialects, gives the column type, the label shown in the datatype list, an
 * Access-style label and, where the engine cannot hold the type exactly, a note. accessTypeLabel
 * labels calculated, complex and unreadable fields.
 */
#include "convert/values/TypeMapping.h"

#include <gtest/gtest.h>
#include <limits>

using namespace varrowmere;

TEST(TypeMapping, VarcharLengthTable) {
    // Sizes of zero or less give the floor of 25, and sizes from 140 up give the ceiling of 255.
    // For example, 50 gives 75 and 100 gives 175.
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {1, 25},    {25, 25},   {26, 27}, {50, 75}, {100, 175},       {140, 255},
        {141, 255}, {255, 255}, {0, 25},  {-5, 25}, {536870910, 255},
        // Sizes whose arithmetic would overflow 32 bits.
        {std::numeric_limits<int32_t>::max(), 255}, {std::numeric_limits<int32_t>::min(), 25},
    };
    for (auto [d, n] : cases)
        EXPECT_EQ(varcharLength(d), n) << "d = " << d;
}

// Numbers and dates as text, as earlier versions wrote them.
TEST(TypeMapping, TextMappingColumnTypes) {
    struct Case {
        FieldType type;
        int32_t size;
        int precision;
        const char* columnType;
        const char* baseLabel;
    };
    const std::vector<Case> cases = {
        {FieldType::LongInteger, 4, 0, " BIGINT ", "BIGINT"},
        {FieldType::Single, 4, 0, " DOUBLE ", "DOUBLE"},
        {FieldType::Double, 8, 0, " DOUBLE ", "DOUBLE"},
        {FieldType::DateTime, 8, 0, " DATE ", "DATE"},
        {FieldType::Boolean, 2, 0, " BOOLEAN ", "BOOLEAN"},
        {FieldType::Integer, 2, 0, " VARCHAR(25) ", "VARCHAR(25)"},
        {FieldType::Currency, 8, 0, " VARCHAR(25) ", "VARCHAR(25)"},
        {FieldType::Byte, 1, 0, " VARCHAR(25) ", "VARCHAR(25)"},
        {FieldType::LargeNumber, 8, 0, " VARCHAR(25) ", "VARCHAR(25)"},
        {FieldType::Text, 50, 0, " VARCHAR(75) ", "VARCHAR(75)"},
        // Longer than the defined size gives, so that no value is rejected for its length.
        {FieldType::ReplicationId, 16, 0, " VARCHAR(38) ", "VARCHAR(38)"},
        {FieldType::Decimal, 19, 28, " VARCHAR(30) ", "VARCHAR(30)"},
        {FieldType::Decimal, 19, 18, " VARCHAR(25) ", "VARCHAR(25)"},
        {FieldType::Memo, 536870910, 0, " LONGVARCHAR ", "LONGVARCHAR"},
        {FieldType::Binary, 100, 0, "", ""},
        {FieldType::OleObject, 0, 0, "", ""},
        {FieldType{300}, 0, 0, "", ""},
    };
    // Only type, size and precision are set, so the mapping must not depend on a field's name or
    // other members.
    for (const Case& c : cases) {
        Field f;
        f.type = c.type;
        f.definedSize = c.size;
        f.precision = c.precision;
        // Under the text mapping, Integer, Currency, Byte and Large Number become VARCHAR(25). A
        // Decimal of precision 28 becomes VARCHAR(30), one of precision 18 VARCHAR(25), and a
        // Replication ID VARCHAR(38).
        const ColumnMapping m = mapField(f, {.textMapping = true});
        const int code = typeCode(c.type);
        EXPECT_EQ(m.columnType, c.columnType) << "type " << code;
        EXPECT_EQ(m.baseLabel, c.baseLabel) << "type " << code;
        // Transferability is expected to follow the type code exactly, which covers the unknown
        // FieldType{300}. Untransferable types get empty column types and labels.
        EXPECT_EQ(m.transferable(), code < 204) << "type " << code;
    }
}

// By default each field gets the column closest to its Access type, in each engine's names,
// and the datatype view names the Access type as Access's table designer does.
TEST(TypeMapping, AccessTypedColumnsInEachEngine) {
    struct Case {
        FieldType type;
        int32_t size;
        int precision;
        int scale;
        const char* hsqldb;
        const char* firebird;
        const char* postgres;
        const char* accessLabel;
    };
    const std::vector<Case> cases = {
        {FieldType::Byte, 1, 0, 0, "SMALLINT", "SMALLINT", "SMALLINT", "Byte"},
        {FieldType::Integer, 2, 0, 0, "SMALLINT", "SMALLINT", "SMALLINT", "Integer"},
        {FieldType::LongInteger, 4, 0, 0, "INTEGER", "INTEGER", "INTEGER", "Long Integer"},
        {FieldType::LargeNumber, 8, 0, 0, "BIGINT", "BIGINT", "BIGINT", "Large Number"},
        {FieldType::Currency, 8, 0, 0, "DECIMAL(19,4)", "NUMERIC(18,4)", "NUMERIC(19,4)",
         "Currency"},
        {FieldType::Decimal, 16, 18, 4, "NUMERIC(18,4)", "NUMERIC(18,4)", "NUMERIC(18,4)",
         "Decimal (18,4)"},
        // More digits than Firebird keeps: text there, with a note.
        {FieldType::Decimal, 16, 28, 2, "NUMERIC(28,2)", "VARCHAR(30)", "NUMERIC(28,2)",
         "Decimal (28,2)"},
        {FieldType::Single, 4, 0, 0, "REAL", "FLOAT", "REAL", "Single"},
        {FieldType::Double, 8, 0, 0, "DOUBLE", "DOUBLE PRECISION", "DOUBLE PRECISION", "Double"},
        {FieldType::Boolean, 2, 0, 0, "BOOLEAN", "BOOLEAN", "BOOLEAN", "Yes/No"},
        {FieldType::DateTime, 8, 0, 0, "TIMESTAMP", "TIMESTAMP", "TIMESTAMP", "Date/Time"},
        {FieldType::DateTimeExtended, 42, 0, 0, "TIMESTAMP", "TIMESTAMP", "TIMESTAMP",
         "Date/Time Extended"},
        {FieldType::Text, 60, 0, 0, "VARCHAR(60)", "VARCHAR(60)", "VARCHAR(60)", "Text (60)"},
        {FieldType::FixedText, 10, 0, 0, "VARCHAR(10)", "VARCHAR(10)", "VARCHAR(10)", "Text (10)"},
        {FieldType::Text, 255, 0, 0, "VARCHAR(255)", "VARCHAR(255)", "VARCHAR(255)", "Text (255)"},
        {FieldType::ReplicationId, 16, 0, 0, "VARCHAR(38)", "VARCHAR(38)", "VARCHAR(38)",
         "Replication ID"},
        {FieldType::Memo, 536870910, 0, 0, "LONGVARCHAR", "BLOB SUB_TYPE TEXT", "TEXT", "Memo"},
        {FieldType::OleObject, 0, 0, 0, "", "", "", "OLE Object"},
        {FieldType::Binary, 100, 0, 0, "", "", "", "Binary"},
    };
    // Each field is mapped three times: with default options (the HSQLDB column) and with the
    // Firebird and Postgres dialects.
    for (const Case& c : cases) {
        Field f;
        f.name = "F";
        f.type = c.type;
        f.definedSize = c.size;
        f.precision = c.precision;
        f.scale = c.scale;
        const int code = typeCode(c.type);
        const ColumnMapping h = mapField(f);
        const ColumnMapping fb = mapField(f, {.dialect = SqlDialect::Firebird});
        const ColumnMapping pg = mapField(f, {.dialect = SqlDialect::Postgres});
        EXPECT_EQ(h.baseLabel, c.hsqldb) << "type " << code;
        EXPECT_EQ(fb.baseLabel, c.firebird) << "type " << code;
        EXPECT_EQ(pg.baseLabel, c.postgres) << "type " << code;
        // The Postgres column type is its label padded with one space on each side, or empty when
        // the field cannot be transferred.
        EXPECT_EQ(pg.columnType, *c.postgres ? " " + std::string(c.postgres) + " " : "")
            << "type " << code;
        EXPECT_TRUE(pg.note.empty()) << "type " << code;
        EXPECT_EQ(h.accessLabel, c.accessLabel) << "type " << code;
        // An empty HSQLDB label marks exactly the untransferable types, OLE Object and Binary.
        EXPECT_EQ(h.transferable(), *c.hsqldb != 0) << "type " << code;
        // Firebird gets a note only where it falls back to VARCHAR(30), which here is the Decimal
        // of precision 28. Postgres never gets one.
        EXPECT_EQ(fb.note.empty(), std::string(c.firebird).rfind("VARCHAR(30)", 0) != 0)
            << "type " << code;
    }
}

TEST(TypeMapping, CalculatedAndComplexFieldsAreLabelledAsAccessShowsThem) {
    Field text;
    // The comma operator sets all three members in one statement.
    text.type = FieldType::Text, text.definedSize = 255, text.calculated = true;
    EXPECT_EQ(accessTypeLabel(text), "Calculated: Text");
    Field money;
    money.type = FieldType::Currency, money.calculated = true;
    EXPECT_EQ(mapField(money).accessLabel, "Calculated: Currency");
    // Being calculated changes only the Access label; the column still follows the result type,
    // Currency.
    EXPECT_EQ(mapField(money).baseLabel, "DECIMAL(19,4)");
    Field attachment;
    attachment.complex = ComplexKind::Attachment;
    EXPECT_EQ(accessTypeLabel(attachment), "Attachment");
    Field broken;
    // A field carrying a problem text is labelled Unreadable, whatever its type.
    broken.problem = "unknown kind";
    EXPECT_EQ(accessTypeLabel(broken), "Unreadable");
}
