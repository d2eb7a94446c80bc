#include "convert/TypeMapping.h"

#include "convert/ErrorTrap.h"

#include <gtest/gtest.h>
#include <limits>

using namespace varrowmere;

TEST(TypeMapping, VarcharLengthTable) {
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {1, 25},    {25, 25},   {26, 27}, {50, 75}, {100, 175},       {140, 255},
        {141, 255}, {255, 255}, {0, 25},  {-5, 25}, {536870910, 255},
    };
    for (auto [d, n] : cases)
        EXPECT_EQ(varcharLength(d), n) << "d = " << d;
}

TEST(TypeMapping, OverflowIsReportedAndGives255) {
    std::vector<int> lines;
    ErrorTrap trap(
        [&](const std::string& d, const std::string&, int line) {
            lines.push_back(line);
            EXPECT_EQ(d, "Overflow");
        },
        "in X ");
    EXPECT_EQ(varcharLength(std::numeric_limits<int32_t>::max(), &trap), 255);
    EXPECT_EQ(lines, std::vector<int>{246});
}

TEST(TypeMapping, ColumnTypesAndLabels) {
    struct Case {
        FieldType type;
        int32_t size;
        int precision;
        const char* columnType;
        const char* accessLabel;
        const char* baseLabel;
    };
    const std::vector<Case> cases = {
        {FieldType::LongInteger, 4, 0, " BIGINT ", "INTEGER", "BIGINT"},
        {FieldType::Single, 4, 0, " DOUBLE ", "FLOAT", "DOUBLE"},
        {FieldType::Double, 8, 0, " DOUBLE ", "FLOAT", "DOUBLE"},
        {FieldType::DateTime, 8, 0, " DATE ", "DATETIME", "DATE"},
        {FieldType::Boolean, 2, 0, " BOOLEAN ", "BOOLEAN", "BOOLEAN"},
        {FieldType::Integer, 2, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {FieldType::Currency, 8, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {FieldType::Byte, 1, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {FieldType::LargeNumber, 8, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {FieldType::Text, 50, 0, " VARCHAR(75) ", "VARCHAR(75)", "VARCHAR(75)"},
        // Longer than the defined size gives, so that no value is rejected for its length.
        {FieldType::ReplicationId, 16, 0, " VARCHAR(38) ", "VARCHAR(38)", "VARCHAR(38)"},
        {FieldType::Decimal, 19, 28, " VARCHAR(30) ", "VARCHAR(30)", "VARCHAR(30)"},
        {FieldType::Decimal, 19, 18, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {FieldType::Memo, 536870910, 0, " LONGVARCHAR ", "MEMO", "LONGVARCHAR"},
        {FieldType::Binary, 100, 0, "", "", ""},
        {FieldType::OleObject, 0, 0, "", "", ""},
        {FieldType{300}, 0, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        Field f;
        f.type = c.type;
        f.definedSize = c.size;
        f.precision = c.precision;
        const ColumnMapping m = mapField(f);
        const int code = typeCode(c.type);
        EXPECT_EQ(m.columnType, c.columnType) << "type " << code;
        EXPECT_EQ(m.accessLabel, c.accessLabel) << "type " << code;
        EXPECT_EQ(m.baseLabel, c.baseLabel) << "type " << code;
        EXPECT_EQ(m.transferable(), code < 204) << "type " << code;
    }
}
