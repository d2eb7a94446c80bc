/*
 * Builds three small plans that exercise how Access tables are designed: keys and indexes,
 * defaults, relationships with rows that conform and rows that break them, and field properties.
 * Every table comes from listedTable with fixed rows. The plans are returned as design,
 * index_layouts and appearance, in that order, and each call builds them afresh.
 */
#include "jetwriter/DatabasePlan.h"

namespace varrowmere::jet {

namespace {
using T = ColumnType;
Cell txt(const char* s) {
    return Cell::text(s);
}
Cell num(std::int64_t v) {
    return Cell::integer(v);
}
// The index layouts Access writes: a key beside unique and plain indexes on other columns,
// indexes created before the key, a plain index on the key's column, two alike indexes sharing
// one tree, compound and descending
// keys, key columns in another order than the table's, and the foreign-key indexes of
// enforced relationships (sharing a tree, or with one of their own).
DatabasePlan indexLayoutDatabase() {
    // The rows give the indexes duplicate and null keys: two Anchors under Name, a shared Price of
    // 45000, a null Code on rows 2 and 3, and a null Category on row 4.
    TablePlan products =
        listedTable("Products",
                    {{"ID", T::Long, 0, 18, 0, true},
                     {"Code", T::Text, 10},
                     {"Name", T::Text, 40},
                     {"Price", T::Currency},
                     {"Category", T::Text, 20}},
                    {{num(1), txt("A-1"), txt("Anchor"), Cell::currency(120000), txt("marine")},
                     {num(2), Cell(), txt("Buoy"), Cell::currency(45000), txt("marine")},
                     {num(3), Cell(), txt("Compass"), Cell::currency(45000), txt("tools")},
                     {num(4), txt("D-4"), txt("Anchor"), Cell::currency(99900), Cell()}});
    // The indexes are passed to beginTable in this order, so ByName comes before the key, and ID
    // and NameAgain repeat columns that are already indexed.
    products.rules.indexes = {{"ByName", {"Name"}},
                              {"PrimaryKey", {"ID"}, true, true},
                              {"Code", {"Code"}, false, true, {}, true},
                              {"ID", {"ID"}},
                              {"CategoryPrice", {"Category", "Price"}, false, false, {false, true}},
                              {"PriceCode", {"Price", "Code"}},
                              {"NameAgain", {"Name"}}};

    // ProductID repeats 1 on the first and third lines, so its index holds a duplicate key. The
    // pairs (100,1), (100,2) and (101,1) are unique, although Line alone is not.
    TablePlan lines = listedTable(
        "OrderLines",
        {{"Line", T::Integer}, {"OrderNo", T::Long}, {"ProductID", T::Long}, {"Qty", T::Integer}},
        {{num(1), num(100), num(1), num(5)},
         {num(2), num(100), num(3), num(1)},
         {num(1), num(101), num(1), num(2)}});
    // The key lists OrderNo before Line, the reverse of the table's column order, and the last
    // initialiser holds one flag per key column.
    lines.rules.indexes = {{"ProductID", {"ProductID"}},
                           {"PrimaryKey", {"OrderNo", "Line"}, true, true, {false, true}}};

    // Review 2 has a null ProductID, and Reviews declares no index on that column, unlike
    // OrderLines.
    TablePlan reviews = listedTable(
        "Reviews",
        {{"ReviewID", T::Long, 0, 18, 0, true}, {"ProductID", T::Long}, {"Stars", T::Byte}},
        {{num(1), num(2), num(4)}, {num(2), Cell(), num(1)}});
    reviews.rules.indexes = {{"PrimaryKey", {"ReviewID"}, true, true}};

    DatabasePlan db{"index_layouts", Format::Jet4, {products, lines, reviews}, {}, {}, {}};
    // Both relationships point from a ProductID column at Products.ID. Review 1 refers to product
    // 2 and every order line to product 1 or 3, all of which exist.
    RelationshipPlan toLines{
        "ProductsOrderLines", "OrderLines", {"ProductID"}, "Products", {"ID"}, true, true, false};
    // Differs from toLines only in its seventh initialiser and in the cascadeNull set below.
    RelationshipPlan toReviews{
        "ProductsReviews", "Reviews", {"ProductID"}, "Products", {"ID"}, true, false, false};
    toReviews.cascadeNull = true;
    db.relationships = {toLines, toReviews};
    return db;
}

// What Access's table designer sets beyond keys: descriptions and captions, formats, widths
// and hidden columns, validation rules and texts, defaults of every kind, Allow Zero Length,
// lookups (one over a table no relationship joins).
DatabasePlan appearanceFixture() {
    using P = Property;
    // At holds Cell::days(8.0 / 24), a third of a day on day zero, so it carries a time without a
    // date. Row 2 keeps an empty Notes string, and row 3 leaves all but five fields null.
    TablePlan products = listedTable(
        "Products",
        {{"ID", T::Long, 0, 18, 0, true},
         {"Name", T::Text, 40},
         {"Price", T::Currency},
         {"Qty", T::Integer},
         {"Ratio", T::Double},
         {"Added", T::DateTime},
         {"Day", T::DateTime},
         {"At", T::DateTime},
         {"Active", T::Boolean},
         {"Code", T::Text, 10},
         {"SupplierID", T::Long},
         {"Grade", T::Text, 2},
         {"Notes", T::Memo}},
        {{num(1), txt("Tea"), Cell::currency(12500), num(2), Cell::real(0.25),
          Cell::dateTime(2024, 3, 1, 9, 30), Cell::dateTime(2024, 3, 1), Cell::days(8.0 / 24),
          Cell::boolean(true), txt("T-1"), num(1), txt("A"), txt("green")},
         {num(2), txt("Coffee"), Cell::currency(3333), num(5), Cell::real(0.5), Cell(), Cell(),
          Cell(), Cell::boolean(false), txt("C-2"), num(2), txt("B"), txt("")},
         {num(3), txt("Cocoa"), Cell::currency(1), num(1), Cell(), Cell(), Cell(), Cell(),
          Cell::boolean(false), Cell(), Cell(), Cell(), Cell()}});
    products.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
    // Table-level properties go in rules.properties, and field-level ones go in rules.fields,
    // where each field also carries expression text such as "=0", "Date()" or "\"A\"".
    products.rules.properties = {P::textOf("Description", "Things we sell"),
                                 P::textOf("ValidationRule", "[Qty]<100"),
                                 P::textOf("ValidationText", "Too many")};
    products.rules.fields = {
        {"ID",
         false,
         "",
         {P::textOf("Description", "Product number"), P::textOf("Caption", "Product ID")}},
        {"Name",
         true,
         "",
         {P::textOf("Description", "Name on invoices"), P::flag("AllowZeroLength", false),
          P::integer("ColumnWidth", 2880)}},
        {"Price",
         false,
         "=0",
         {P::textOf("Format", "$#,##0.00;($#,##0.00)"), P::byte("DecimalPlaces", 2),
          P::textOf("ValidationRule", ">=0"),
          P::textOf("ValidationText", "Prices are not negative")}},
        {"Qty",
         false,
         "1",
         {P::textOf("Format", "General Number"), P::textOf("ValidationRule", "Between 1 And 10")}},
        {"Ratio", false, "", {P::textOf("Format", "Percent"), P::byte("DecimalPlaces", 1)}},
        {"Added", false, "=Now()", {P::textOf("Format", "dd-mmm-yyyy")}},
        {"Day", false, "Date()", {P::textOf("Format", "Short Date")}},
        {"At", false, "Time()", {P::textOf("Format", "Short Time")}},
        {"Active", false, "=No", {P::textOf("Format", "Yes/No")}},
        {"Code", false, "", {P::textOf("Caption", "Internal code"), P::flag("ColumnHidden", true)}},
        {"SupplierID",
         false,
         "",
         {P::textOf("RowSourceType", "Table/Query"),
          P::textOf("RowSource", "SELECT [ID], [Name] FROM Suppliers ORDER BY [Name];")}},
        {"Grade",
         false,
         "\"A\"",
         {P::textOf("RowSourceType", "Value List"), P::textOf("RowSource", "A;B;C")}},
        {"Notes", false, "", {P::flag("AllowZeroLength", false)}}};
    // SupplierID values 1 and 2 match these IDs, so the lookup on Products finds its rows even
    // though the plan declares no relationship.
    TablePlan suppliers =
        listedTable("Suppliers", {{"ID", T::Long, 0, 18, 0, true}, {"Name", T::Text, 30}},
                    {{num(1), txt("Leaf & Co")}, {num(2), txt("Bean Ltd")}});
    suppliers.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
    // Suppliers comes after Products, so writeDatabase writes it after the table whose lookup
    // names it.
    return {"appearance", Format::Jet4, {products, suppliers}, {}, {}, {}};
}

} // namespace

std::vector<DatabasePlan> designFixtureDatabases() {
    // Customers: an autonumber key with gaps, a required field, a unique and a plain index,
    // literal and expression defaults.
    TablePlan customers = listedTable(
        "Customers",
        {{"ID", T::Long, 0, 18, 0, true},
         {"Name", T::Text, 50},
         {"Email", T::Text, 80},
         {"Country", T::Text, 30},
         {"Credit", T::Currency},
         {"Status", T::Text, 20},
         {"Joined", T::DateTime},
         {"Active", T::Boolean},
         {"Visits", T::Integer}},
        {{num(1), txt("Ada"), txt("ada@example.org"), txt("UK"), Cell::currency(12345), txt("new"),
          Cell::dateTime(2020, 1, 2), Cell::boolean(true), num(3)},
         {num(2), txt("Brian O'Neill"), txt("brian@example.org"), txt("IE"), Cell::currency(-5000),
          txt(""), Cell::dateTime(2021, 5, 6), Cell::boolean(false), Cell()},
         {num(5), txt("Chloë"), Cell(), txt("FR"), Cell::currency(1), Cell(), Cell(),
          Cell::boolean(true), num(0)},
         {num(9), txt("Dáithí"), txt("d@example.org"), txt("IE"), Cell::currency(999999),
          txt("gold"), Cell::dateTime(2022, 7, 8, 9, 10, 11), Cell::boolean(true), num(12)}});
    // IDs 1, 2, 5 and 9 leave gaps, and Email is null on one row, which its index must hold beside
    // three distinct addresses.
    customers.rules.indexes = {{"PrimaryKey", {"ID"}, true, true},
                               {"Email", {"Email"}, false, true},
                               {"Country", {"Country"}, false, false}};
    // Defaults are given as expression text: a number, a quoted string, =Now() and Yes.
    customers.rules.fields = {{"Name", true, ""},           {"Credit", false, "0"},
                              {"Status", false, "\"new\""}, {"Joined", false, "=Now()"},
                              {"Active", false, "Yes"},     {"Visits", false, "-1.5"}};

    // Order 12 belongs to customer 9 and leaves Amount and Note null, while order 11 has an empty
    // Note.
    TablePlan orders = listedTable("Orders",
                                   {{"OrderID", T::Long, 0, 18, 0, true},
                                    {"CustomerID", T::Long},
                                    {"Amount", T::Currency},
                                    {"Note", T::Text, 40}},
                                   {{num(10), num(1), Cell::currency(10000), txt("first")},
                                    {num(11), num(1), Cell::currency(2500), txt("")},
                                    {num(12), num(9), Cell(), Cell()}});
    orders.rules.indexes = {{"PrimaryKey", {"OrderID"}, true, true},
                            {"CustomerID", {"CustomerID"}, false, false}};
    // Amount in Access's named Currency format: the currency of the regional settings.
    orders.rules.fields = {{"CustomerID", true, ""},
                           {"Amount", false, "", {Property::textOf("Format", "Currency")}}};

    // A compound key.
    TablePlan lines = listedTable(
        "OrderLines", {{"OrderID", T::Long}, {"Line", T::Integer}, {"Qty", T::Integer}},
        {{num(10), num(1), num(2)}, {num(10), num(2), num(1)}, {num(11), num(1), num(7)}});
    lines.rules.indexes = {{"PrimaryKey", {"OrderID", "Line"}, true, true}};
    lines.rules.fields = {{"Qty", true, "1"}};

    // No key at all, and a field already named ID.
    TablePlan notes = listedTable("Notes", {{"ID", T::Text, 10}, {"Body", T::Memo}},
                                  {{txt("a"), txt("first note")}, {txt("b"), Cell()}});

    // Rows that break an enforced relationship (customer 99 does not exist).
    TablePlan visits =
        listedTable("Visits", {{"CustomerID", T::Long}, {"Day", T::DateTime}},
                    {{num(1), Cell::dateTime(2023, 1, 1)}, {num(99), Cell::dateTime(2023, 2, 2)}});

    // Referring rows under a relationship that is not enforced.
    TablePlan tags = listedTable("Tags", {{"CustomerID", T::Long}, {"Tag", T::Text, 20}},
                                 {{num(1), txt("vip")}, {num(42), txt("lost")}});

    DatabasePlan db{"design", Format::Jet4, {customers, orders, lines, notes, visits, tags},
                    {},       {},           {}};
    // Customers holds IDs 1, 2, 5 and 9, so every Orders row conforms, while Visits' 99 and Tags'
    // 42 refer to no customer. Orders 10 and 11, which OrderLines uses, both exist.
    db.relationships = {
        {"CustomersOrders", "Orders", {"CustomerID"}, "Customers", {"ID"}, true, true, true},
        {"OrdersOrderLines", "OrderLines", {"OrderID"}, "Orders", {"OrderID"}, true, false, false},
        {"CustomersVisits", "Visits", {"CustomerID"}, "Customers", {"ID"}, true, false, true},
        {"CustomersTags", "Tags", {"CustomerID"}, "Customers", {"ID"}, false, false, false}};
    return {db, indexLayoutDatabase(), appearanceFixture()};
}

} // namespace varrowmere::jet
