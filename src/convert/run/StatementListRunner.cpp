/*
 * Runs statement-list items in the target Statement: a saved query is only checked, with its
 * parameters made null, and any other item is executed. A range is split so that each saved query
 * is checked alone, between series of the other items. Items that ran are marked executed before
 * ran() hears of them, and an SqlError calls rejected() and is then rethrown.
 */
#include "convert/run/StatementListRunner.h"

#include "convert/run/QueryCarrier.h"

#include <string_view>
#include <vector>

namespace varrowmere {

Statement& StatementListRunner::target() const {
    if (!target_) throw DocumentError("No document is open.");
    return *target_;
}

void StatementListRunner::execute(int i) {
    try {
        // A saved query is checked as it will be stored; it changes nothing in the database.
        if (list_.kind(i) == StatementKind::Query)
            target().checkQuery(QueryCarrier::withParametersAsNull(list_.text(i)));
        else
            target().execute(list_.text(i));
    } catch (const SqlError&) {
        rejected();
        throw;
    }
    list_.setExecuted(i, true);
    ran(i);
}

void StatementListRunner::executeRange(int first, int last) {
    // Saved queries are checked one by one between the series of other statements.
    for (int i = first; i <= last; ++i) {
        if (list_.kind(i) != StatementKind::Query) continue;
        // With first 2, last 6 and a query at 4: the series 2–3 runs, then 4 alone, and first
        // moves to 5, so 5–6 runs as a series after the loop.
        if (i > first) executeSeries(first, i - 1);
        execute(i);
        first = i + 1;
    }
    if (first <= last) executeSeries(first, last);
}

void StatementListRunner::executeSeries(int first, int last) {
    Statement& statement = target();
    std::vector<std::string_view> texts;
    for (int i = first; i <= last; ++i)
        texts.emplace_back(list_.text(i));
    const Statement::SeriesOutcome outcome = statement.executeSeries(texts);
    // Only the leading outcome.ran items are marked; those after them stay unexecuted.
    for (size_t k = 0; k < outcome.ran; ++k) {
        const int i = first + static_cast<int>(k);
        list_.setExecuted(i, true);
        ran(i);
    }
    if (!outcome.failure) return;
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const SqlError&) {
        rejected();
        throw;
    }
}

} // namespace varrowmere
