// Field rules beyond keys and defaults: which become CHECK constraints, which are named in the
// report, and what the report says of lookup fields.

#include "convert/design/FieldRules.h"

#include "support/TestFields.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace varrowmere;
using varrowmere::test::field;

namespace {

// The statement texts of design steps, in order.
std::vector<std::string> statementsOf(const std::vector<DesignStep>& steps) {
    // Keeps only each step's SQL text, in the order fieldRuleStatements returned the steps, so
    // tests can compare the statements apart from their rule names.
    std::vector<std::string> out;
    for (const DesignStep& step : steps)
        out.push_back(step.statement);
    return out;
}
} // namespace

// Refusing empty text gives a NotEmpty check for the text and memo fields only; field checks come
// before the table's, and validation texts are reported as not carried.
TEST(FieldRules, EmptyTextIsRefusedWhereAccessRefusedItAndOtherRulesAreNamed) {
    DatatypeList datatypes;
    const TableSchema schema =
        describeTable("Orders",
                      {field("Code", FieldType::Text, 5), field("Notes", FieldType::Memo, 0),
                       field("Qty", FieldType::Integer, 2), field("Free", FieldType::Text, 5)},
                      datatypes);
    TableDesign design;
    design.validationRule = "[Qty]<100";
    design.validationText = "Too many";
    design.fields.resize(4);
    design.fields[0].name = "Code", design.fields[0].allowZeroLength = false;
    design.fields[1].name = "Notes", design.fields[1].allowZeroLength = false;
    design.fields[2].name = "Qty", design.fields[2].allowZeroLength = false; // not a text
    design.fields[2].validationRule = ">0";
    design.fields[2].validationText = "Must be positive";
    // Free keeps the default allowZeroLength and, as the expected statements show, gets no check.
    design.fields[3].name = "Free";
    DocumentNames names;
    DesignNotes notes;
    // The notes pointer collects what is not carried across; each returned step holds both a
    // statement and the rule it enforces.
    const std::vector<DesignStep> steps = fieldRuleStatements(schema, design, names, &notes);
    // Constraint names join the table, the field and a suffix: _NotEmpty for empty text and _Rule
    // for a validation rule, while the table's own rule has no field part.
    EXPECT_EQ(
        statementsOf(steps),
        (std::vector<std::string>{
            R"(ALTER TABLE "Orders" ADD CONSTRAINT "Orders_Code_NotEmpty" CHECK ("Code" <> ''))",
            R"(ALTER TABLE "Orders" ADD CONSTRAINT "Orders_Notes_NotEmpty" CHECK ("Notes" <> ''))",
            R"(ALTER TABLE "Orders" ADD CONSTRAINT "Orders_Qty_Rule" CHECK ("Qty" > 0))",
            R"(ALTER TABLE "Orders" ADD CONSTRAINT "Orders_Rule" CHECK ("Qty" < 100))"}));
    // Only the texts are reported; the rules themselves became checks above.
    EXPECT_EQ(notes.notCarried,
              (std::vector<std::string>{"Orders.Qty: validation text \"Must be positive\" not "
                                        "carried (Base shows the database's message)",
                                        "Orders: table validation text \"Too many\" not carried "
                                        "(Base shows the database's message)"}));
    // Each statement names its rule, for a report when the stored rows break it.
    std::vector<std::string> rules;
    for (const DesignStep& step : steps)
        rules.push_back(step.rule);
    // Sorting makes the comparison independent of step order; '.' sorts before ':', so the table
    // rule's name comes last.
    std::sort(rules.begin(), rules.end());
    EXPECT_EQ(rules, (std::vector<std::string>{"Orders.Code: rule that the text is not empty",
                                               "Orders.Notes: rule that the text is not empty",
                                               "Orders.Qty: validation rule >0",
                                               "Orders: table validation rule [Qty]<100"}));
}

