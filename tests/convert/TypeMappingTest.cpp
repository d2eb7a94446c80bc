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
        EXPECT_EQ(VarcharLength(d), n) << "d = " << d;
}

TEST(TypeMapping, OverflowIsReportedAndGives255) {
    std::vector<int> lines;
    ErrorTrap trap(
        [&](const std::string& d, const std::string&, int line) {
            lines.push_back(line);
            EXPECT_EQ(d, "Overflow");
        },
        "in X ");
    EXPECT_EQ(VarcharLength(std::numeric_limits<int32_t>::max(), &trap), 255);
    EXPECT_EQ(lines, std::vector<int>{246});
}

TEST(TypeMapping, ColumnTypesAndLabels) {
    struct Case {
        int16_t type;
        int32_t size;
        int precision;
        const char* columnType;
        const char* accessLabel;
        const char* baseLabel;
    };
    const std::vector<Case> cases = {
        {AdoType::Integer, 4, 0, " BIGINT ", "INTEGER", "BIGINT"},
        {AdoType::Single, 4, 0, " DOUBLE ", "FLOAT", "DOUBLE"},
        {AdoType::Double, 8, 0, " DOUBLE ", "FLOAT", "DOUBLE"},
        {AdoType::Date, 8, 0, " DATE ", "DATETIME", "DATE"},
        {AdoType::Boolean, 2, 0, " BOOLEAN ", "BOOLEAN", "BOOLEAN"},
        {AdoType::SmallInt, 2, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {AdoType::Currency, 8, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {AdoType::UnsignedTinyInt, 1, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {AdoType::BigInt, 8, 0, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {AdoType::VarWChar, 50, 0, " VARCHAR(75) ", "VARCHAR(75)", "VARCHAR(75)"},
        // Longer than the defined size gives, so that no value is rejected for its length.
        {AdoType::Guid, 16, 0, " VARCHAR(38) ", "VARCHAR(38)", "VARCHAR(38)"},
        {AdoType::Numeric, 19, 28, " VARCHAR(30) ", "VARCHAR(30)", "VARCHAR(30)"},
        {AdoType::Numeric, 19, 18, " VARCHAR(25) ", "VARCHAR(25)", "VARCHAR(25)"},
        {AdoType::LongVarWChar, 536870910, 0, " LONGVARCHAR ", "MEMO", "LONGVARCHAR"},
        {AdoType::VarBinary, 100, 0, "", "", ""},
        {AdoType::LongVarBinary, 0, 0, "", "", ""},
        {300, 0, 0, "", "", ""},
    };
    for (const Case& c : cases) {
        Field f;
        f.type = c.type;
        f.definedSize = c.size;
        f.precision = c.precision;
        const ColumnMapping m = mapField(f);
        EXPECT_EQ(m.columnType, c.columnType) << "type " << c.type;
        EXPECT_EQ(m.accessLabel, c.accessLabel) << "type " << c.type;
        EXPECT_EQ(m.baseLabel, c.baseLabel) << "type " << c.type;
        EXPECT_EQ(m.transferable(), c.type < 204) << "type " << c.type;
    }
}
