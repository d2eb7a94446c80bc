#include "jetwriter/DatabasePlan.h"

namespace varrowmere::jet {

std::string fileExtension(Format format) {
    return format == Format::Jet4 ? ".mdb" : ".accdb";
}

void writeDatabase(const DatabasePlan& plan, const std::filesystem::path& path, Format format) {
    AccessWriter writer(path, format);
    for (const TablePlan& table : plan.tables) {
        writer.beginTable(table.name, table.columns);
        for (std::uint64_t i = 0; i < table.rowCount; ++i)
            writer.addRow(table.row(i));
        writer.endTable();
    }
    for (const LinkedTablePlan& link : plan.linkedTables) {
        if (link.odbcConnect.empty())
            writer.addLinkedTable(link.name, link.foreignName, link.databasePath);
        else
            writer.addLinkedOdbcTable(link.name, link.foreignName, link.odbcConnect);
    }
    for (const QueryPlan& query : plan.queries)
        writer.addQuery(query.name, query.kind);
    writer.close();
}

} // namespace varrowmere::jet
