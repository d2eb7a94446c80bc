/*
 * Records the document's names for renamed tables and fields under lower-cased source names, and
 * maps a query's names through them. table() and column() lower-case what they look up and return
 * the given name unchanged when nothing matches; reference() applies both to a dotted reference.
 */
#include "convert/jetsql/RenamedNames.h"

#include <cctype>

namespace varrowmere {

namespace {

// Folds byte by byte through unsigned char, so only single-byte letters change: "Orders" and
// "ORDERS" both become "orders".
std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void RenamedNames::addTable(const std::string& source, const std::string& document) {
    // Only a changed name is stored, and this compare keeps case, so a rename that changes only
    // letter case is still stored.
    if (source != document) tables_[lower(source)] = document;
}

void RenamedNames::addColumn(const std::string& table, const std::string& field,
                              const std::string& document) {
    if (field != document) columns_[lower(table)][lower(field)] = document;
}

std::string RenamedNames::table(const std::string& source) const {
    const auto found = tables_.find(lower(source));
    return found == tables_.end() ? source : found->second;
}

std::string RenamedNames::column(const std::string& qualifier, const std::string& field) const {
    const std::string key = lower(field);
    if (!qualifier.empty()) {
        const auto table = columns_.find(lower(qualifier));
        if (table != columns_.end()) {
            const auto found = table->second.find(key);
            return found == table->second.end() ? field : found->second;
        }
        if (tables_.count(lower(qualifier))) return field; // a table none of whose fields changed
    }
    // No qualifier, or an alias: the field as renamed in any table (names are cut the same way
    // in every table unless two cuts meet).
    for (const auto& [table, fields] : columns_) {
        // columns_ runs in order of lower-cased table name, so when two tables renamed the same
        // field differently, the alphabetically first table wins.
        const auto found = fields.find(key);
        if (found != fields.end()) return found->second;
    }
    return field;
}

std::vector<std::string> RenamedNames::reference(const std::vector<std::string>& parts) const {
    if (parts.empty() || empty()) return parts;
    std::vector<std::string> out = parts;
    if (parts.size() == 1) {
        if (parts[0] != "*") out[0] = column({}, parts[0]);
        return out;
    }
    // Only the last two parts are used. The field is looked up under the source qualifier, because
    // columns_ is keyed by source names; e.g. {"t","f"}, with t named "T" and its f named "g",
    // becomes {"T","g"}.
    const std::string& qualifier = parts[parts.size() - 2];
    if (parts.back() != "*") out.back() = column(qualifier, parts.back());
    out[parts.size() - 2] = table(qualifier);
    return out;
}

} // namespace varrowmere
