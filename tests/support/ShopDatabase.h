#pragma once
// A small Access file for the tests of leaving the SQL Preview: two tables joined by an
// enforced relationship, and a saved query reading the second. Written by our own writer.

#include "jetwriter/DatabasePlan.h"

namespace varrowmere::test {

// Customers (ID key, Name: 2 rows) and Orders (ID key, CustomerID, Item: 3 rows), the
// relationship CustomersOrders (Orders.CustomerID to Customers.ID) and the query "Order Items"
// (SELECT Orders.Item FROM Orders).
inline jet::DatabasePlan shopDatabase() {
    using T = jet::ColumnType;
    using jet::Cell;
    jet::TablePlan customers =
        jet::listedTable("Customers", {{"ID", T::Long}, {"Name", T::Text, 40}},
                         {{Cell::integer(1), Cell::text("Ann")}, {Cell::integer(2), Cell::text("Bob")}});
    customers.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
    jet::TablePlan orders = jet::listedTable(
        "Orders", {{"ID", T::Long}, {"CustomerID", T::Long}, {"Item", T::Text, 40}},
        {{Cell::integer(10), Cell::integer(1), Cell::text("Tea")},
         {Cell::integer(11), Cell::integer(2), Cell::text("Jam")},
         {Cell::integer(12), Cell::integer(1), Cell::text("Oil")}});
    orders.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
    // MSysQueries rows of a select query: start, end, kind, its table and output.
    const std::vector<jet::QueryRow> items = {
        {0, {}, 0}, {255}, {1, {}, 1}, {5, {}, {}, {}, "Orders"}, {6, "Orders.Item"}};
    jet::DatabasePlan plan{"Shop", jet::Format::Jet4, {customers, orders}, {}, {{"Order Items", jet::QueryKind::Select, items}}};
    plan.relationships = {{"CustomersOrders", "Orders", {"CustomerID"}, "Customers", {"ID"}}};
    return plan;
}

} // namespace varrowmere::test
