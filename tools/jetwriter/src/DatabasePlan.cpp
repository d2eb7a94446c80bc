/*
 * Turns plans into files. writeDatabase drives one AccessWriter in a fixed order: each table with
 * all its rows, then MSysComplexColumns, links, relationships, queries and application objects,
 * and finally close().
 */
#include "jetwriter/DatabasePlan.h"

#include <memory>

namespace varrowmere::jet {

TablePlan listedTable(std::string name, std::vector<Column> columns,
                      std::vector<std::vector<Cell>> rows) {
    // The rows sit behind a shared pointer that the row lambda captures, so copies of the plan
    // share one list, which lives as long as any copy does.
    auto shared = std::make_shared<std::vector<std::vector<Cell>>>(std::move(rows));
    TablePlan t{std::move(name), std::move(columns), shared->size(), nullptr, {}};
    t.row = [shared](std::uint64_t i) { return (*shared)[i]; };
    return t;
}

std::string fileExtension(Format format) {
    // Every format other than Jet4 gets ".accdb".
    return format == Format::Jet4 ? ".mdb" : ".accdb";
}

void writeDatabase(const DatabasePlan& plan, const std::filesystem::path& path, Format format,
                   const Protection& protection) {
    AccessWriter writer(path, format, protection);
    for (const TablePlan& table : plan.tables) {
        // System tables go through beginSystemTable without rules, so any rules in such a plan are
        // not used.
        if (table.system)
            writer.beginSystemTable(table.name, table.columns);
        else
            writer.beginTable(table.name, table.columns, table.rules);
        for (std::uint64_t i = 0; i < table.rowCount; ++i)
            writer.addRow(table.row(i));
        writer.endTable();
    }
    // Comes after every planned table so that the tableId lookups by name below find tables that
    // are already written.
    if (!plan.complexColumns.empty()) {
        using T = ColumnType;
        writer.beginSystemTable("MSysComplexColumns", {{"ColumnName", T::Text, 255},
                                                       {"ComplexTypeObjectID", T::Long},
                                                       {"FlatTableID", T::Long},
                                                       {"ConceptualTableID", T::Long},
                                                       {"ComplexID", T::Long}});
        for (const ComplexColumnPlan& c : plan.complexColumns)
            writer.addRow({Cell::text(c.column), Cell::integer(c.typeObjectId),
                           Cell::integer(writer.tableId(c.valueTable)),
                           Cell::integer(writer.tableId(c.table)), Cell::integer(c.complexId)});
        writer.endTable();
    }
    for (const LinkedTablePlan& link : plan.linkedTables) {
        // An empty ODBC connect string marks a link to another Access database file.
        if (link.odbcConnect.empty())
            writer.addLinkedTable(link.name, link.foreignName, link.databasePath);
        else
            writer.addLinkedOdbcTable(link.name, link.foreignName, link.odbcConnect);
    }
    for (const RelationshipPlan& r : plan.relationships)
        writer.addRelationship(r);
    for (const QueryPlan& query : plan.queries)
        writer.addQuery(query.name, query.kind, query.rows, query.hidden);
    for (const ApplicationObjectPlan& object : plan.applicationObjects)
        writer.addApplicationObject(object.name, object.type);
    writer.close();
}

} // namespace varrowmere::jet
