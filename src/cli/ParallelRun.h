#pragma once
// Converts a list of files with several conversion runs at once, one per thread, each with its
// own Access reader and document objects; they share the process's one Java virtual machine,
// and every document has its own HSQLDB database. Each run takes the next file nobody has
// taken yet. What a file prints (progress lines, error reports) is kept until every earlier
// file has printed, so the output reads as a run one file after another would print it.

#include "CommandLine.h"
#include "convert/run/ConversionDriver.h"

#include <cstdio>
#include <string>
#include <vector>

namespace varrowmere {
class RunReport;
}

namespace varrowmere::cli {

class PasswordSource;

// Runs `jobs` conversion drivers over `files` (jobs >= 2) and returns the sum of their totals.
// `stop` is the token of them all: raised, it stops every run at whatever stage it is.
// Reports go to `err`; on a terminal (`interactive`) a bar counts the files done.
// With -v each file's lines (started, tables, outcome) come too; with -q only its faults.
// Every event is also told to `report`, when given. `passwords` (may be null) gives every run
// the passwords of protected files.
ConversionSummary convertInParallel(const std::vector<std::string>& files,
                                    const ConversionOptions& options, int jobs,
                                    const ConversionEngine& engine, StopToken& stop,
                                    std::FILE* err,
                                    bool interactive, Verbosity verbosity = Verbosity::Normal,
                                    RunReport* report = nullptr,
                                    PasswordSource* passwords = nullptr);

} // namespace varrowmere::cli
