/*
 * Defines three small sample databases as DatabasePlan values. The contacts database has two keyed
 * tables linked by an enforced relationship. The orders database has three tables, a composite
 * key, two relationships and a select query given only a name. The staff database is the only one
 * written in the ACE format. Each builder makes its rows with the short cell helpers, turns them
 * into TablePlans through listed, then assigns indexes, field rules and relationships into the
 * plans. sampleDatabases runs every builder afresh on each call and returns the plans in a fixed
 * order.
 */
#include "jetwriter/DatabasePlan.h"

#include <memory>

namespace varrowmere::jet {

namespace {

using T = ColumnType;
using Rows = std::vector<std::vector<Cell>>;

// An alias that keeps the table lists below short; it forwards to listedTable unchanged.
constexpr auto listed = listedTable;

// A null pointer gives the null Cell, which lets rows mark missing text as txt(nullptr).
Cell txt(const char* s) {
    return s ? Cell::text(s) : Cell();
}
Cell date(int y, int m, int d) {
    return Cell::dateTime(y, m, d);
}
Cell stamp(int y, int m, int d, int h, int mi) {
    return Cell::dateTime(y, m, d, h, mi);
}
// Cell::currency takes ten-thousandths, so money(395) stores 39500, the value 3.95.
Cell money(std::int64_t cents) {
    return Cell::currency(cents * 100);
}

// The note runs far past RowEncoder's 64-byte inline limit, so the Notes memo holding it is stored
// outside its row. It also mixes in non-ASCII letters.
const char* const kLongNote =
    "Met Siobhán at the spring trade fair in Galway. She runs the café's catering side and "
    "orders our heritage seed mixes twice a year, always asking for the paper sachets rather "
    "than plastic. Prefers a phone call to e-mail before ten o'clock; her assistant, Mr. "
    "O'Connor, signs for deliveries. Agreed a 5% discount on orders above 400.00 as long as "
    "they are placed before the end of February. Follow up in autumn about the bulb catalogue.";

DatabasePlan contacts() {
    // Every Customer ID cell is null, and the call rows refer to customers 1, 2 and 4, so the
    // relationship below holds only if the writer numbers customers from 1. The third row leaves
    // Company, Phone and Notes null, and the fifth leaves Customer Since null.
    Rows customers = {
        {Cell(), txt("Siobhán O'Connor"), txt("The Garden Café"), txt("Galway"),
         txt("+353 91 555 0142"), Cell::boolean(true), date(2019, 3, 14), txt(kLongNote)},
        {Cell(), txt("Daniel D'Arcy"), txt("D'Arcy & Sons Landscaping"), txt("Cork"),
         txt("+353 21 555 0199"), Cell::boolean(true), date(2020, 7, 2),
         txt("Pays within 14 days.")},
        {Cell(), txt("Zoë Müller"), txt(nullptr), txt("Köln"), txt(nullptr), Cell::boolean(false),
         date(2018, 11, 30), txt(nullptr)},
        {Cell(), txt("Bartholomew \"Bart\" Quince"), txt("Quince Allotments"), txt("York"),
         txt("+44 1904 555 013"), Cell::boolean(true), date(2021, 1, 5),
         txt("Nickname in quotes on every invoice, at his request.")},
        {Cell(), txt("Åsa Lindqvist"), txt("Blomsterhandel Lind"), txt("Uppsala"),
         txt("+46 18 555 21 07"), Cell::boolean(false), Cell(), txt("Moved; new address pending.")},
    };
    // The last call has a null Subject and a false Follow Up, both of which end up only as clear
    // bits in the null mask.
    Rows calls = {
        {Cell(), Cell::integer(1), stamp(2023, 2, 6, 9, 15), txt("Spring order confirmed"),
         Cell::boolean(true)},
        {Cell(), Cell::integer(1), stamp(2023, 9, 18, 16, 40), txt("Asked about bulbs"),
         Cell::boolean(false)},
        {Cell(), Cell::integer(2), stamp(2023, 4, 3, 11, 5), txt("Invoice query, resolved"),
         Cell::boolean(true)},
        {Cell(), Cell::integer(4), stamp(2023, 12, 22, 14, 0), txt(nullptr), Cell::boolean(false)},
    };
    // Keys and an enforced relationship, so that the converted tables can be edited in Base.
    TablePlan customerTable = listed("Customers",
                                     {{"Customer ID", T::Long, 0, 18, 0, true},
                                      {"Name", T::Text, 60},
                                      {"Company", T::Text, 80},
                                      {"City", T::Text, 40},
                                      {"Phone", T::Text, 24},
                                      {"Active", T::Boolean},
                                      {"Customer Since", T::DateTime},
                                      {"Notes", T::Memo}},
                                     customers);
    // Each index is a name, its column list and two flags; PrimaryKey sets both flags, the City
    // index neither.
    customerTable.rules.indexes = {{"PrimaryKey", {"Customer ID"}, true, true},
                                   {"City", {"City"}, false, false}};
    // Read as column, required and default, this rule makes propertyBlob write a Required entry
    // for Name only. The empty default adds no DefaultValue entry.
    customerTable.rules.fields = {{"Name", true, ""}};
    TablePlan callTable = listed("Call Log",
                                 {{"Call ID", T::Long, 0, 18, 0, true},
                                  {"Customer ID", T::Long},
                                  {"Called At", T::DateTime},
                                  {"Subject", T::Text, 100},
                                  {"Follow Up", T::Boolean}},
                                 calls);
    callTable.rules.indexes = {{"PrimaryKey", {"Call ID"}, true, true},
                               {"Customer ID", {"Customer ID"}, false, false}};
    // Relationships are assigned after construction; the last member, the query list, stays empty
    // here.
    DatabasePlan plan{"Contacts", Format::Jet4, {customerTable, callTable}, {}, {}};
    // The name joins the referenced and referencing table names. The link carries the same three
    // flags as the Orders link in orders(), so deleting a customer carries along their calls, just
    // as deleting an order there carries its lines.
    plan.relationships = {{"CustomersCall Log",
                           "Call Log",
                           {"Customer ID"},
                           "Customers",
                           {"Customer ID"},
                           true,
                           true,
                           true}};
    return plan;
}

DatabasePlan orders() {
    // Product IDs are given explicitly. The fourth product's null weight leaves its 8 Double bytes
    // zero and its mask bit clear.
    Rows products = {
        {Cell::integer(101), txt("Heritage Tomato Seeds"), money(395), Cell::boolean(true),
         Cell::real(0.05)},
        {Cell::integer(102), txt("Gardener's Kneeling Pad"), money(1850), Cell::boolean(true),
         Cell::real(0.4)},
        {Cell::integer(103), txt("Oak Raised Bed, 2 m"), money(14900), Cell::boolean(false),
         Cell::real(38.5)},
        {Cell::integer(104), txt("Copper Plant Labels (20)"), money(1225), Cell::boolean(true),
         Cell()},
    };
    // The third order has no Shipped At, so that DateTime is null. The totals are entered as
    // given, not derived from the detail lines.
    Rows orderRows = {
        {Cell::integer(5001), txt("Siobhán O'Connor"), date(2023, 2, 6), stamp(2023, 2, 8, 10, 30),
         money(45280)},
        {Cell::integer(5002), txt("Daniel D'Arcy"), date(2023, 4, 3), stamp(2023, 4, 4, 15, 45),
         money(29800)},
        {Cell::integer(5003), txt("Bartholomew \"Bart\" Quince"), date(2023, 12, 22), Cell(),
         money(3700)},
    };
    // Each pair of order and product appears only once, as the composite primary key on
    // detailTable requires. Every order and product named here exists in its own table.
    Rows details = {
        {Cell::integer(5001), Cell::integer(101), Cell::integer(40), money(395)},
        {Cell::integer(5001), Cell::integer(103), Cell::integer(2), money(14900)},
        {Cell::integer(5002), Cell::integer(103), Cell::integer(2), money(14900)},
        {Cell::integer(5003), Cell::integer(102), Cell::integer(2), money(1850)},
    };
    TablePlan productTable = listed("Products",
                                    {{"Product ID", T::Long},
                                     {"Product Name", T::Text, 80},
                                     {"Unit Price", T::Currency},
                                     {"In Stock", T::Boolean},
                                     {"Weight kg", T::Double}},
                                    products);
    productTable.rules.indexes = {{"PrimaryKey", {"Product ID"}, true, true}};
    TablePlan orderTable = listed("Orders",
                                  {{"Order ID", T::Long},
                                   {"Customer", T::Text, 60},
                                   {"Order Date", T::DateTime},
                                   {"Shipped At", T::DateTime},
                                   {"Total", T::Currency}},
                                  orderRows);
    orderTable.rules.indexes = {{"PrimaryKey", {"Order ID"}, true, true}};
    TablePlan detailTable = listed("Order Details",
                                   {{"Order ID", T::Long},
                                    {"Product ID", T::Long},
                                    {"Quantity", T::Integer},
                                    {"Unit Price", T::Currency}},
                                   details);
    detailTable.rules.indexes = {{"PrimaryKey", {"Order ID", "Product ID"}, true, true}};
    // Open Orders is given only a name and a kind, with no query rows.
    DatabasePlan plan{"Orders",
                      Format::Jet4,
                      {productTable, orderTable, detailTable},
                      {},
                      {{"Open Orders", QueryKind::Select}}};
    // Deleting an order takes its lines along; a product on an order cannot be deleted.
    plan.relationships = {{"OrdersOrder Details",
                           "Order Details",
                           {"Order ID"},
                           "Orders",
                           {"Order ID"},
                           true,
                           true,
                           true},
                          {"ProductsOrder Details",
                           "Order Details",
                           {"Product ID"},
                           "Products",
                           {"Product ID"},
                           true,
                           false,
                           false}};
    return plan;
}

DatabasePlan staff() {
    // The second employee's Profile is far longer than 64 bytes, so RowEncoder stores it as a long
    // value. The third employee has a null salary and a null profile.
    Rows employees = {
        {Cell::integer(1), txt("Máire"), txt("Ní Bhriain"), date(2015, 6, 1), money(4200000),
         Cell::boolean(false), txt("Runs the shop floor and the seed counter.")},
        {Cell::integer(2), txt("Tom"), txt("O'Hare"), date(2019, 9, 16), money(3150000),
         Cell::boolean(true),
         txt("Handles the web shop from home three days a week; previously worked for a large "
             "garden centre chain, where he set up their click-and-collect service. Trained in "
             "first aid (renewed 2023) and holds a forklift licence, which comes in handy on "
             "delivery days when the pallets of compost arrive before anyone else is in.")},
        {Cell::integer(3), txt("Lena"), txt("Øvergaard"), date(2022, 3, 7), Cell(),
         Cell::boolean(false), Cell()},
    };
    TablePlan employeeTable = listed("Employees",
                                     {{"Employee ID", T::Long},
                                      {"First Name", T::Text, 40},
                                      {"Last Name", T::Text, 40},
                                      {"Hired", T::DateTime},
                                      {"Annual Salary", T::Currency},
                                      {"Works Remotely", T::Boolean},
                                      {"Profile", T::Memo}},
                                     employees);
    employeeTable.rules.indexes = {{"PrimaryKey", {"Employee ID"}, true, true}};
    // Staff is the only sample using Format::Ace12; the other two are Jet4.
    return {"Staff", Format::Ace12, {employeeTable}, {}, {}};
}

} // namespace

// Each call builds all three plans anew, in the order contacts, orders, staff.
std::vector<DatabasePlan> sampleDatabases() {
    return {contacts(), orders(), staff()};
}

} // namespace varrowmere::jet
