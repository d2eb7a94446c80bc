#pragma once
// An Access file opened through libmdb: its catalog as ADO lists it, and its tables.

#include "MdbCatalog.h"
#include "MdbHandles.h"
#include "convert/SourceDatabase.h"

#include <string>

namespace varrowmere {

class MdbSourceDatabase : public SourceDatabase {
  public:
    MdbSourceDatabase(SharedMdbHandle mdb, std::vector<CatalogObject> catalog, std::string path);

    std::vector<TableEntry> tables() override;
    std::unique_ptr<RowSource> openTable(const std::string& name) override;
    TableDesign tableDesign(const std::string& name) override;
    std::vector<Relationship> relationships() override;

    // ADO's TABLE_TYPE of a catalog entry; empty for objects ADO does not list as tables.
    static std::string tableTypeOf(const CatalogObject& object);

  private:
    const CatalogObject* findTable(const std::string& name) const;

    SharedMdbHandle mdb_;
    std::vector<CatalogObject> catalog_;
    std::string path_;
};

} // namespace varrowmere
