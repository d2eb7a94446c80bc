// The state behind AccessWriter: the page file, the open table and the catalog.
#pragma once

#include "Catalog.h"
#include "PageFile.h"
#include "PageProtection.h"
#include "TableWriter.h"
#include "jetwriter/AccessWriter.h"
#include "jetwriter/Design.h"

#include <memory>
#include <vector>

namespace varrowmere::jet {

class FileWriter {
  public:
    FileWriter(const std::filesystem::path& path, Format format, const Protection& protection = {});

    // `system`: a table Access keeps for itself (MSys… names allowed, flagged as system).
    void beginTable(const std::string& name, const std::vector<Column>& columns,
                    const TableRules& rules = {}, bool system = false);
    void addRelationship(const RelationshipPlan& relationship);
    void addQuery(const std::string& name, QueryKind kind, const std::vector<QueryRow>& rows,
                  bool hidden);
    void addRow(const std::vector<Cell>& cells);
    std::uint64_t rowCount() const;
    void endTable();
    Catalog& catalog() { return catalog_; }
    void close();
    bool closed() const { return closed_; }
    const std::filesystem::path& path() const { return file_.path(); }

  private:
    void writeHeaderPage();
    void writeRelationships();
    void writeQueries();
    // Adds the indexes Access keeps for enforced relationships to the tables they join.
    void addForeignKeyIndexes();

    // A user table written: kept to write its definition again with foreign-key indexes.
    struct WrittenTable {
        std::unique_ptr<TableWriter> writer;
        std::vector<IndexPlan> indexes;
    };
    WrittenTable* writtenTable(const std::string& name);

    Format format_;
    std::unique_ptr<PageProtection> protection_; // before the file that refers to it
    PageFile file_;
    Catalog catalog_;
    std::unique_ptr<TableWriter> table_;
    std::vector<IndexPlan> tableIndexes_; // of the open table
    std::vector<WrittenTable> written_;
    std::vector<RelationshipPlan> relationships_;
    std::vector<std::pair<std::int32_t, std::vector<QueryRow>>> queryRows_; // by catalog Id
    bool closed_ = false;
};

} // namespace varrowmere::jet
