// The statement text that carries a table's design, checked where the decisions are made:
// which defaults are literals, which names are free, which autonumber becomes an identity.
// Whether the engine accepts the statements is checked by the driver's design tests.

#include "convert/DesignStatements.h"
#include "convert/TypeMapping.h"

#include <gtest/gtest.h>

using namespace varrowmere;

namespace {

// The type is an ADO type code. definedSize defaults to 4, which these tests use for Integer and
// Boolean fields.
Field field(const std::string& name, int16_t type, int32_t size = 4) {
    Field f;
    f.name = name;
    f.type = type;
    f.definedSize = size;
    return f;
}

// Every schema is a table named "T", built with an empty datatype list and a null third argument,
// so each statement below names "T".
TableSchema schemaOf(const std::vector<Field>& fields, bool accessNumberTypes = false) {
    DatatypeList datatypes;
    return describeTable("T", fields, datatypes, nullptr, accessNumberTypes);
}

} // namespace

// Surrounding spaces are trimmed and a leading + is dropped, while - is kept. Text in double or
// single quotes loses its quotes, and doubled quotes collapse to one. Yes and false, in any letter
// case, become TRUE and FALSE. Anything else stays whole as an expression, including "1.2.3" and a
// join of two text literals.
TEST(DesignStatements, DefaultValuesSortedIntoLiteralsAndExpressions) {
    using K = DefaultLiteral::Kind;
    const std::vector<std::tuple<std::string, K, std::string>> cases = {
        {"0", K::Number, "0"},
        {" -12.50 ", K::Number, "-12.50"},
        {"+3", K::Number, "3"},
        {"\"abc\"", K::Text, "abc"},
        {"\"say \"\"hi\"\"\"", K::Text, "say \"hi\""},
        {"'x'", K::Text, "x"},
        {"\"\"", K::Text, ""},
        {"Yes", K::Boolean, "TRUE"},
        {"false", K::Boolean, "FALSE"},
        {"=Now()", K::Expression, "=Now()"},
        {"Date()", K::Expression, "Date()"},
        {"1+2", K::Expression, "1+2"},
        {"\"a\" & \"b\"", K::Expression, "\"a\" & \"b\""},
        {"1.2.3", K::Expression, "1.2.3"},
    };
    for (const auto& [stored, kind, text] : cases) {
        const DefaultLiteral literal = parseDefaultValue(stored);
        EXPECT_EQ(literal.kind, kind) << stored;
        EXPECT_EQ(literal.text, text) << stored;
    }
}

// Names are compared ignoring letter case, and the spelling asked for is kept. A repeat gets _N,
// where N counts that name's claims so far: the third claim of PK_Orders gets _3. clear() forgets
// every claim.
TEST(DesignStatements, NamesAreUniqueInTheDocumentWhateverTheLetterCase) {
    DocumentNames names;
    EXPECT_EQ(names.claim("PK_Orders"), "PK_Orders");
    EXPECT_EQ(names.claim("pk_orders"), "pk_orders_2");
    EXPECT_EQ(names.claim("PK_Orders"), "PK_Orders_3");
    names.clear();
    EXPECT_EQ(names.claim("PK_Orders"), "PK_Orders");
}

// The added key is named ID unless some field already has that name in any letter case. Then it
// takes the next free number: ID1, then ID2 when Id1 is also taken.
TEST(DesignStatements, AddedKeyColumnAvoidsTakenNames) {
    EXPECT_EQ(addedKeyColumnName({field("Name", AdoType::VarWChar)}), "ID");
    EXPECT_EQ(addedKeyColumnName({field("id", AdoType::VarWChar)}), "ID1");
    EXPECT_EQ(addedKeyColumnName({field("ID", AdoType::Integer), field("Id1", AdoType::Integer)}),
              "ID2");
}

// identityField returns the autonumber's field index only when the primary key is that field
// alone. With a two-column key the statements carry only the key constraint, named PK_ plus the
// table name, and a note records that the autonumber was kept as values.
TEST(DesignStatements, OnlyAnAutonumberThatIsTheWholeKeyBecomesAnIdentity) {
    const TableSchema schema =
        schemaOf({field("A", AdoType::Integer), field("B", AdoType::Integer)});
    TableDesign design;
    design.fields = {{"A", AutoNumberKind::Increment, false, {}}, {"B", AutoNumberKind::None, false, {}}};
    design.primaryKey = {"A"};
    EXPECT_EQ(identityField(schema, design), std::optional<size_t>(0));
    design.primaryKey = {"A", "B"}; // the engine allows an identity column only as the key
    EXPECT_EQ(identityField(schema, design), std::nullopt);
    DocumentNames names;
    DesignNotes notes;
    const auto statements = tableDesignStatements(schema, design, 8, names, &notes);
    EXPECT_EQ(statements, std::vector<std::string>{
                              R"(ALTER TABLE "T" ADD CONSTRAINT "PK_T" PRIMARY KEY ("A", "B"))"});
    ASSERT_EQ(notes.notCarried.size(), 1u);
    EXPECT_EQ(notes.notCarried[0],
              "T.A: autonumber that is not the whole primary key kept as values");
}

