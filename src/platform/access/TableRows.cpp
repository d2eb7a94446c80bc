#include "TableRows.h"

#include "ByteCursor.h"
#include "FieldProperties.h"
#include "UsageMap.h"

#include <algorithm>
#include <map>
#include <optional>

namespace varrowmere {

namespace {

constexpr size_t DataPageOwnerAt = 4;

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

std::vector<JetColumn> columnsOf(const TableDefinition& definition, const JetFile& file,
                                 const std::string& properties) {
    const bool jet3 = file.jet3();
    std::vector<JetColumn> columns;
    const auto fieldProperties = parseFieldProperties(properties, file.codePage());
    for (const ColumnDefinition& column : definition.columns)
        columns.push_back(
            JetColumn::from(column, jet3, resultTypeOf(fieldProperties, column.name)));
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
    return c.jetType == JetType::DateTime || (c.calculated && c.jetType == JetType::Decimal);
}

} // namespace

TableRows::TableRows(SharedJetFile file, std::string name, TableDefinition definition,
                     const std::string& properties)
    : file_(std::move(file)), name_(std::move(name)), definition_(std::move(definition)),
      dataPages_(readUsageMap(*file_, definition_.usageMap, name_)),
      columns_(columnsOf(definition_, *file_, properties)),
      layout_(placesOf(columns_), file_->jet3()), decoder_(*file_) {
    fields_.reserve(columns_.size());
    for (const auto& c : columns_)
        fields_.push_back(c.field);
    row_.resize(columns_.size());
    surveyColumns();
    rewind();
    moveNext();
}

void TableRows::fail(const std::string& why) const {
    throw DamagedSourceError("Cannot read table '" + name_ + "' of '" + file_->path() +
                             "': " + why + ".");
}

void TableRows::rewind() {
    nextPage_ = 0;
    onPage_ = false;
    nextRowOnPage_ = 0;
    storedRow_ = 0;
    faults_.clear();
    atEnd_ = false;
}

bool TableRows::nextDataPage() {
    if (nextPage_ >= dataPages_.size()) return false;
    const uint32_t number = dataPages_[nextPage_++];
    if (!file_->readPage(number, page_))
        fail("its page " + std::to_string(number) + " cannot be read");
    // Every page the map names is a data page of this table (mdb-reader refuses anything else
    // too): a zeroed or overwritten page is found here.
    if (page_[0] != DataPageKind || le32(page_.data() + DataPageOwnerAt) != definition_.page)
        fail("its page " + std::to_string(number) + " is not one of its data pages");
    return true;
}

bool TableRows::nextStoredRow() {
    for (;;) {
        if (!onPage_) {
            if (!nextDataPage()) return false;
            onPage_ = true;
            nextRowOnPage_ = 0;
        }
        const unsigned row = nextRowOnPage_++;
        const size_t countAt = file_->format().rowCountAt;
        if (row >= file_->rowCountOf(page_)) {
            onPage_ = false;
            continue;
        }
        // Deleted rows (and the rows moved rows now live in, which carry the same flag) are
        // passed over before their place is looked at: Access leaves them pointing anywhere,
        // the page's end included.
        if (le16(page_.data() + countAt + 2 + 2 * row) & RowDeleted) continue;
        ++storedRow_;
        const auto place = file_->rowOnPage(page_, row);
        if (!place) {
            skipRow("its place on its page is damaged");
            continue;
        }
        rowBytes_ = page_.data() + place->start;
        rowLength_ = place->end - place->start;
        if (place->moved && !followMovedRow()) continue;
        return true;
    }
}

bool TableRows::followMovedRow() {
    // The row holds where it now lives: its row number, then its page (3 bytes).
    const uint32_t target = rowLength_ >= 4 ? le32(rowBytes_) : 0;
    std::optional<RowPlace> place;
    if ((target >> 8) != 0 && file_->readPage(target >> 8, movedPage_) &&
        movedPage_[0] == DataPageKind)
        place = file_->rowOnPage(movedPage_, target & 0xFF);
    if (!place || place->moved) {
        skipRow("it was moved and cannot be found");
        return false;
    }
    rowBytes_ = movedPage_.data() + place->start;
    rowLength_ = place->end - place->start;
    return true;
}

void TableRows::skipRow(const std::string& why) {
    faults_.push_back({ReadFault::Loss::Row, storedRow_, -1, "a row cannot be read: " + why});
}

bool TableRows::decodeRow(bool surveyOnly) {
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

void TableRows::surveyColumns() {
    // Dates: until each has shown a time of day. Calculated Decimals, which keep a scale per
    // value: every value, for the most digits before and after the point.
    size_t openDates = 0;
    bool decimals = false;
    for (const auto& c : columns_) {
        openDates += c.jetType == JetType::DateTime;
        decimals = decimals || (surveyed(c) && c.jetType == JetType::Decimal);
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
                    v.date.hasTimeOfDay() && columns_[i].jetType == JetType::DateTime) {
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
        if (!columns_[i].calculated || columns_[i].jetType != JetType::Decimal) continue;
        fields_[i].precision = digits[i].first + digits[i].second;
        fields_[i].scale = digits[i].second;
        columns_[i].field = fields_[i];
    }
}

void TableRows::describeColumn(size_t i, const Field& field) {
    columns_.at(i).field = field;
    fields_.at(i) = field;
    // The first row was decoded with the old description: read it again.
    rewind();
    moveNext();
}

void TableRows::moveNext() {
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
