/*
 * Checks each transferable value of a row against what the document's engine holds. Only when a
 * value fails is the row copied and the copy mended: non-finite reals, and dates that are out of
 * range or fall in HSQLDB's missing days, become Null with a reason. Timestamp ticks finer than
 * the engine keeps are cut off. The Nulls of the last row and the per-column cut counts feed
 * rowNotes() and tableNotes(), and a count kept over the whole table limits how many Nulls are
 * named one by one.
 */
#include "convert/values/HoldableValues.h"

#include "convert/values/SqlText.h"

#include <cmath>

namespace varrowmere {

namespace {

// Both engines hold the years 1 to 9999 (the range of an Access Date/Time Extended value).
constexpr int FirstYear = 1;
constexpr int LastYear = 9999;
// The 100-ns ticks a timestamp of the engine keeps as one: Firebird counts in 100
// microseconds, PostgreSQL in microseconds (and would round a finer fraction), HSQLDB keeps
// every tick.
int timestampTicks(SqlDialect dialect) {
    switch (dialect) {
    case SqlDialect::Firebird: return 1000;
    case SqlDialect::Postgres: return 10;
    default: return 1;
    }
}

bool isDateColumn(const ColumnMapping& column) {
    return column.form == ValueForm::Date || column.form == ValueForm::Timestamp;
}

// HSQLDB reads date literals in a calendar that is Julian up to 1582-10-04 and Gregorian from
// 1582-10-15: the ten days between do not exist there. Access counts in the Gregorian calendar
// throughout.
bool inHsqldbCalendarGap(const DateTime& d) {
    return d.year == 1582 && d.month == 10 && d.day >= 5 && d.day <= 14;
}

std::string dateText(const DateTime& d) {
    std::string text;
    sql::appendDateText(text, d);
    return text;
}

} // namespace

HoldableValues::HoldableValues(const TableSchema& schema) : schema_(schema) {
    for (size_t i = 0; i < schema.columns.size(); ++i)
        if (schema.columns[i].transferable()) fields_.push_back(i);
    // One counter per schema column, indexed like the schema, so that tableNotes can name each
    // field.
    cut_.assign(schema.columns.size(), 0);
}

std::string HoldableValues::whyNotHoldable(const ColumnMapping& column, const Value& v,
                                           SqlDialect dialect) {
    // Applies to a column of any form, unlike the date checks below.
    if ((v.kind == Value::Kind::Double || v.kind == Value::Kind::Single) && !std::isfinite(v.real))
        return std::isnan(v.real) ? "the value is not a number (NaN), which the database cannot "
                                    "hold"
                                  : "the value is infinite, which the database cannot hold";
    // A DateTime value in a column of any other form is left as it is.
    if (v.kind != Value::Kind::DateTime || !isDateColumn(column)) return {};
    if (v.date.year < FirstYear || v.date.year > LastYear)
        return "the date " + dateText(v.date) + " is outside the years " +
               std::to_string(FirstYear) + " to " + std::to_string(LastYear) +
               " that the database holds";
    if (dialect == SqlDialect::Hsqldb && inHsqldbCalendarGap(v.date))
        return "the date " + dateText(v.date) +
               " cannot be held by the database: its calendar has no such day (1582-10-05 to "
               "1582-10-14)";
    return {};
}

bool HoldableValues::needsChange(size_t field, const Value& v) const {
    switch (v.kind) {
    case Value::Kind::Double:
    case Value::Kind::Single:
        return !std::isfinite(v.real);
    case Value::Kind::DateTime: {
        const ColumnMapping& column = schema_.columns[field];
        if (!isDateColumn(column)) return false;
        // A finer fraction needs a change even when the date is otherwise holdable; a value in a
        // Date column is never cut, only made Null.
        if (column.form == ValueForm::Timestamp && v.date.tick % timestampTicks(schema_.dialect) != 0)
            return true;
        return !whyNotHoldable(column, v, schema_.dialect).empty();
    }
    default:
        return false;
    }
}

const Row& HoldableValues::holdable(const Row& row) {
    nulled_.clear();
    size_t first = 0;
    // Finds the first field that needs a change; a row with none is returned as it is, and no copy
    // is made.
    while (first < fields_.size() && !needsChange(fields_[first], row[fields_[first]]))
        ++first;
    if (first == fields_.size()) return row;
    copy_ = row;
    for (size_t k = first; k < fields_.size(); ++k) {
        const size_t field = fields_[k];
        Value& value = copy_[field];
        if (!needsChange(field, value)) continue;
        std::string why = whyNotHoldable(schema_.columns[field], value, schema_.dialect);
        // A reason outranks a cut: a timestamp that is both too fine and out of range becomes
        // Null.
        if (!why.empty()) {
            value.setNull();
            nulled_.push_back({field, std::move(why)});
        } else {
            // With Firebird's 1000, a tick count of 12345678 loses 678 and becomes 12345000, and
            // the field's cut count goes up by one.
            value.date.tick -= value.date.tick % timestampTicks(schema_.dialect);
            ++cut_[field];
        }
    }
    return copy_;
}

std::vector<std::string> HoldableValues::rowNotes(long long row, long long listed) {
    std::vector<std::string> notes;
    for (const NullValue& value : nulled_) {
        // The count runs over the whole table: with listed 100, only the first 100 Null values get
        // a sentence, though every one of them is counted.
        if (++nulledCount_ > listed) continue;
        notes.push_back("table \"" + schema_.name + "\", row " + std::to_string(row) +
                        ", field \"" + schema_.fields[value.field].name + "\": " + value.why +
                        "; written as Null");
    }
    return notes;
}

std::vector<std::string> HoldableValues::tableNotes(long long listed) const {
    std::vector<std::string> notes;
    // With 130 Nulls and listed 100 this reports 30 more; it matches only when listed is the same
    // value that was given to rowNotes.
    if (nulledCount_ > listed)
        notes.push_back("table \"" + schema_.name + "\": " + std::to_string(nulledCount_ - listed) +
                        " more values the database cannot hold were written as Null");
    for (size_t i = 0; i < cut_.size(); ++i) {
        if (cut_[i] == 0) continue;
        notes.push_back("table \"" + schema_.name + "\", field \"" + schema_.fields[i].name +
                        "\": " + std::to_string(cut_[i]) +
                        (cut_[i] == 1 ? " value has" : " values have") +
                        " a fraction of a second finer than the " +
                        (schema_.dialect == SqlDialect::Postgres ? "microsecond a PostgreSQL"
                                                                 : "100 microseconds a Firebird") +
                        " timestamp holds; the rest of the fraction is cut");
    }
    return notes;
}

} // namespace varrowmere
