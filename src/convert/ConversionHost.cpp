/*
 * Keeps a preview run's tally under a mutex so that statements run or rejected while the preview
 * is shown are counted together; result returns a copy of the tally with the user's decision set
 * on it.
 */
#include "ConversionHost.h"

namespace varrowmere {

PreviewResult PreviewRun::result(PreviewDecision decision) const {
    const std::lock_guard lock(mutex_);
    PreviewResult result = tally_;
    result.decision = decision;
    return result;
}

void PreviewRun::ran(int i) {
    const StatementList& list = statements();
    const std::lock_guard lock(mutex_);
    if (list.kind(i) == StatementKind::Row) ++tally_.rowsRun;
    if (list.kind(i) == StatementKind::Query) tally_.queriesRun[list.queryName(i)] = list.text(i);
    if (list.kind(i) == StatementKind::Definition) tally_.definitionsRun.push_back(i);
}

void PreviewRun::rejected() {
    const std::lock_guard lock(mutex_);
    ++tally_.statementsRejected;
}

} // namespace varrowmere
