// The MSysObjects table: one row per object, written last onto page 2.
#pragma once

#include "PageFile.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace varrowmere::jet {

class Catalog {
  public:
    static constexpr std::uint32_t kDefinitionPage = 2;

    // `system`: a table Access keeps for itself (MSys… names allowed, flagged as system).
    void addTable(const std::string& name, std::uint32_t definitionPage, bool system = false);
    // The catalog Id of a table added before (its definition page); 0 when there is none.
    std::int32_t tableId(const std::string& name) const;
    // The LvProp blob of a table added before.
    void setProperties(const std::string& name, std::vector<std::uint8_t> blob);
    // A system table (MSys...) of the writer's own making.
    void addSystemTable(const std::string& name, std::uint32_t definitionPage);
    void addLinkedTable(const std::string& name, const std::string& foreignName,
                        const std::string& databasePath);
    void addLinkedOdbcTable(const std::string& name, const std::string& foreignName,
                            const std::string& connectString);
    // A saved query's entry under its catalog flags; returns its Id (MSysQueries' ObjectId).
    std::int32_t addQuery(const std::string& name, std::uint32_t flags);
    // A form, report, macro or module under its catalog type (MSysObjects.Type, -32768 ...).
    void addApplicationObject(const std::string& name, std::int16_t type);
    // Checks a name before a table is begun under it.
    void checkName(const std::string& name) const;

    void write(PageFile& file) const;

  private:
    struct Entry {
        std::string name;
        std::int32_t id = 0;
        std::int32_t parentId = 0;
        std::int16_t type = 0;
        std::uint32_t flags = 0;
        std::string database, connect, foreignName;
        std::vector<std::uint8_t> properties;
    };
    void add(Entry entry, bool system = false);

    std::vector<Entry> entries_;
    std::set<std::u16string> names_;
    std::int32_t nextObjectId_ = 0x00F00001; // for objects without a definition page
};

} // namespace varrowmere::jet
