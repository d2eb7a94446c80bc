/*
 * Builds a one-table plan whose rows are computed from their index on demand, so the plan holds no
 * row data. Each column gets values spread across its range, and Notes is null on every fifth row.
 */
#include "jetwriter/DatabasePlan.h"

namespace varrowmere::jet {

DatabasePlan benchmarkDatabase(std::uint64_t rows) {
    using T = ColumnType;
    static const char* const first[] = {"Anna", "Bram", "Chloë", "Dáithí",
                                        "Eve",  "Finn", "Greta", "Hugo"};
    static const char* const last[] = {"O'Neill", "Smith",    "Nguyen", "Müller",
                                       "García",  "Kowalski", "Dubois"};
    TablePlan table;
    table.name = "People";
    table.columns = {{"ID", T::Long, 0, 18, 0, true}, {"Name", T::Text, 50},
                     {"Born", T::DateTime},           {"Shoe Size", T::Byte},
                     {"Visits", T::Integer},          {"Balance", T::Currency},
                     {"Member", T::Boolean},          {"Notes", T::Memo}};
    // An autonumber primary key, as most Access tables have.
    table.rules.indexes = {{"PrimaryKey", {"ID"}, true, true}};
    table.rowCount = rows;
    table.row = [](std::uint64_t i) {
        const std::int64_t n = std::int64_t(i);
        // Row 10 takes first[10 % 8] and last[10 / 8 % 7], giving "Chloë Smith 10".
        std::string name =
            std::string(first[i % 8]) + " " + last[(i / 8) % 7] + " " + std::to_string(i);
        // Births spread over 1930..2009 with a time of day on every third row.
        const double born =
            10958.0 + double(n % 29200) + (i % 3 == 0 ? double(i % 86400) / 86400.0 : 0);
        // Shoe Size stays in 0..255 and Visits in -32768..32767, while Currency gets a raw value
        // between -50000000 and 49999999.
        std::vector<Cell> cells{Cell::integer(n + 1),
                                Cell::text(std::move(name)),
                                Cell::days(born),
                                Cell::integer(n % 256),
                                Cell::integer(n % 65536 - 32768),
                                Cell::currency((n * 7919) % 100000000 - 50000000),
                                Cell::boolean(i % 2 == 0),
                                Cell()};
        // Row 7 gets 60 copies of 'h' (7 % 5 × 30 copies of letter 7 % 10), while rows 0, 5, 10
        // and so on keep the null Memo.
        if (i % 5 != 0)
            cells[7] = Cell::text("Row " + std::to_string(i) + " notes: " +
                                  std::string(std::size_t(i % 5) * 30, "abcdefghij"[i % 10]));
        return cells;
    };
    return {"Benchmark", Format::Jet4, {table}, {}, {}};
}

} // namespace varrowmere::jet
