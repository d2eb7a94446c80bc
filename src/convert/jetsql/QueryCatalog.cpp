/*
 * Stores tables keyed by lower-cased source name, and data styles keyed by exact document names.
 */
#include "convert/jetsql/QueryCatalog.h"

#include <cctype>

namespace varrowmere {

std::string lowerName(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A linear scan over lower-cased source names; of two fields that differ only in case, the first
// in the list wins.
const CatalogField* CatalogTable::field(const std::string& name) const {
    const std::string key = lowerName(name);
    for (const CatalogField& f : fields)
        if (lowerName(f.source) == key) return &f;
    return nullptr;
}

// A table whose source name matches an earlier one, in any letter case, replaces it.
void QueryCatalog::addTable(CatalogTable table) {
    std::string key = lowerName(table.source);
    tables_[std::move(key)] = std::move(table);
}

const CatalogTable* QueryCatalog::table(const std::string& name) const {
    const auto found = tables_.find(lowerName(name));
    return found == tables_.end() ? nullptr : &found->second;
}

void QueryCatalog::setDataStyle(const std::string& documentTable, const std::string& documentColumn,
                                const std::string& dataStyle) {
    // Keys match exactly, letter case included, unlike the table and field lookups.
    dataStyles_[{documentTable, documentColumn}] = dataStyle;
}

std::string QueryCatalog::dataStyle(const std::string& documentTable,
                                    const std::string& documentColumn) const {
    const auto found = dataStyles_.find({documentTable, documentColumn});
    return found == dataStyles_.end() ? std::string() : found->second;
}

} // namespace varrowmere
