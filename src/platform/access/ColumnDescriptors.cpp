#include "ColumnDescriptors.h"

#include "JetText.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace varrowmere {

namespace {

constexpr size_t ContinuationHeader = 8; // a continuation page's own header
constexpr unsigned MaxDefinitionPages = 64;
constexpr uint32_t MaxRealIndexes = 1000;

unsigned u16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool readPage(MdbHandle* mdb, unsigned long page, std::vector<uint8_t>& out) {
    const size_t size = static_cast<size_t>(mdb->fmt->pg_size);
    out.resize(size);
    const off_t at = static_cast<off_t>(page) * static_cast<off_t>(size);
    // pread leaves the stream's position alone; libmdb seeks before each of its reads anyway.
    return ::pread(::fileno(mdb->f->stream), out.data(), size, at) == static_cast<ssize_t>(size) &&
           out[0] == MDB_PAGE_TABLE;
}

// The definition: the first page whole, then each continuation page after its header. Empty
// when a page of it cannot be read.
std::vector<uint8_t> readDefinition(MdbHandle* mdb, unsigned long definitionPage) {
    std::vector<uint8_t> definition, page;
    unsigned long next = definitionPage;
    for (unsigned n = 0; next != 0 && n < MaxDefinitionPages; ++n) {
        if (!readPage(mdb, next, page)) return {};
        definition.insert(definition.end(), page.begin() + (n == 0 ? 0 : ContinuationHeader),
                          page.end());
        next = u32(page.data() + 4);
    }
    return definition;
}

// Where the column descriptors of a definition start and how many there are (the layout's
// offsets are the format's: Jet 3 and Jet 4 differ); false when they do not fit in it.
bool findDescriptors(const MdbFormatConstants& format, const std::vector<uint8_t>& definition,
                     size_t& start, unsigned& columns) {
    const size_t header = format.tab_cols_start_offset;
    if (definition.size() < header) return false;
    columns = u16(definition.data() + format.tab_num_cols_offset);
    const uint32_t realIndexes = u32(definition.data() + format.tab_num_ridxs_offset);
    if (realIndexes > MaxRealIndexes) return false;
    start = header + size_t(realIndexes) * format.tab_ridx_entry_size;
    return start + size_t(columns) * format.tab_col_entry_size <= definition.size();
}

} // namespace

std::map<unsigned, ColumnDescriptor> readColumnDescriptors(MdbHandle* mdb,
                                                            unsigned long definitionPage) {
    std::map<unsigned, ColumnDescriptor> descriptors;
    if (!mdb || mdb->f->jet_version == MDB_VER_JET3) return descriptors;
    const std::vector<uint8_t> definition = readDefinition(mdb, definitionPage);
    size_t start = 0;
    unsigned columns = 0;
    if (!findDescriptors(*mdb->fmt, definition, start, columns)) return {};
    for (unsigned i = 0; i < columns; ++i) {
        const uint8_t* d = definition.data() + start + size_t(i) * mdb->fmt->tab_col_entry_size;
        ColumnDescriptor c;
        c.typeCode = d[0];
        c.flags = d[15];
        c.extendedFlags = d[16];
        c.length = u16(d + 23);
        c.complexId = u32(d + 11);
        descriptors[u16(d + 5)] = c;
    }
    return descriptors;
}

std::map<unsigned, std::string> readColumnNames(MdbHandle* mdb, unsigned long definitionPage) {
    std::map<unsigned, std::string> names;
    if (!mdb) return names;
    const bool jet3 = mdb->f->jet_version == MDB_VER_JET3;
    const MdbFormatConstants& format = *mdb->fmt;
    const std::vector<uint8_t> definition = readDefinition(mdb, definitionPage);
    size_t start = 0;
    unsigned columns = 0;
    if (!findDescriptors(format, definition, start, columns)) return {};
    // The names follow the descriptors, in the same order: a length (one byte in Jet 3, two
    // in Jet 4), then the name's bytes.
    size_t at = start + size_t(columns) * format.tab_col_entry_size;
    const size_t lengthBytes = jet3 ? 1 : 2;
    std::string name;
    for (unsigned i = 0; i < columns; ++i) {
        if (at + lengthBytes > definition.size()) return {};
        const size_t length = jet3 ? definition[at] : u16(definition.data() + at);
        at += lengthBytes;
        if (at + length > definition.size()) return {};
        if (jet3)
            decodeJet3Text(definition.data() + at, length, mdb->f->code_page, name);
        else
            decodeJet4Text(definition.data() + at, length, name);
        at += length;
        const uint8_t* d = definition.data() + start + size_t(i) * format.tab_col_entry_size;
        // libmdb reads the column number as one byte (Jet 3 keeps no more); so does this.
        names[d[format.col_num_offset]] = name;
    }
    return names;
}

void useStoredColumnNames(MdbHandle* mdb, unsigned long definitionPage, MdbTableDef& table) {
    if (!table.columns) return;
    const std::map<unsigned, std::string> names = readColumnNames(mdb, definitionPage);
    for (guint i = 0; i < table.columns->len; ++i) {
        auto& column = *static_cast<MdbColumn*>(g_ptr_array_index(table.columns, i));
        const auto found = names.find(static_cast<unsigned>(column.col_num));
        // A name of at most 64 characters always fits; one that does not is damage, and
        // libmdb's reading stays.
        if (found == names.end() || found->second.size() >= sizeof column.name) continue;
        g_strlcpy(column.name, found->second.c_str(), sizeof column.name);
    }
}

} // namespace varrowmere
