#include "MdbRowSource.h"

#include "FieldProperties.h"
#include "MdbCatalog.h"

#include <algorithm>
#include <map>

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
    rowsRead_ = 0;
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

void MdbRowSource::decodeRow(bool surveyOnly) {
    if (!layout_.crack(rowBytes_, rowLength_)) fail("a row is damaged");
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (surveyOnly && !surveyed(columns_[i])) continue;
        const std::string problem =
            decoder_.decode(columns_[i], layout_.span(i), rowBytes_, row_[i]);
        if (!problem.empty()) fail(problem + " (field '" + columns_[i].field.name + "')");
    }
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
            decodeRow(true);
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
    // The row count the definition records is not compared with the rows found: files that
    // read whole in Access record fewer rows than they hold. Lost pages show in the page map.
    if (!nextStoredRow()) {
        atEnd_ = true;
        return;
    }
    decodeRow(false);
    ++rowsRead_;
}

} // namespace varrowmere
