// The Base form designed for each table: the control each column gets, its label, and the list
// boxes of lookup fields (by their row source, or by the relationship they refer through).

#include "convert/application/FormDesign.h"

#include <gtest/gtest.h>

namespace varrowmere {
namespace {

// Builds a Field with only its name and type set; every other member keeps its default.
Field field(const std::string& name, FieldType type) {
    Field f;
    f.name = name;
    f.type = type;
    return f;
}

// Builds a FormTable whose source and document names are the same. Each column adds one entry to
// fields, columnNames, forms and design.fields, so the four vectors stay parallel by index.
// designOf and designForms depend on that.
FormTable table(const std::string& name,
                const std::vector<std::tuple<std::string, FieldType, ValueForm>>& columns) {
    FormTable t;
    t.sourceName = name;
    t.documentName = name;
    for (const auto& [column, type, form] : columns) {
        t.fields.push_back(field(column, type));
        // A column whose form is ValueForm::None gets an empty document name. In the first test
        // that is Photo, and it gets no control.
        t.columnNames.push_back(form == ValueForm::None ? "" : column);
        t.forms.push_back(form);
        t.design.fields.push_back({});
        t.design.fields.back().name = column;
    }
    return t;
}

// Returns a reference so a test can set autoNumber, caption or rowSource in place before
// designing. A name not among the columns throws std::out_of_range rather than returning a dummy.
FieldDesign& designOf(FormTable& t, const std::string& name) {
    for (FieldDesign& f : t.design.fields)
        if (f.name == name) return f;
    throw std::out_of_range(name);
}

const FormControl* control(const FormDesign& form, const std::string& column) {
    for (const FormControl& c : form.controls)
        if (c.column == column) return &c;
    return nullptr;
}

// The expected list below keeps column order and has eight controls for ten columns. Photo (form
// None) and Scan (form Binary) get none.
TEST(FormDesign, EachColumnGetsTheControlItsValuesAsk) {
    FormTable products = table("Products", {{"ID", FieldType::LongInteger, ValueForm::Number},
                                            {"Name", FieldType::Text, ValueForm::Text},
                                            {"Price", FieldType::Currency, ValueForm::Number},
                                            {"Day", FieldType::DateTime, ValueForm::Date},
                                            {"At", FieldType::DateTime, ValueForm::Timestamp},
                                            {"Active", FieldType::Boolean, ValueForm::Boolean},
                                            {"Notes", FieldType::Memo, ValueForm::Memo},
                                            {"Photo", FieldType::OleObject, ValueForm::None},
                                            {"Scan", FieldType::Binary, ValueForm::Binary},
                                            // numbers kept as text get a text box
                                            {"Qty", FieldType::Integer, ValueForm::Text}});
    // Marking ID as an Increment autonumber is what turns its control from Number into AutoNumber.
    // The caption then replaces the field name as its label.
    designOf(products, "ID").autoNumber = AutoNumberKind::Increment;
    designOf(products, "ID").caption = "Product ID";
    // With no relationships passed, no control here can become a list box.
    const std::vector<FormDesign> forms = designForms({products}, {});
    ASSERT_EQ(forms.size(), 1u);
    const FormDesign& form = forms[0];
    EXPECT_EQ(form.name, "Products");
    EXPECT_EQ(form.table, "Products");
    const std::vector<std::pair<std::string, FormControlKind>> expected = {
        {"ID", FormControlKind::AutoNumber},   {"Name", FormControlKind::Text},
        {"Price", FormControlKind::Number},    {"Day", FormControlKind::Date},
        {"At", FormControlKind::DateTime},     {"Active", FormControlKind::CheckBox},
        {"Notes", FormControlKind::Memo},      {"Qty", FormControlKind::Text}};
    // Sizes are asserted first so that the indexed checks below cannot read past the end of
    // controls.
    ASSERT_EQ(form.controls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(form.controls[i].column, expected[i].first);
        EXPECT_EQ(form.controls[i].kind, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(form.controls[0].label, "Product ID"); // the caption
    EXPECT_EQ(form.controls[1].label, "Name");       // else the name
}

// The table and its one column carry different names in the document than in the source. The
// control binds to the document's names (Long_2, A_very_lo), while the label keeps the source
// field's full name.
TEST(FormDesign, RenamedColumnsAreBoundByTheirNamesInTheDocument) {
    FormTable t = table("Long", {{"A very long field", FieldType::Text, ValueForm::Text}});
    t.documentName = "Long_2";
    t.columnNames[0] = "A_very_lo";
    const FormDesign form = designForms({t}, {}).at(0);
    EXPECT_EQ(form.table, "Long_2");
    EXPECT_EQ(form.controls.at(0).column, "A_very_lo");
    EXPECT_EQ(form.controls.at(0).label, "A very long field");
}

// One lookup scenario. what names the case in failure messages. related adds the
// Products.SupplierID to Suppliers.ID relationship. listBox says whether a list box is expected,
// and shown is the Suppliers column it should display.
struct LookupCase {
    const char* what;
    const char* rowSource;
    bool related; // Products.SupplierID refers to Suppliers.ID
    bool listBox;
    const char* shown;
};

class Lookups : public testing::TestWithParam<LookupCase> {};

// Suppliers has one numeric column besides the key (Code) and two text columns (Name, City). Which
// one is shown tells how the row source or relationship was read. When no list box results,
// SupplierID keeps the Number control its value form asks.
TEST_P(Lookups, ListBoxShowsTheLookedUpTextAndStoresTheKey) {
    const LookupCase& c = GetParam();
    FormTable products = table("Products", {{"SupplierID", FieldType::LongInteger,
                                             ValueForm::Number}});
    designOf(products, "SupplierID").rowSource = c.rowSource;
    FormTable suppliers = table("Suppliers", {{"ID", FieldType::LongInteger, ValueForm::Number},
                                              {"Code", FieldType::Integer, ValueForm::Number},
                                              {"Name", FieldType::Text, ValueForm::Text},
                                              {"City", FieldType::Text, ValueForm::Text}});
    std::vector<Relationship> relationships;
    // The relationship links Products.SupplierID to Suppliers.ID; the name "r" is not checked.
    if (c.related) relationships.push_back({"r", "Products", {"SupplierID"}, "Suppliers", {"ID"}});
    const std::vector<FormDesign> forms = designForms({products, suppliers}, relationships);
    const FormControl& box = forms.at(0).controls.at(0);
    if (!c.listBox) {
        EXPECT_EQ(box.kind, FormControlKind::Number) << c.what;
        return;
    }
    ASSERT_EQ(box.kind, FormControlKind::ListBox) << c.what;
    EXPECT_EQ(box.listTable, "Suppliers");
    EXPECT_EQ(box.listKey, "ID");
    EXPECT_EQ(box.listShown, c.shown) << c.what;
}

// A SELECT naming the table directly gives a list box even without a relationship. The display
// column is the second selected column, City or Name. A bare query name needs the relationship,
// and then the first text column is shown: Name, skipping the numeric Code. A value list, a
// relationship without a row source, or a table absent from the document all leave a plain Number
// control.
INSTANTIATE_TEST_SUITE_P(
    RowSources, Lookups,
    testing::Values(
        LookupCase{"bracketed", "SELECT [ID], [City] FROM Suppliers ORDER BY [City];", false,
                   true, "City"},
        LookupCase{"qualified", "select Suppliers.ID, Suppliers.Name from [Suppliers]", false,
                   true, "Name"},
        LookupCase{"a query's name, with a relationship: its first text column",
                   "SupplierList", true, true, "Name"},
        LookupCase{"a query's name, unrelated", "SupplierList", false, false, ""},
        LookupCase{"a value list", "A;B;C", false, false, ""},
        LookupCase{"a relationship without a lookup", "", true, false, ""},
        LookupCase{"a table not in the document", "SELECT [ID], [Name] FROM Gone", false, false,
                   ""}));

} // namespace
} // namespace varrowmere
