// Field rules beyond keys and defaults: which become CHECK constraints, which are named in the
// report, and what the report says of lookup fields.

#include "convert/FieldRules.h"

#include "support/TestFields.h"

#include <gtest/gtest.h>

using namespace varrowmere;
using varrowmere::test::field;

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
    design.fields[3].name = "Free";
    DocumentNames names;
    DesignNotes notes;
    EXPECT_EQ(
        fieldRuleStatements(schema, design, names, &notes),
        (std::vector<std::string>{
            R"(ALTER TABLE "Orders" ADD CONSTRAINT "Orders_Code_NotEmpty" CHECK ("Code" <> ''))",
            R"(ALTER TABLE "Orders" ADD CONSTRAINT "Orders_Notes_NotEmpty" CHECK ("Notes" <> ''))"}));
    EXPECT_EQ(notes.notCarried, (std::vector<std::string>{
                                    "Orders.Qty: validation rule >0 not carried",
                                    "Orders.Qty: validation text \"Must be positive\" not carried",
                                    "Orders: table validation rule [Qty]<100 not carried",
                                    "Orders: table validation text \"Too many\" not carried"}));
}

TEST(FieldRules, LookupSourcesAndMissingRelationships) {
    struct Case {
        const char* type;
        const char* source;
        const char* table;
    };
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
    const std::vector<Relationship> relationships = {
        {"CustomersOrders", "Orders", {"CustomerID"}, "Customers", {"CustomerID"}, true}};
    const std::vector<std::string> notes = lookupNotes("Orders", design, relationships);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0], "Orders.CustomerID: lookup field (Table/Query: SELECT [CustomerID] FROM "
                        "Customers;); the column keeps the stored values, Base shows no list");
    EXPECT_EQ(notes[2], "Orders.ShipVia: its row source is table Shippers, and no relationship "
                        "joins the field to it");
    EXPECT_EQ(notes[3], "Orders.Title: lookup field (Value List: Dr.;Mr.); the column keeps the "
                        "stored values, Base shows no list");
}
