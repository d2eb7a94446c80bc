#include "MdbRowSource.h"

#include "MdbCatalog.h"

#include <cstring>

namespace varrowmere {

namespace {

constexpr int RowDeleted = 0x8000;
constexpr int RowMoved = 0x4000; // the row holds only a reference to where it now lives
constexpr int RowOffsetMask = 0x1FFF;

std::vector<ColumnPlace> placesOf(const std::vector<JetColumn>& columns) {
    std::vector<ColumnPlace> places;
    places.reserve(columns.size());
    for (const auto& c : columns)
        places.push_back(c.place);
    return places;
}

std::vector<JetColumn> columnsOf(MdbTableDef& table, bool jet3, MdbHandle* mdb,
                                 unsigned long definitionPage) {
    std::vector<JetColumn> columns;
    if (!table.columns) return columns;
    const auto descriptors = readColumnDescriptors(mdb, definitionPage);
    for (guint i = 0; i < table.columns->len; ++i) {
        const auto& column = *static_cast<MdbColumn*>(g_ptr_array_index(table.columns, i));
        const auto found = descriptors.find(static_cast<unsigned>(column.col_num));
        columns.push_back(JetColumn::from(column, jet3,
                                          found == descriptors.end() ? nullptr : &found->second));
    }
    return columns;
}

} // namespace

MdbRowSource::MdbRowSource(SharedMdbHandle mdb, std::unique_ptr<MdbCatalogEntry> entry,
                           MdbTableDefPtr table, std::string path, bool jet3)
    : mdb_(std::move(mdb)), entry_(std::move(entry)), table_(std::move(table)),
      path_(std::move(path)), columns_(columnsOf(*table_, jet3, mdb_.get(), entry_->table_pg)), layout_(placesOf(columns_), jet3),
      decoder_(mdb_.get(), jet3, mdb_->f->code_page) {
    fields_.reserve(columns_.size());
    for (const auto& c : columns_)
        fields_.push_back(c.field);
    row_.resize(columns_.size());
    recordCount_ = table_->num_rows;
    pageCount_ = MdbCatalog::pageCount(mdb_.get());
    findTimesOfDay();
    rewind();
    moveNext();
}

void MdbRowSource::fail(const std::string& why) const {
    throw DamagedSourceError("Cannot read table '" + std::string(table_->name) + "' of '" + path_ +
                      "': " + why + ".");
}

void MdbRowSource::rewind() {
    mdb_rewind_table(table_.get());
    onPage_ = false;
    nextRowOnPage_ = 0;
    rowsRead_ = 0;
    atEnd_ = false;
}

bool MdbRowSource::nextDataPage() {
    MdbHandle* mdb = mdb_.get();
    for (;;) {
        const gint32 next = mdb_map_find_next(mdb, static_cast<unsigned char*>(table_->usage_map),
                                              table_->map_sz, table_->cur_phys_pg);
        if (next < 0) fail("its page map is damaged");
        if (next == 0) return false;
        if (static_cast<uint64_t>(next) >= pageCount_)
            fail("its page " + std::to_string(next) + " lies past the end of the file (" +
                 std::to_string(pageCount_) + " pages)");
        if (mdb_read_pg(mdb, static_cast<unsigned long>(next)) != mdb->fmt->pg_size)
            fail("its page " + std::to_string(next) + " cannot be read");
        table_->cur_phys_pg = static_cast<guint32>(next);
        // The map may name pages that now belong to another table; those are passed over.
        if (mdb->pg_buf[0] == MDB_PAGE_DATA &&
            static_cast<guint32>(mdb_get_int32(mdb->pg_buf, 4)) == table_->entry->table_pg)
            return true;
    }
}

bool MdbRowSource::nextStoredRow() {
    MdbHandle* mdb = mdb_.get();
    for (;;) {
        if (!onPage_) {
            if (!nextDataPage()) return false;
            page_ = mdb->cur_pg;
            onPage_ = true;
            nextRowOnPage_ = 0;
        } else if (mdb_read_pg(mdb, page_) != mdb->fmt->pg_size) {
            // Another reader of this file moved the shared page buffer; bring our page back.
            fail("a data page cannot be read");
        }
        const unsigned rows = mdb_get_int16(mdb->pg_buf, mdb->fmt->row_count_offset);
        if (nextRowOnPage_ >= rows) {
            onPage_ = false;
            continue;
        }
        int start = 0;
        size_t length = 0;
        if (mdb_find_row(mdb, static_cast<int>(nextRowOnPage_++), &start, &length) != 0) {
            // Access leaves the slots of deleted rows pointing anywhere.
            if (start & RowDeleted) continue;
            fail("a data page is damaged");
        }
        if (length == 0 || (start & RowDeleted)) continue;
        rowBytes_ = mdb->pg_buf + (start & RowOffsetMask);
        rowLength_ = length;
        if (start & RowMoved) {
            if (length < 4) fail("a moved row is damaged");
            uint32_t target = 0;
            std::memcpy(&target, rowBytes_, 4);
            void* page = nullptr;
            int movedStart = 0;
            size_t movedLength = 0;
            if (mdb_find_pg_row(mdb, static_cast<int>(target), &page, &movedStart, &movedLength) !=
                    0 ||
                static_cast<uint8_t*>(page)[0] != MDB_PAGE_DATA)
                fail("a moved row cannot be found");
            const auto* bytes = static_cast<const uint8_t*>(page) + movedStart;
            movedRow_.assign(bytes, bytes + movedLength);
            rowBytes_ = movedRow_.data();
            rowLength_ = movedRow_.size();
        }
        return true;
    }
}

void MdbRowSource::decodeRow(bool datesOnly) {
    if (!layout_.crack(rowBytes_, rowLength_)) fail("a row is damaged");
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (datesOnly && columns_[i].jetType != MDB_DATETIME) continue;
        const std::string problem =
            decoder_.decode(columns_[i], layout_.span(i), rowBytes_, row_[i]);
        if (!problem.empty()) fail(problem + " (field '" + columns_[i].field.name + "')");
    }
}

void MdbRowSource::findTimesOfDay() {
    size_t open = 0;
    for (const auto& c : columns_)
        open += c.jetType == MDB_DATETIME;
    if (open == 0) return;
    rewind();
    try {
        while (open > 0 && nextStoredRow()) {
            decodeRow(true);
            for (size_t i = 0; i < columns_.size(); ++i) {
                if (columns_[i].jetType != MDB_DATETIME || fields_[i].hasTimeOfDay) continue;
                if (!row_[i].isNull() && row_[i].date.hasTimeOfDay()) {
                    fields_[i].hasTimeOfDay = true;
                    --open;
                }
            }
        }
    } catch (const SourceError&) {
        // Damage is met again, and reported, when the rows are read; the rows before it
        // still count.
    }
}

void MdbRowSource::describeColumn(size_t i, const Field& field) {
    columns_.at(i).field = field;
    fields_.at(i) = field;
    // The first row was decoded with the old description (and other reads may have moved the
    // page buffer since): read it again.
    rewind();
    moveNext();
}

void MdbRowSource::moveNext() {
    if (atEnd_) return;
    if (!nextStoredRow()) {
        atEnd_ = true;
        // The definition records how many rows the table holds; fewer or more found means
        // pages are lost or damaged.
        if (countChecked_ && rowsRead_ != recordCount_)
            fail(std::to_string(rowsRead_) + " rows were found of the " +
                 std::to_string(recordCount_) + " the table records");
        return;
    }
    decodeRow(false);
    ++rowsRead_;
}

} // namespace varrowmere