// For each field, NOT NULL comes before its default. The Byte default 7 is quoted when the column
// is VARCHAR and bare when it is SMALLINT. No becomes FALSE, and the apostrophe in it's is doubled
// inside the SQL literal.
TEST(DesignStatements, DefaultsFollowTheColumnTheyGoInto) {
    // A Byte field is written as VARCHAR by default, as SMALLINT with Access number types.
    for (const bool accessTypes : {false, true}) {
        const TableSchema schema = schemaOf(
            {field("N", AdoType::UnsignedTinyInt, 1), field("F", AdoType::Boolean, 2),
             field("S", AdoType::VarWChar, 10)},
            accessTypes);
        TableDesign design;
        design.fields = {{"N", AutoNumberKind::None, true, "7"},
                         {"F", AutoNumberKind::None, false, "No"},
                         {"S", AutoNumberKind::None, false, "\"it's\""}};
        DocumentNames names;
        const auto statements = tableDesignStatements(schema, design, 1, names);
        EXPECT_EQ(statements,
                  (std::vector<std::string>{
                      R"(ALTER TABLE "T" ALTER COLUMN "N" SET NOT NULL)",
                      std::string(R"(ALTER TABLE "T" ALTER COLUMN "N" SET DEFAULT )") +
                          (accessTypes ? "7" : "'7'"),
                      R"(ALTER TABLE "T" ALTER COLUMN "F" SET DEFAULT FALSE)",
                      R"(ALTER TABLE "T" ALTER COLUMN "S" SET DEFAULT 'it''s')"}))
            << accessTypes;
    }
}

// The index over the binary field produces no statement, only a note. The unique index becomes a
// UNIQUE constraint named with the table name, an underscore and the index name.
TEST(DesignStatements, IndexesOverFieldsNotTransferredArePassedOver) {
    const TableSchema schema =
        schemaOf({field("A", AdoType::Integer), field("Pic", AdoType::LongVarBinary)});
    TableDesign design;
    design.indexes = {{"ByPic", {"Pic"}, false}, {"ByA", {"A"}, true}};
    DocumentNames names;
    DesignNotes notes;
    EXPECT_EQ(tableDesignStatements(schema, design, 1, names, &notes),
              std::vector<std::string>{R"(ALTER TABLE "T" ADD CONSTRAINT "T_ByA" UNIQUE ("A"))"});
    EXPECT_EQ(notes.notCarried,
              std::vector<std::string>{"T.ByPic: index over a field that is not transferred"});
}

// Columns are paired in order, P1 with K1 and P2 with K2. With these flags the only action clause
// is ON UPDATE CASCADE. An unenforced relationship gives an empty string rather than a statement.
TEST(DesignStatements, OnlyEnforcedRelationshipsBecomeForeignKeys) {
    Relationship r{"R", "Child", {"P1", "P2"}, "Parent", {"K1", "K2"}, true, true, false};
    DocumentNames names;
    EXPECT_EQ(foreignKeyStatement(r, names),
              R"(ALTER TABLE "Child" ADD CONSTRAINT "R" FOREIGN KEY ("P1", "P2") REFERENCES )"
              R"("Parent" ("K1", "K2") ON UPDATE CASCADE)");
    r.enforced = false;
    EXPECT_EQ(foreignKeyStatement(r, names), "");
}

// The third argument turns on Access number types. columnType is padded with a space on each side,
// while baseLabel is the bare type. VarWChar gives VARCHAR(25) whatever the field's size of 10.
TEST(TypeMapping, AccessNumberTypes) {
    const std::vector<std::pair<int16_t, std::string>> cases = {
        {AdoType::UnsignedTinyInt, "SMALLINT"}, {AdoType::SmallInt, "SMALLINT"},
        {AdoType::Integer, "INTEGER"},          {AdoType::BigInt, "BIGINT"},
        {AdoType::Currency, "DECIMAL(19,4)"},   {AdoType::Single, "REAL"},
        {AdoType::Double, "DOUBLE"},            {AdoType::VarWChar, "VARCHAR(25)"},
    };
    for (const auto& [type, column] : cases) {
        const ColumnMapping mapping = mapField(field("F", type, 10), nullptr, true);
        EXPECT_EQ(mapping.columnType, " " + column + " ") << type;
        EXPECT_EQ(mapping.baseLabel, column) << type;
    }
    Field decimal = field("D", AdoType::Numeric, 16);
    decimal.precision = 12;
    decimal.scale = 3;
    // A Numeric field takes its precision and scale, not its defined size of 16, and its values
    // are written as numbers.
    EXPECT_EQ(mapField(decimal, nullptr, true).columnType, " NUMERIC(12,3) ");
    EXPECT_EQ(mapField(decimal, nullptr, true).form, ValueForm::Number);
    // Off, the mapping stays as it was.
    EXPECT_EQ(mapField(field("F", AdoType::Currency, 8)).columnType, " VARCHAR(25) ");
}
