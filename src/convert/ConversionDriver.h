#pragma once
// "Start Converting": every file of the list, every user table of each file, schema then rows,
// into one new Base document per file.

#include "BaseDocument.h"
#include "ConversionHost.h"
#include "PreviewSession.h"
#include "SourceDatabase.h"
#include "TargetGuard.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varrowmere {

// How a run reaches its run-wide components. Sources and office are created at run start and
// released at run end; the office is the one for the engine the run's options choose. The
// engine itself makes no file-system calls.
struct ConversionEngine {
    std::function<std::unique_ptr<SourceProvider>()> openSources;
    std::function<std::unique_ptr<Office>(const ConversionOptions&)> openOffice;
    // True when the path names an existing folder. Without it every folder is taken to exist
    // and a missing one shows when its documents cannot be written.
    std::function<bool(const std::string&)> isFolder = {};
    // Where the run's documents must not go, given every source of the run. Without it every
    // path is taken to be free.
    std::function<std::unique_ptr<TargetGuard>(const std::vector<std::string>& sources)>
        guardTargets = {};
};

// Totals of one run, for batch front ends.
// Tables and rows count only what is in the finished documents.
struct ConversionSummary {
    int filesWritten = 0;
    int filesFailed = 0;
    int filesDamaged = 0;  // files with a damaged catalog or at least one damaged table
    int tablesDamaged = 0; // tables whose definition or rows could not all be read
    int tables = 0;
    long long rowsWritten = 0;
    int statementsRejected = 0;
    int errorsReported = 0;
    // Every field not carried for a reason other than the run's options, as reported.
    std::vector<std::string> fieldsNotCarried;
    int documentsRenamed = 0; // documents named "NAME (2).odb"... to keep an earlier one
    // Tables written without a primary key ("file: table"): Base opens them read-only.
    std::vector<std::string> readOnlyTables;
    // Design read from the files but not carried ("file: table.field: why").
    std::vector<std::string> notCarried;
};

class ConversionDriver {
  public:
    ConversionDriver(PreviewSession& state, ConversionEngine engine)
        : state_(state), engine_(std::move(engine)) {}

    // Converts every file of the host's list. Returns at once when a run is already under way.
    void run(ConversionHost& host);

    const ConversionSummary& lastSummary() const { return summary_; }

  private:
    class Run;
    PreviewSession& state_;
    ConversionEngine engine_;
    ConversionSummary summary_;
};

} // namespace varrowmere
