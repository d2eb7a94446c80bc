#pragma once
// The made-up Access file most conversion tests start from: "Sales", with a small table of four
// named rows and a larger one of numbered notes, written by our own Access file writer.

#include "jetwriter/DatabasePlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varrowmere::test {

// `rows` rows of "ID" (Long, 0 upwards) and "Note" (Text 100, "row number <ID>").
inline jet::TablePlan numberedNotes(const std::string& name, std::uint64_t rows) {
    jet::TablePlan table;
    table.name = name;
    table.columns = {{"ID", jet::ColumnType::Long}, {"Note", jet::ColumnType::Text, 100}};
    table.rowCount = rows;
    table.row = [](std::uint64_t i) {
        return std::vector<jet::Cell>{jet::Cell::integer(static_cast<int64_t>(i)),
                                      jet::Cell::text("row number " + std::to_string(i))};
    };
    return table;
}

// "Sales": `smallName` ("ID", "Name": 1 "one" to 4 "four") on one data page, then "Big" with
// `bigRows` numbered notes, in that order in the catalog.
inline jet::DatabasePlan salesPlan(std::uint64_t bigRows, const std::string& smallName = "Small") {
    using jet::Cell;
    jet::DatabasePlan plan;
    plan.name = "Sales";
    plan.tables.push_back(jet::listedTable(
        smallName, {{"ID", jet::ColumnType::Long}, {"Name", jet::ColumnType::Text, 20}},
        {{Cell::integer(1), Cell::text("one")},
         {Cell::integer(2), Cell::text("two")},
         {Cell::integer(3), Cell::text("three")},
         {Cell::integer(4), Cell::text("four")}}));
    plan.tables.push_back(numberedNotes("Big", bigRows));
    return plan;
}

// "Sales" with one table of numbered notes.
inline jet::DatabasePlan notesOnlyPlan(const std::string& table, std::uint64_t rows) {
    jet::DatabasePlan plan;
    plan.name = "Sales";
    plan.tables.push_back(numberedNotes(table, rows));
    return plan;
}

} // namespace varrowmere::test
