#pragma once
// The names the document gives the source's tables and columns where they differ from the
// source's own (Firebird keeps names of at most 31 bytes: longer ones are shortened when the
// tables are made). Saved queries name tables and columns as the source does; their
// translations use these names instead. Names are matched with letter case ignored, as Jet
// matches them.

#include <map>
#include <string>
#include <vector>

namespace varrowmere {

class RenamedNames {
  public:
    // Table `source` is named `document` in the document.
    void addTable(const std::string& source, const std::string& document);
    // Field `field` of table `table` (its source name) is column `document` there.
    void addColumn(const std::string& table, const std::string& field, const std::string& document);
    bool empty() const { return tables_.empty() && columns_.empty(); }

    // The document's name of a table; the name itself when it is kept.
    std::string table(const std::string& source) const;
    // The document's name of a field. `qualifier`: the table (or alias) the reference names,
    // empty when none. A field of a named table is looked up in that table; otherwise in
    // every table whose field of that name was renamed.
    std::string column(const std::string& qualifier, const std::string& field) const;
    // A reference's parts (table or alias, then field) with the document's names.
    std::vector<std::string> reference(const std::vector<std::string>& parts) const;

  private:
    std::map<std::string, std::string> tables_;                         // lower-case source name
    std::map<std::string, std::map<std::string, std::string>> columns_; // lower table, lower field
};

} // namespace varrowmere