// A field's validation rule in each engine: the condition of its check, or why it is not
// carried.
TEST(FieldRules, ValidationRulesBecomeChecksOrAreNamed) {
    // One field T.F of the given type, a rule in Access syntax, and the expected outcome in one
    // dialect.
    struct Case {
        FieldType type;
        bool textMapping;
        SqlDialect dialect;
        const char* rule;
        const char* statements; // joined by " ; "
        // A prefix of the first not-carried note, or empty when the rule must leave no note.
        const char* note;
    };
    // Access forms are rewritten: In and Like become IN and LIKE with ? turned into _, Date()
    // becomes CURRENT_DATE, and each side of Or is bracketed.
    const std::vector<Case> cases = {
        {FieldType::Text, false, SqlDialect::Hsqldb, "In (\"A\",\"B\")",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK ("F" IN ('A', 'B')))", ""},
        {FieldType::Text, false, SqlDialect::Hsqldb, "Like \"???\"",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK ("F" LIKE '___'))", ""},
        {FieldType::DateTime, false, SqlDialect::Hsqldb, "Is Null Or >=Date()",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK (("F" IS NULL) OR ("F" >= CURRENT_DATE)))",
         ""},
        // A number kept as text is compared as a number.
        {FieldType::Currency, true, SqlDialect::Hsqldb, ">=0",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK (CAST("F" AS DOUBLE) >= 0))", ""},
        // Firebird checks the stored rows only when they are written again.
        {FieldType::Integer, false, SqlDialect::Firebird, "Between 1 And 10",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK ("F" BETWEEN 1 AND 10) ; )"
         R"(UPDATE "T" SET "F" = "F" WHERE NOT ("F" BETWEEN 1 AND 10))",
         ""},
        // PostgreSQL checks the stored rows when the constraint is added, as HSQLDB does.
        {FieldType::Integer, false, SqlDialect::Postgres, "Between 1 And 10",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK ("F" BETWEEN 1 AND 10))", ""},
        {FieldType::Currency, true, SqlDialect::Postgres, ">=0",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK (CAST("F" AS DOUBLE PRECISION) >= 0))",
         ""},
        {FieldType::DateTime, false, SqlDialect::Postgres, "Is Null Or >=Date()",
         R"(ALTER TABLE "T" ADD CONSTRAINT "T_F_Rule" CHECK (("F" IS NULL) OR ("F" >= CURRENT_DATE)))",
         ""},
        {FieldType::Text, false, SqlDialect::Hsqldb, "Like \"##\"", "",
         "T.F: validation rule Like \"##\" not carried: the LIKE pattern \"##\" matches digits "
         "(#)"},
        {FieldType::Text, false, SqlDialect::Hsqldb, ">", "",
         "T.F: validation rule > not carried: "},
    };
    // SCOPED_TRACE adds the rule to any failure message, since all cases share one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        DatatypeList datatypes;
        MappingOptions options;
        // With textMapping a Currency column holds text, which is why its check casts it.
        options.textMapping = c.textMapping;
        options.dialect = c.dialect;
        const TableSchema schema =
            describeTable("T", {field("F", c.type, 8)}, datatypes, options);
        TableDesign design;
        design.fields.resize(1);
        design.fields[0].name = "F";
        design.fields[0].validationRule = c.rule;
        // Names are built for the case's dialect, as the schema is.
        DocumentNames names = DocumentNames::of(c.dialect);
        DesignNotes notes;
        std::string joined;
        for (const DesignStep& step : fieldRuleStatements(schema, design, names, &notes))
            joined += (joined.empty() ? "" : " ; ") + step.statement;
        EXPECT_EQ(joined, c.statements);
        const std::string note = notes.notCarried.empty() ? "" : notes.notCarried.front();
        // Only the expected prefix is compared, so the '>' case passes whatever reason follows its
        // colon.
        EXPECT_EQ(note.substr(0, std::string(c.note).size()), c.note);
        // Needed beside the prefix check, since an empty prefix matches any note.
        EXPECT_EQ(notes.notCarried.empty(), std::string(c.note).empty());
    }
}

