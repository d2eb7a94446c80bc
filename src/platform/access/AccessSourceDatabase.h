#pragma once
// An open Access file: its catalog as ADO lists it, and its tables.

#include "Catalog.h"
#include "ComplexValueRows.h"
#include "JetFile.h"
#include "TableRows.h"
#include "convert/design/SourceDatabase.h"

#include <optional>
#include <string>
#include <vector>

namespace varrowmere {

class AccessSourceDatabase : public SourceDatabase {
  public:
    AccessSourceDatabase(SharedJetFile file, std::vector<CatalogObject> catalog);

    std::vector<TableEntry> tables() override;
    std::unique_ptr<RowSource> openTable(const std::string& name) override;
    std::unique_ptr<RowSource> openComplexValues(const std::string& table,
                                                 const std::string& field) override;
    TableDesign tableDesign(const std::string& name) override;
    std::vector<Relationship> relationships() override;
    std::vector<SavedQuery> savedQueries() override;
    CodeProject codeModules() override;

    // ADO's TABLE_TYPE of a catalog entry; empty for objects ADO does not list as tables.
    static std::string tableTypeOf(const CatalogObject& object);

  private:
    // One row of MSysComplexColumns.
    struct ComplexColumnEntry {
        uint32_t complexId = 0;
        uint32_t parentTable = 0; // definition page of the table holding the field
        uint32_t valueTable = 0;  // definition page of the table holding the values
    };

    const CatalogObject* findTable(const std::string& name) const;
    std::unique_ptr<TableRows> openLocalTable(const CatalogObject& object);
    // Where the values of a table's complex column live; `problem` set when they cannot be read.
    ComplexColumn complexColumn(const CatalogObject& table, uint32_t complexId);
    const std::vector<ComplexColumnEntry>& complexColumnEntries();

    SharedJetFile file_;
    std::vector<CatalogObject> catalog_;
    const std::string& path_;
    std::optional<std::vector<ComplexColumnEntry>> complexColumns_;
};

} // namespace varrowmere
