#include "MdbRowSource.h"

#include "FieldProperties.h"
#include "MdbCatalog.h"

#include <algorithm>
#include <map>
#include <optional>

#include <cstring>

namespace varrowmere {

namespace {

constexpr unsigned RowDeleted = 0x8000;
constexpr unsigned RowMoved = 0x4000; // the row holds only a reference to where it now lives
constexpr unsigned RowOffsetMask = 0x1FFF;

unsigned u16(const uint8_t* p) {
    return p[0] | p[1] << 8;
}
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Where row `row` (below the page's row count) of a data page lies: from its offset to the
// offset of the row before it (row 0 ends at the page's end), after the page's table of
// offsets. Empty when the offsets cannot be such a place.
std::optional<RowPlace> rowOnPage(const uint8_t* page, size_t size, size_t countAt, unsigned row) {
    const size_t rows = u16(page + countAt);
    const size_t offsetsEnd = countAt + 2 + 2 * rows;
    if (offsetsEnd > size) return std::nullopt;
    const unsigned raw = u16(page + countAt + 2 + 2 * row);
    const size_t start = raw & RowOffsetMask;
    const size_t end = row == 0 ? size : u16(page + countAt + 2 * row) & RowOffsetMask;
    if (start < offsetsEnd || start >= end || end > size) return std::nullopt;
    return RowPlace{start, end, (raw & RowMoved) != 0};
}

std::vector<ColumnPlace> placesOf(const std::vector<JetColumn>& columns) {
    std::vector<ColumnPlace> places;
    places.reserve(columns.size());
    for (const auto& c : columns)
        places.push_back(c.place);
    return places;
}

// The kind of a calculated field's results: its "ResultType" property (one byte); 0 unknown.
int resultTypeOf(const std::map<std::string, std::map<std::string, std::string>>& properties,
                 const std::string& field) {
    const auto block = properties.find(field);
    if (block == properties.end()) return 0;
    const auto type = block->second.find("ResultType");
    if (type == block->second.end() || type->second.empty()) return 0;
    return static_cast<uint8_t>(type->second[0]);
}

std::vector<JetColumn> columnsOf(MdbTableDef& table, bool jet3, MdbHandle* mdb,
                                 unsigned long definitionPage, const std::string& properties) {
    std::vector<JetColumn> columns;
    if (!table.columns) return columns;
    const auto descriptors = readColumnDescriptors(mdb, definitionPage);
    const auto fieldProperties = parseFieldProperties(properties);
    for (guint i = 0; i < table.columns->len; ++i) {
        const auto& column = *static_cast<MdbColumn*>(g_ptr_array_index(table.columns, i));
        const auto found = descriptors.find(static_cast<unsigned>(column.col_num));
        columns.push_back(JetColumn::from(column, jet3,
                                          found == descriptors.end() ? nullptr : &found->second,
                                          resultTypeOf(fieldProperties, column.name)));
    }
    return columns;
}

// Digits of a decimal text: before the point (at least one) and after it.
std::pair<int, int> digitsOf(const std::string& decimal) {
    const size_t point = decimal.find('.');
    const size_t signs = !decimal.empty() && decimal[0] == '-' ? 1 : 0;
    const size_t whole = (point == std::string::npos ? decimal.size() : point) - signs;
    const size_t fraction = point == std::string::npos ? 0 : decimal.size() - point - 1;
    return {static_cast<int>(whole), static_cast<int>(fraction)};
}

// Columns whose description needs a look at their values first.
bool surveyed(const JetColumn& c) {
    return c.jetType == MDB_DATETIME || (c.calculated && c.jetType == MDB_NUMERIC);
}

} // namespace

MdbRowSource::MdbRowSource(SharedMdbHandle mdb, std::unique_ptr<MdbCatalogEntry> entry,
                           MdbTableDefPtr table, std::string path, bool jet3,
                           const std::string& properties)
    : mdb_(std::move(mdb)), entry_(std::move(entry)), table_(std::move(table)),
      path_(std::move(path)),
      columns_(columnsOf(*table_, jet3, mdb_.get(), entry_->table_pg, properties)),
      layout_(placesOf(columns_), jet3),
      decoder_(mdb_.get(), jet3, mdb_->f->code_page) {
    fields_.reserve(columns_.size());
    for (const auto& c : columns_)
        fields_.push_back(c.field);
    row_.resize(columns_.size());
    recordCount_ = table_->num_rows;
    pageCount_ = MdbCatalog::pageCount(mdb_.get());
    surveyColumns();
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
    storedRow_ = 0;
    faults_.clear();
    atEnd_ = false;
}

bool MdbRowSource::nextDataPage() {
    MdbHandle* mdb = mdb_.get();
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
    // Every page the map names is a data page of this table (mdb-reader refuses anything else
    // too): a zeroed or overwritten page is found here.
    if (mdb->pg_buf[0] != MDB_PAGE_DATA ||
        static_cast<guint32>(mdb_get_int32(mdb->pg_buf, 4)) != table_->entry->table_pg)
        fail("its page " + std::to_string(next) + " is not one of its data pages");
    return true;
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
        const auto size = static_cast<size_t>(mdb->fmt->pg_size);
        const auto countAt = static_cast<size_t>(mdb->fmt->row_count_offset);
        const unsigned row = nextRowOnPage_++;
        if (row >= u16(mdb->pg_buf + countAt)) {
            onPage_ = false;
            continue;
        }
        // Deleted rows (and the rows moved rows now live in, which carry the same flag) are
        // passed over before their place is looked at: Access leaves them pointing anywhere,
        // the page's end included.
        if (u16(mdb->pg_buf + countAt + 2 + 2 * row) & RowDeleted) continue;
        ++storedRow_;
        const auto place = rowOnPage(mdb->pg_buf, size, countAt, row);
        if (!place) {
            skipRow("its place on its page is damaged");
            continue;
        }
        rowBytes_ = mdb->pg_buf + place->start;
        rowLength_ = place->end - place->start;
        if (place->moved && !followMovedRow()) continue;
        return true;
    }
}

bool MdbRowSource::followMovedRow() {
    MdbHandle* mdb = mdb_.get();
    // The row holds where it now lives: its row number, then its page (3 bytes).
    const uint32_t target = rowLength_ >= 4 ? u32(rowBytes_) : 0;
    const auto size = static_cast<size_t>(mdb->fmt->pg_size);
    const auto countAt = static_cast<size_t>(mdb->fmt->row_count_offset);
    const unsigned long page = target >> 8;
    std::optional<RowPlace> place;
    if (page != 0 && page < pageCount_ && mdb_read_alt_pg(mdb, page) == mdb->fmt->pg_size &&
        mdb->alt_pg_buf[0] == MDB_PAGE_DATA && (target & 0xFF) < u16(mdb->alt_pg_buf + countAt))
        place = rowOnPage(mdb->alt_pg_buf, size, countAt, target & 0xFF);
    if (!place || place->moved) {
        skipRow("it was moved and cannot be found");
        return false;
    }
    movedRow_.assign(mdb->alt_pg_buf + place->start, mdb->alt_pg_buf + place->end);
    rowBytes_ = movedRow_.data();
    rowLength_ = movedRow_.size();
    return true;
}

void MdbRowSource::skipRow(const std::string& why) {
    faults_.push_back({ReadFault::Loss::Row, storedRow_, -1, "a row cannot be read: " + why});
}

bool MdbRowSource::decodeRow(bool surveyOnly) {
    if (!layout_.crack(rowBytes_, rowLength_)) {
        skipRow("its fields do not fit in it");
        return false;
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (surveyOnly && !surveyed(columns_[i])) continue;
        const std::string problem =
            decoder_.decode(columns_[i], layout_.span(i), rowBytes_, row_[i]);
        if (problem.empty()) continue;
        row_[i].setNull();
        faults_.push_back({ReadFault::Loss::Value, storedRow_, static_cast<int>(i), problem});
    }
    return true;
}

void MdbRowSource::surveyColumns() {
    // Dates: until each has shown a time of day. Calculated Decimals, which keep a scale per
    // value: every value, for the most digits before and after the point.
    size_t openDates = 0;
    bool decimals = false;
    for (const auto& c : columns_) {
        openDates += c.jetType == MDB_DATETIME;
        decimals = decimals || (surveyed(c) && c.jetType == MDB_NUMERIC);
    }
    if (openDates == 0 && !decimals) return;
    std::vector<std::pair<int, int>> digits(columns_.size(), {1, 0});
    rewind();
    try {
        while ((openDates > 0 || decimals) && nextStoredRow()) {
            if (!decodeRow(true)) continue;
            for (size_t i = 0; i < columns_.size(); ++i) {
                const Value& v = row_[i];
                if (v.kind == Value::Kind::DateTime && !fields_[i].hasTimeOfDay &&
                    v.date.hasTimeOfDay() && columns_[i].jetType == MDB_DATETIME) {
                    fields_[i].hasTimeOfDay = true;
                    --openDates;
                }
                if (v.kind == Value::Kind::Decimal && columns_[i].calculated) {
                    const auto [whole, fraction] = digitsOf(v.text);
                    digits[i].first = std::max(digits[i].first, whole);
                    digits[i].second = std::max(digits[i].second, fraction);
                }
            }
        }
    } catch (const SourceError&) {
        // Damage is met again, and reported, when the rows are read; the rows before it
        // still count.
    }
    faults_.clear(); // met again, and reported, when the rows are read
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!columns_[i].calculated || columns_[i].jetType != MDB_NUMERIC) continue;
        fields_[i].precision = digits[i].first + digits[i].second;
        fields_[i].scale = digits[i].second;
        columns_[i].field = fields_[i];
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
    faults_.clear();
    // The row count the definition records is not compared with the rows found: files that
    // read whole in Access record fewer rows than they hold. Lost pages show in the page map.
    for (;;) {
        if (!nextStoredRow()) {
            atEnd_ = true;
            return;
        }
        if (decodeRow(false)) return;
    }
}

} // namespace varrowmere
