/*
 * Turns a caught exception into what a run reports about it: its fault kind, its message and, for
 * a rejected statement, the table rule it broke. It also gives fault kinds and file outcomes their
 * short names. Each classifier rethrows the stored exception and lets its catch clauses sort it,
 * so `error` must hold an exception; rethrowing an empty pointer is undefined.
 */
#include "convert/run/Outcome.h"

#include "convert/design/SourceDatabase.h"
#include "convert/values/Value.h"

namespace varrowmere {

FaultKind faultKindOf(const std::exception_ptr& error) {
    try {
        // Clauses are tried top to bottom and the first match wins, so a class must stay above any
        // base class it derives from, or it is reported with the base's kind. No thrown type maps
        // to TableNotCarried.
        std::rethrow_exception(error);
    } catch (const SourceRefused&) {
        return FaultKind::SourceRefused;
    } catch (const DamagedSourceError&) {
        return FaultKind::TableDamaged;
    } catch (const SourceError&) {
        return FaultKind::SourceUnreadable;
    } catch (const ValueError&) {
        return FaultKind::ValueLost;
    } catch (const SqlError&) {
        return FaultKind::StatementRejected;
    } catch (const EngineError&) {
        return FaultKind::EngineUnavailable;
    } catch (const TargetRefused&) {
        return FaultKind::TargetRefused;
    } catch (const DocumentError&) {
        return FaultKind::DocumentFailed;
    } catch (...) {
        return FaultKind::Internal;
    }
}

std::string causeOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

BrokenRule brokenRuleOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const SqlError& e) {
        return e.brokenRule();
    } catch (...) {
        return BrokenRule::None;
    }
}

// RunReport turns these names into report keys by replacing blanks with dashes, so changing a name
// changes the JSON.
const char* faultKindName(FaultKind kind) {
    switch (kind) {
    case FaultKind::SourceUnreadable: return "source unreadable";
    case FaultKind::SourceRefused: return "source refused";
    case FaultKind::TableDamaged: return "table damaged";
    case FaultKind::TableNotCarried: return "table not carried";
    case FaultKind::ValueLost: return "value lost";
    case FaultKind::StatementRejected: return "statement rejected";
    case FaultKind::DocumentFailed: return "document failed";
    case FaultKind::EngineUnavailable: return "engine unavailable";
    case FaultKind::TargetRefused: return "target refused";
    case FaultKind::Internal: return "internal";
    }
    // Reached only by a value outside the enumerators.
    return "internal";
}

const char* fileOutcomeName(FileOutcome outcome) {
    switch (outcome) {
    case FileOutcome::Converted: return "converted";
    case FileOutcome::ConvertedWithNotes: return "converted with notes";
    case FileOutcome::Damaged: return "damaged";
    case FileOutcome::Refused: return "refused";
    case FileOutcome::Failed: return "failed";
    case FileOutcome::Skipped: return "skipped";
    case FileOutcome::Stopped: return "stopped";
    }
    return "failed";
}

} // namespace varrowmere
