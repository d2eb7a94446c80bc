#pragma once
// The conversion driver's host on a terminal: the file list from the command line, problems
// and notes on standard error; on a terminal a progress bar for the file being converted (its
// table, rows, rate and time left), with -v a line for each file, table and outcome. What
// happens is also told to the run's report, when there is one.

#include "CommandLine.h"
#include "convert/run/ConversionHost.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace varrowmere {
class RunReport;
}

namespace varrowmere::cli {

class PasswordSource;

// `text` with every control character shown as an escape ("\n", "\r", "\t", "\x1b"...), so
// that names and values read from a file cannot move the cursor, set the terminal's title or
// print lines of their own.
std::string printable(const std::string& text);

// Makes SIGINT, SIGTERM and SIGHUP raise `stop` (the run's token, which lives as long as the
// process), with the signal as its reason: its cancellations run at once on a thread of their
// own, and a run that has not ended by itself half a second later is ended by endStopped() and
// _exit (nothing of it is left, an earlier document stays as it was).
void installStopSignals(StopToken& stop);
// Removes what this process leaves, runs what was set with onStop (the report written), and
// prints the stop: the last thing a stopped run does, on whichever thread ends it.
void endStopped(int signal);
void onStop(std::function<void(int signal)> action);
// The text with CR LF and lone CR turned into line breaks, as a terminal shows them.
std::string withLineBreaks(const std::string& text);

// The one line a fault is reported as: "varrowmere-convert: FILE: table T: row N: cause", with
// the parts that do not apply left out.
std::string faultLine(const Fault& fault);

// The lines of -v: a file started, a table started, a file ended.
std::string fileStartedLine(const std::string& sourcePath);
std::string tableStartedLine(const std::string& sourcePath, const std::string& table,
                             long long recordCount);
std::string fileEndedLine(const std::string& sourcePath, FileOutcome outcome,
                          const std::string& document);
// The text of the progress bar: the file, its table, rows done of the table's record count,
// the rate and the time left for the table (once the rate is known).
std::string progressText(const std::string& sourcePath, const std::string& table,
                         long long done, long long total, double rowsPerSecond);
// The line a note is printed as; empty for notes that only the summary lists (tables without a
// key, design not carried).
std::string noteLine(const Note& note);

class TerminalHost : public ConversionHost {
  public:
    TerminalHost(std::vector<std::string> files, ConversionOptions options, std::FILE* err,
                 bool interactive, Verbosity verbosity = Verbosity::Normal,
                 RunReport* report = nullptr);

    int fileCount() override { return static_cast<int>(files_.size()); }
    std::string fileAt(int index) override;
    ConversionOptions options() override { return options_; }
    // The run's stop token (see installStopSignals); without stopWith one nothing raises.
    void stopWith(StopToken& stop) { stop_ = &stop; }
    StopToken& stopToken() override { return *stop_; }
    // The batch converter never previews: statements run as they are made.
    PreviewResult showPreview(PreviewRun& run) override {
        return run.result(PreviewDecision::RunAll);
    }

    // Where the passwords of protected files come from; none when not set.
    void usePasswords(PasswordSource* passwords) { passwords_ = passwords; }
    std::vector<std::string> passwordsFor(const std::string& path, bool wrong) override;

    void runRefused(RunRefusal why) override;
    void fileStarted(int index, const std::string& path) override;
    void tableStarted(const std::string& table, long long rows) override;
    void rowsDone(long long done, long long total, size_t previewBytes) override;
    void note(const Note& note) override;
    void fault(const Fault& fault) override;
    void fileEnded(int index, FileOutcome outcome, const std::string& document) override;
    void runEnded(const ConversionSummary& totals) override;

  private:
    void drawBar(bool force);
    void clearBar();
    void printLine(const std::string& line);
    bool showsBar() const { return interactive_ && verbosity_ != Verbosity::Quiet; }

    std::vector<std::string> files_;
    ConversionOptions options_;
    std::FILE* err_;
    bool interactive_;
    Verbosity verbosity_;
    RunReport* report_;
    int index_ = -1;    // the file being converted
    std::string file_;  // its path
    PasswordSource* passwords_ = nullptr;
    StopToken ownStop_;
    StopToken* stop_ = &ownStop_;
    std::string table_; // and its table
    long long done_ = 0;
    long long total_ = 0;
    std::chrono::steady_clock::time_point tableStart_{};
    bool barShown_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace varrowmere::cli
