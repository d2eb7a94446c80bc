#pragma once
// The tables a file's saved queries can read, as the document holds them: each table and each
// of its fields under its source name and its document name. Jet matches names with letter
// case ignored; the engines' quoted names do not, so queries are written with the document's
// names exactly as the tables were made.

#include <map>
#include <string>
#include <vector>

namespace varrowmere {

struct CatalogField {
    std::string source;   // as Access names it
    std::string document; // the column's name in the document
    bool text = false;    // a Text or Memo field (Jet reads numbers out of it where it computes)
    bool numberAsText = false; // a number field whose column holds its numbers as text
};

struct CatalogTable {
    std::string source;
    std::string document;
    std::vector<CatalogField> fields;
    // The field of that name, letter case ignored; null when the table has none.
    const CatalogField* field(const std::string& name) const;
};

class QueryCatalog {
  public:
    void addTable(CatalogTable table);
    bool empty() const { return tables_.empty(); }
    // The table of that name, letter case ignored; null when the file has none.
    const CatalogTable* table(const std::string& name) const;
    // The data style (by its style name in the document) a table's column is shown in, by the
    // table's and the column's document names: queries showing the column show it the same way.
    void setDataStyle(const std::string& documentTable, const std::string& documentColumn,
                      const std::string& dataStyle);
    // That data style; empty when the column has none.
    std::string dataStyle(const std::string& documentTable,
                          const std::string& documentColumn) const;

  private:
    std::map<std::string, CatalogTable> tables_; // by lower-case source name
    std::map<std::pair<std::string, std::string>, std::string> dataStyles_;
};

// `text` in lower case (ASCII letters only: Jet's own comparison of other letters is left to
// the engines).
std::string lowerName(std::string text);

} // namespace varrowmere
