/*
 * Turns Access's two numberings of a query's kind into QueryKind: the catalog entry's flag bits
 * and the TYPE part's flag. Gives each kind its name and builds a SavedQuery, whose catalog kind
 * its TYPE part may refine.
 */
#include "convert/jetsql/SavedQuery.h"

namespace varrowmere {

QueryKind queryKindOfFlags(uint32_t objectFlags) {
    // The mask keeps bits 4 to 7: flags 0x38 give 48, an Update query, and bit 0x08 marks it
    // hidden. 144 and above give Unknown.
    switch (objectFlags & QueryKindFlagMask) {
    case 0: return QueryKind::Select;
    case 16: return QueryKind::Crosstab;
    case 32: return QueryKind::Delete;
    case 48: return QueryKind::Update;
    case 64: return QueryKind::Append;
    case 80: return QueryKind::MakeTable;
    case 96: return QueryKind::DataDefinition;
    case 112: return QueryKind::PassThrough;
    case 128: return QueryKind::Union;
    default: return QueryKind::Unknown;
    }
}

QueryKind queryKindOfTypeFlag(int typeFlag) {
    // Indexed by the TYPE flag, an order unlike the catalog bits: 4 gives Update, 5 Delete, and 0,
    // a negative or anything past 9 gives Unknown.
    static constexpr QueryKind byFlag[] = {
        QueryKind::Unknown, QueryKind::Select,         QueryKind::MakeTable,
        QueryKind::Append,  QueryKind::Update,         QueryKind::Delete,
        QueryKind::Crosstab, QueryKind::DataDefinition, QueryKind::PassThrough,
        QueryKind::Union,
    };
    if (typeFlag < 0 || typeFlag >= int(std::size(byFlag))) return QueryKind::Unknown;
    return byFlag[typeFlag];
}

const char* queryKindName(QueryKind kind) {
    switch (kind) {
    case QueryKind::Select: return "SELECT";
    case QueryKind::Crosstab: return "CROSS_TAB";
    case QueryKind::Delete: return "DELETE";
    case QueryKind::Update: return "UPDATE";
    case QueryKind::Append: return "APPEND";
    case QueryKind::MakeTable: return "MAKE_TABLE";
    case QueryKind::DataDefinition: return "DATA_DEFINITION";
    case QueryKind::PassThrough: return "PASSTHROUGH";
    case QueryKind::Union: return "UNION";
    case QueryKind::Unknown: break;
    }
    return "UNKNOWN";
}

bool isSelectLike(QueryKind kind) {
    return kind == QueryKind::Select || kind == QueryKind::Crosstab || kind == QueryKind::Union;
}

SavedQuery makeSavedQuery(std::string name, uint32_t objectFlags, std::vector<QueryPart> parts) {
    SavedQuery query;
    query.name = std::move(name);
    query.hidden = (objectFlags & HiddenQueryFlag) != 0;
    query.kind = queryKindOfFlags(objectFlags);
    // Only a catalog Select is refined. The first TYPE part decides: a missing flag reads as 1
    // (Select), and an unknown flag keeps Select.
    if (query.kind == QueryKind::Select) {
        // A select entry whose parts say otherwise is what the parts say.
        for (const QueryPart& part : parts) {
            if (part.attribute != int(QueryPartKind::Type)) continue;
            const QueryKind typed = queryKindOfTypeFlag(part.flag.value_or(1));
            if (typed != QueryKind::Unknown) query.kind = typed;
            break;
        }
    }
    // Moved only after the scan, which reads the parts in place.
    query.parts = std::move(parts);
    return query;
}

} // namespace varrowmere
