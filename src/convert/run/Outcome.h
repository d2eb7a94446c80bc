#pragma once
// What a conversion run tells its host about failures and files: a fault has a kind and a
// place; each file ends with one outcome.

#include "convert/run/BaseDocument.h"

#include <exception>
#include <string>

namespace varrowmere {

// What failed, as the type of what was thrown tells it.
enum class FaultKind {
    SourceUnreadable,  // the Access file cannot be opened or read (missing, no permission)
    SourceRefused,     // not an Access file, or protected by a password or encrypted
    TableDamaged,      // a table's definition, page map or rows cannot be read
    TableNotCarried,   // a table with no field the document can hold
    ValueLost,         // one value cannot be read, or the document's column cannot take it
    StatementRejected, // the document's engine refused a statement (see Fault::rule)
    DocumentFailed,    // the document cannot be written: disk full, file I/O, connection lost
    EngineUnavailable, // the database engine cannot start: no document of the run is written
    TargetRefused,     // the document's path is one of the run's sources, or not a document
    Internal,          // anything else: a fault of this program
};

// How one file of the run ended.
enum class FileOutcome {
    Converted,          // the document is written with everything the file holds
    ConvertedWithNotes, // written, with values, statements, design or (skipped in the preview)
                        // tables left out and reported
    Damaged,            // written, but the file is damaged: tables or rows could not be read
    Refused,            // not converted: not an Access file, or protected by a password
    Failed,             // not converted: unreadable, or its document could not be written
    Skipped,            // not converted: Skip File in its preview, or the entry left the list
    Stopped,            // the run stopped within this file: no document
};

// One fault met during a run, and where.
struct Fault {
    FaultKind kind = FaultKind::Internal;
    std::string cause;     // what went wrong, as the component that failed said it
    std::string file;      // the Access file being converted; empty before the first
    std::string table;     // the table being converted; empty outside a table
    long long row = 0;     // the row of that table (from 1); 0 when not about a row
    std::string field;     // the field whose value was lost; empty otherwise
    std::string statement; // the statement that was rejected; empty otherwise
    // With StatementRejected: the rule of the table the statement would have broken.
    BrokenRule rule = BrokenRule::None;
};

// The kind of failure that `error` is, and the text it gives.
FaultKind faultKindOf(const std::exception_ptr& error);
std::string causeOf(const std::exception_ptr& error);
// The rule a rejected statement would have broken; None for any other failure.
BrokenRule brokenRuleOf(const std::exception_ptr& error);

// Short lowercase names, for logs and test messages ("statement rejected").
const char* faultKindName(FaultKind kind);
const char* fileOutcomeName(FileOutcome outcome);

} // namespace varrowmere