// Firebird and PostgreSQL keep descriptions as comments (a caption where there is no
// description); HSQLDB keeps none, and its table description is named.
TEST(FieldRules, DescriptionsAreCommentsWhereTheEngineKeepsThem) {
    // The table has a description; Name has a description, Price only a caption and Code neither.
    TableDesign design;
    design.description = "Things we sell";
    design.fields.resize(3);
    design.fields[0].name = "Name", design.fields[0].description = "The seller's name";
    design.fields[1].name = "Price", design.fields[1].caption = "Unit price";
    design.fields[2].name = "Code";
    // Price's caption stands in for its missing description, Code gets no comment, and the
    // apostrophe in Name's text is doubled.
    const std::vector<std::string> comments = {
        R"(COMMENT ON TABLE "Products" IS 'Things we sell')",
        R"(COMMENT ON COLUMN "Products"."Name" IS 'The seller''s name')",
        R"(COMMENT ON COLUMN "Products"."Price" IS 'Unit price')"};
    for (const SqlDialect dialect :
         {SqlDialect::Hsqldb, SqlDialect::Firebird, SqlDialect::Postgres}) {
        // Traced as an integer, so a failure shows which dialect's pass broke.
        SCOPED_TRACE(static_cast<int>(dialect));
        DatatypeList datatypes;
        MappingOptions options;
        options.dialect = dialect;
        const TableSchema schema = describeTable("Products",
                                                 {field("Name", FieldType::Text, 20),
                                                  field("Price", FieldType::Currency, 8),
                                                  field("Code", FieldType::Text, 5)},
                                                 datatypes, options);
        DesignNotes notes;
        const bool hsqldb = dialect == SqlDialect::Hsqldb;
        // Both non-HSQLDB engines yield the same three statements, the table first, then the
        // columns in field order.
        EXPECT_EQ(descriptionStatements(schema, design, &notes),
                  hsqldb ? std::vector<std::string>{} : comments);
        // HSQLDB gets exactly one note, though there are a table description and two field texts.
        EXPECT_EQ(notes.notCarried.size(), hsqldb ? 1u : 0u);
    }
}

// lookupSourceTable picks the table a lookup reads from; lookupNotes reports each lookup and a
// table source that no relationship reaches.
TEST(FieldRules, LookupSourcesAndMissingRelationships) {
    struct Case {
        const char* type;
        const char* source;
        const char* table;
    };
    // The FROM table is taken with its brackets dropped, even before a join, a trailing semicolon
    // or after a line break; an empty type with a bare name counts as that table, and value or
    // field lists give none.
    const std::vector<Case> cases = {
        {"Table/Query",
         "SELECT [CustomerID], [CompanyName] FROM Customers ORDER BY [CompanyName]; ", "Customers"},
        {"Table/Query", "SELECT Employees.ID FROM [Order Details] INNER JOIN X ON 1=1",
         "Order Details"},
        {"", "Shippers", "Shippers"},
        {"Table/Query", "select a from\n[Old Stock];", "Old Stock"},
        {"Value List", "Dr.;Mr.;Miss", ""},
        {"Field List", "Customers", ""},
    };
    for (const Case& c : cases) {
        FieldDesign f;
        f.rowSourceType = c.type;
        f.rowSource = c.source;
        // Streams the source into the failure message to name the failing case.
        EXPECT_EQ(lookupSourceTable(f), c.table) << c.source;
    }

    TableDesign design;
    design.fields.resize(3);
    design.fields[0].name = "CustomerID";
    design.fields[0].rowSource = "SELECT [CustomerID] FROM Customers;";
    design.fields[0].rowSourceType = "Table/Query";
    design.fields[1].name = "ShipVia";
    design.fields[1].rowSource = "Shippers";
    design.fields[1].rowSourceType = "Table/Query";
    design.fields[2].name = "Title";
    design.fields[2].rowSource = "Dr.;Mr.";
    design.fields[2].rowSourceType = "Value List";
    // Joins Orders.CustomerID to Customers.CustomerID, so CustomerID gets no missing-relationship
    // note, while ShipVia, whose source Shippers has no relationship, does.
    const std::vector<Relationship> relationships = {
        {"CustomersOrders", "Orders", {"CustomerID"}, "Customers", {"CustomerID"}, true}};
    const std::vector<std::string> notes = lookupNotes("Orders", design, relationships);
    // Four notes for three lookup fields: notes[1] is left unchecked, and notes[2] and notes[3]
    // show ShipVia's missing relationship and Title's value list.
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], "Orders.CustomerID: lookup field (Table/Query: SELECT [CustomerID] FROM "
                        "Customers;); the column keeps the stored values, Base shows no list");
    EXPECT_EQ(notes[2], "Orders.ShipVia: its row source is table Shippers, and no relationship "
                        "joins the field to it");
    EXPECT_EQ(notes[3], "Orders.Title: lookup field (Value List: Dr.;Mr.); the column keeps the "
                        "stored values, Base shows no list");
}
